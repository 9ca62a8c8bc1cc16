#pragma once
// The pages' host in the running program: the answers come from the window's store, category bar,
// element keys, text tools and the clipboard.
#include "pages/PagesAndTabs.h"

class TForm1;

class TPagesHostOfWindow final : public TPagesHost {
public:
    explicit TPagesHostOfWindow(TForm1& form)
        : form_(form)
    {
    }

    bool lockActualCategory() override;
    void makePageDesign(int page, uint8_t designCode) override;
    bool isPageInClipboard() override;
    QString renamedCategoryCaption() override;
    bool elementKeyDown(QWidget* element, QKeyEvent* event) override;
    bool elementKeyPress(QWidget* element, QKeyEvent* event) override;
    bool protectChange(QWidget* field) override;

private:
    TForm1& form_;
};
