#pragma once
// Categories and pages through the clipboard, and the clipboard commands of the element menu: the
// category and pages menus' Copy and Paste, Undo, Cut, Copy, Paste and Paste (Text only) of an element,
// and the commands of Ctrl+Shift+C, Ctrl+V and Ctrl+Shift+V. The main window creates one controller.
#include "categories/CategoryClipboard.h"

#include <QObject>
#include <memory>

class TCategoryBar;
class TCategoryStore;
class TColumnFiles;
class TCommandRegistry;
class TMainWindowState;
class TPagesAndTabs;

class TClipboardController : public QObject, private TCategoryClipboardHost {
    Q_OBJECT
public:
    TClipboardController(QObject* parent, TCommandRegistry& commands, TMainWindowState& state, TCategoryStore& store,
        TColumnFiles& columns, TCategoryBar& categoryBar, TPagesAndTabs& pages);
    ~TClipboardController() override;

    TCategoryClipboard& clipboard() { return *clipboard_; }

    // Ctrl+V: a category or a page on the clipboard is pasted as such, never as the text of a field.
    void pasteCategoryOrPage();

private:
    void registerCommands();

    // What the clipboard commands need of the category bar and the column files.
    void selectPopupCategory() override;
    QString getCategoryColorAsString() const override;
    void refreshColumns() override;
    bool lockBoth() override;
    bool lockColumn() override;
    void UNlockColumnAndSave() override;
    void UNlockColumnKeineAenderung() override;
    void setCurrentCategory(const TCategory& category) override;
    void setCurrentCategoryName(const QString& name) override;
    std::optional<QString> openRenameText() const override;

    TCommandRegistry& commands_;
    TMainWindowState& state_;
    TColumnFiles& columns_;
    TCategoryBar& categoryBar_;
    TPagesAndTabs& pages_;
    std::unique_ptr<TCategoryClipboard> clipboard_;
};
