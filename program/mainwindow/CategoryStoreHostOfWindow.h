/*
 * Declares the window's side of TCategoryStoreHost. Every override works through one reference to
 * the form, so the form must outlive this host.
 */
#pragma once
// What the category store needs of the main window, answered from the window's pieces.
#include "categories/CategoryStore.h"

class TForm1;

class TCategoryStoreHostOfWindow final : public TCategoryStoreHost {
public:
    explicit TCategoryStoreHostOfWindow(TForm1& form)
        : form_(form)
    {
    }

    TCategoryAddress currentCategory() const override;
    QString categoryName(int column, int button) const override;
    int actualPage() const override;
    void setActualPage(int page) override;
    void ClearWholeCategory(bool clearName, const TCategoryRefill* refill) override;
    void makeCategoryDesign(int categoryDesign) override;
    void completeAllMissingFiles() override;
    void testColumnsTimestampAndReloadIfChanged() override;
    void beep() override;
    void FormResizeOnlyFonts() override;
    void TurnMaximizeModeOff() override;
    QWidget* maximizedField() const override;
    void MaximizeFieldToFullScreen(QWidget* field) override;

private:
    // Held by reference: the host neither owns nor copies the form.
    TForm1& form_;
};
