#pragma once
// A tool bar of the main window: a row of buttons, separators and other widgets (a search box), placed
// left to right at fixed sizes, so its metrics are the same on every style and can be tested.
//
// A command button shows its command's action (icon, tool tip, enabled state). It is shown while the
// action is visible and the bar has not hidden it (hidden at design time, or for a narrow window);
// hiding a button never hides the command elsewhere.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QAction;
class QToolButton;

class TToolBarRow : public QWidget {
    Q_OBJECT
public:
    // buttonSize: the side of the square buttons; the row's height is the bar's.
    TToolBarRow(const QString& name, int buttonSize, QWidget* parent);

    QToolButton* addCommandButton(const QString& name, QAction* action);
    // A button that runs a command but carries a tool tip of its own (the German twins of the text tools);
    // onPress: it runs on the mouse press instead of the click (a button that opens a menu).
    QToolButton* addTwinButton(const QString& name, QAction* action, const QString& hint, bool onPress = false);
    void addSeparator(const QString& name);
    // A button without a command that never acts (kept for its place in the row).
    QToolButton* addInertButton(const QString& name, const QString& hint);
    // A widget of another area placed in the row before the item named before (at the end when empty).
    void insertWidget(QWidget* widget, const QString& before = {});

    QWidget* item(const QString& name) const;
    QStringList itemNames() const; // in the row's order
    void setItemHidden(const QString& name, bool hidden);
    bool itemShown(const QString& name) const; // would be drawn while the bar is shown

    // Places the shown items; called on every resize and when an action's visibility changes.
    void placeItems();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct TItem {
        QPointer<QWidget> widget;
        QPointer<QAction> action; // the command whose visibility the item follows; null for others
        bool hidden = false;      // hidden by the bar itself
        bool separator = false;
    };
    TItem* find(const QString& name);
    const TItem* find(const QString& name) const;
    QToolButton* newButton(const QString& name);
    void follow(QAction* action);

    int buttonSize_;
    std::vector<TItem> items_;
};
