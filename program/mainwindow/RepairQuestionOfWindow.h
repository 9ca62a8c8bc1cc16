#pragma once
// The program's repair question for every loader of a damaged data file: asked with the category
// store as the emergency exit.
#include "shell/RepairQuestion.h"

class TForm1;

class TRepairQuestionOfWindow final : public TSettingsRepair {
public:
    explicit TRepairQuestionOfWindow(TForm1& form)
        : form_(form)
    {
    }

    bool repairSettingsFile(const QString& path, const QString& name, const QString& kind, TInternalLoadSaveState state,
        const QString& description) override;

private:
    TForm1& form_;
};
