#pragma once
// The category bar's answers from the main window: the shared rename editor and the tabs of the page
// area, the store's save and load (a switch the store refuses keeps the shown category), the whole-category
// operations and the strip behind the buttons.
#include "shell/CategoryBar.h"

#include <QObject>

class TForm1;

class TCategoryBarHostOfWindow : public QObject, public TCategoryBarHost {
    Q_OBJECT
public:
    explicit TCategoryBarHostOfWindow(TForm1& form);

    bool renameEditorVisible() const override;
    void RenameFinished() override;
    void openRenameEditor(const QRect& bounds, const QString& text, const QFont& font, const QColor& color) override;
    void SaveCategory() override;
    void LoadCategory() override;
    bool categorySaveRefused() const override { return switchRefused_; }
    bool checkIfWholeCategoryIsEmpty() override;
    void ClearWholeCategory(bool withName) override;
    void makeCategoryDesign(int designCode) override;
    int numberOfPages() const override;
    int selectedTab() const override;
    void selectTab(int tab) override;
    void saveUserData() override;
    bool isCategoryOrPageInClipboard() const override;
    QRect stripRect() const override;

private:
    TForm1& form_;
    // A switch of category or column refused because the shown category could not be saved: where it
    // came from, so the bar goes back there.
    int switchFromColumn_ = 0;
    int switchFromCategory_ = 0;
    bool switchRefused_ = false;
};

// The window's reactions to what the bar tells: changed user settings, the page tabs, the page name.
void connectCategoryBar(TForm1& form);
