#pragma once
// What the column files need of the main window: the shown category's lock, the exit without saving
// and the beep.
#include "shell/ColumnFiles.h"

class TForm1;

class TColumnFilesHostOfWindow final : public TColumnFilesHost {
public:
    explicit TColumnFilesHostOfWindow(TForm1& form)
        : form_(form)
    {
    }

    bool lockActualCategory() override;
    void enableExitNoSave() override;
    void beep() override;

private:
    TForm1& form_;
};
