#pragma once
// The program around the pages, for tests without a main window: the lock granted unless a test says
// otherwise, designs laid out by the pages' own elements, no page in the clipboard, element keys passed
// to the controls and edits of protected text refused unless a test scripts them.
#include "mainwindow/MainWindowState.h"
#include "pages/PagesAndTabs.h"

#include <functional>
#include <memory>

struct TPagesHostStandIn : TPagesHost {
    TPagesAndTabs* pages = nullptr;
    std::function<bool()> lock;                               // empty: granted
    std::function<void(int page, uint8_t designCode)> design; // empty: the elements' own layout
    bool pageInClipboard = false;
    QString renamedCaption;
    std::function<bool(QWidget*, QKeyEvent*)> keyDown;  // empty: not consumed
    std::function<bool(QWidget*, QKeyEvent*)> keyPress; // empty: not swallowed
    std::function<bool(QWidget* field)> protect;        // empty: refused
    TWindowLayout layout;                               // the window's layout: none until a test sets it

    // Pages on form that ask this host and read state.
    std::unique_ptr<TPagesAndTabs> makePages(QWidget& form, TMainWindowState& state)
    {
        auto made = std::make_unique<TPagesAndTabs>(&form, *this, state, layout);
        pages = made.get();
        return made;
    }

    bool lockActualCategory() override { return !lock || lock(); }
    void makePageDesign(int page, uint8_t designCode) override
    {
        if (design)
            design(page, designCode);
        else
            pages->elements().makePageDesign(page, designCode);
    }
    bool isPageInClipboard() override { return pageInClipboard; }
    QString renamedCategoryCaption() override { return renamedCaption; }
    bool elementKeyDown(QWidget* element, QKeyEvent* event) override { return keyDown && keyDown(element, event); }
    bool elementKeyPress(QWidget* element, QKeyEvent* event) override { return keyPress && keyPress(element, event); }
    bool protectChange(QWidget* field) override { return protect && protect(field); }
};
