#pragma once
// The main window's general command surface: the main menu pmnMainMenu and the two tool bars
// (tbrBigToolBar with the general commands, tbrSmallToolBar with the text tools), built from command
// names of the registry. Nothing here has behaviour of its own: every item runs its command. A command
// whose area is not built yet is added pending, so its item shows disabled until that area adds it.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

class QAction;
class QMenu;
class QWidget;
class TCommandRegistry;
class TToolBarRow;
class TClickImage;

// One entry of the main menu: the item's name and the command it runs; a separator has no command.
struct TMainMenuEntry {
    const char* item;
    const char* command;
};
// One entry of a tool bar. kind: a command button, a separator, a hidden twin with its own hint, a
// button that never acts, or one that runs its command on the mouse press.
struct TToolBarEntry {
    enum Kind { BUTTON, SEPARATOR, TWIN, INERT, PRESS };
    const char* button;
    const char* command;
    Kind kind = BUTTON;
    bool hiddenAtDesign = false;
    const char* hint = nullptr; // twins and inert buttons only; a button shows its command's hint
};

const std::vector<TMainMenuEntry>& mainMenuEntries();
const std::vector<TToolBarEntry>& bigToolBarEntries();
const std::vector<TToolBarEntry>& smallToolBarEntries();

class TCommandSurface {
public:
    // Creates the menu and the bars (children of client, hidden until the tool bars are shown) and adds
    // the pending rows of every command that no area has added yet.
    TCommandSurface(QWidget* client, TCommandRegistry& commands);

    QMenu* const pmnMainMenu;
    TToolBarRow* const tbrBigToolBar;
    TToolBarRow* const tbrSmallToolBar;
    QWidget* const pnlMenuAufZu;   // holds the two pictures that show and hide the tool bars
    TClickImage* const imgMenuAuf; // "menu open": shows the tool bars
    TClickImage* const imgMenuZu;  // "menu closed": hides them

    // The menu item of that name (an action of the registry, or a separator).
    QAction* menuItem(const QString& item) const;
    QStringList menuItemNames() const;
    // A button, separator or other item of either bar.
    QWidget* toolBarItem(const QString& name) const;

    // Shows the German twins of the text tools instead of the English buttons, or the reverse.
    void showGermanTwins(bool german);

private:
    void addPendingCommands(TCommandRegistry& commands);
    void fillBar(TToolBarRow* bar, const std::vector<TToolBarEntry>& entries, TCommandRegistry& commands);

    std::map<QString, QAction*> menuItems_;
    QStringList menuOrder_;
};
