#pragma once
// Popping up a menu and waiting until it closes (the platform's blocking popup). Tests install a
// presenter, so no real menu blocks them. With CV_MENU_RECORD naming a file, every menu that opens is
// appended to it first (its object name, then one line per shown item: "+" enabled or "-" disabled, a
// tab, the item's text; "-" alone for a separator) and then opens as usual.
#include <QPoint>
#include <QStringList>
#include <functional>

class QAction;
class QMenu;

namespace platform {

using MenuPresenter = std::function<QAction*(QMenu* menu, const QPoint& screenPosition)>;

// Opens menu at the screen position; returns the chosen item, or nullptr.
QAction* popupMenu(QMenu* menu, const QPoint& screenPosition);
// Opens menu at the screen position and returns at once, for a menu that its caller must not wait for;
// recorded as above, but never given to the presenter.
void showMenu(QMenu* menu, const QPoint& screenPosition);
// Installs a presenter for tests: it gets the menu with its states set and returns the item to choose
// (nullptr: closed without a choice). An empty one restores the real menu. Returns the previous one.
MenuPresenter setMenuPresenter(MenuPresenter presenter);

// The lines CV_MENU_RECORD gets for a menu, without the name line (for tests).
QStringList menuRecordLines(const QMenu* menu);

} // namespace platform
