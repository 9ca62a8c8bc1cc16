#pragma once
// What the category store, the column files and the repair question of a damaged file need of the main
// window, answered from the window's pieces. One adapter, as the three ask the same few things.
#include "categories/CategoryStore.h"
#include "shell/ColumnFiles.h"
#include "shell/RepairQuestion.h"

class TForm1;

class TCategoryStoreHostOfWindow final : public TCategoryStoreHost, public TColumnFilesHost, public TSettingsRepair {
public:
    explicit TCategoryStoreHostOfWindow(TForm1& form) : form_(form) {}

    TCategoryAddress currentCategory() const override;
    QString categoryName(int column, int button) const override;
    int actualPage() const override;
    void setActualPage(int page) override;
    void ClearWholeCategory(bool clearName) override;
    void makeCategoryDesign(int categoryDesign) override;
    void completeAllMissingFiles() override;
    void testColumnsTimestampAndReloadIfChanged() override;
    void beep() override;
    void FormResizeOnlyFonts() override;
    void TurnMaximizeModeOff() override;
    QWidget* maximizedField() const override;
    void MaximizeFieldToFullScreen(QWidget* field) override;

    bool lockActualCategory() override;
    void enableExitNoSave() override;

    // The question itself, leaving through the category store's emergency exit.
    bool repairSettingsFile(const QString& path, const QString& name, const QString& kind, TInternalLoadSaveState state,
        const QString& description) override;

private:
    TForm1& form_;
};
