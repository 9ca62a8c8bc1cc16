/*
 * Lays the row out by hand. Each add call creates the widget as a child, appends an item and calls
 * placeItems. placeItems walks items_ in order, shows only the items hidden neither by the bar nor
 * by an invisible action, and places them left to right from x 2 with a one-pixel gap. Actions are
 * followed through their changed signal, so a command hidden elsewhere drops out of the row and
 * the items after it move left.
 */
#include "shell/ToolBarRow.h"

#include <QAction>
#include <QFrame>
#include <QToolButton>

namespace {
constexpr int SEPARATOR_WIDTH = 8;
constexpr int ITEM_GAP = 1;
} // namespace

TToolBarRow::TToolBarRow(const QString& name, int buttonSize, QWidget* parent)
    : QWidget(parent)
    , buttonSize_(buttonSize)
{
    setObjectName(name);
    setAutoFillBackground(true);
}

QToolButton* TToolBarRow::newButton(const QString& name)
{
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus); // the keys belong to the fields
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Sets the icon inset: a 32-pixel button gets a 24-pixel icon (32 - 8), and a 24-pixel button
    // gets an 18-pixel one (24 - 6).
    const int icon = buttonSize_ - (buttonSize_ > 30 ? 8 : 6);
    button->setIconSize(QSize(icon, icon));
    button->setFixedSize(buttonSize_, buttonSize_);
    return button;
}

void TToolBarRow::follow(QAction* action)
{
    // UniqueConnection keeps one relayout per action even when several items follow the same
    // action.
    connect(action, &QAction::changed, this, &TToolBarRow::placeItems, Qt::UniqueConnection);
}

namespace {

// A command without a hint of its own shows none, rather than its menu text.
void showOwnHintOnly(QToolButton* button, const QAction* action)
{
    // QAction falls back to its text without '&' as its tool tip, so a match means no hint of its
    // own was set.
    if (action->toolTip() == QString(action->text()).remove(u'&').trimmed())
        button->setToolTip(QString());
}

} // namespace

QToolButton* TToolBarRow::addCommandButton(const QString& name, QAction* action)
{
    QToolButton* button = newButton(name);
    button->setDefaultAction(action);
    showOwnHintOnly(button, action);
    // Checked again on every change of the action, since its text or tool tip may change later.
    connect(action, &QAction::changed, button, [button, action] { showOwnHintOnly(button, action); });
    items_.push_back({button, action, false});
    follow(action);
    placeItems();
    return button;
}

QToolButton* TToolBarRow::addTwinButton(const QString& name, QAction* action, const QString& hint, bool onPress)
{
    QToolButton* button = newButton(name);
    button->setIcon(action->icon());
    button->setToolTip(hint);
    button->setEnabled(action->isEnabled());
    // Checks enabled again when fired, so a disabled command never runs through its twin.
    const auto run = [action] {
        if (action->isEnabled())
            action->trigger();
    };
    // The action is the connection's context, so the connection ends when the action is destroyed.
    if (onPress)
        connect(button, &QToolButton::pressed, action, run);
    else
        connect(button, &QToolButton::clicked, action, run);
    // A twin keeps its own hint; a button that runs on the press shows its command's.
    connect(action, &QAction::changed, button, [button, action, onPress] {
        button->setEnabled(action->isEnabled());
        button->setIcon(action->icon());
        if (onPress)
            button->setToolTip(action->toolTip());
    });
    items_.push_back({button, action, false});
    follow(action);
    placeItems();
    return button;
}

void TToolBarRow::addSeparator(const QString& name)
{
    auto* line = new QFrame(this);
    line->setObjectName(name);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    // The fourth field marks a separator, which gets a fixed 8-pixel width and a height 4 less
    // than the buttons.
    items_.push_back({line, nullptr, false, true});
    placeItems();
}

QToolButton* TToolBarRow::addInertButton(const QString& name, const QString& hint)
{
    QToolButton* button = newButton(name);
    button->setToolTip(hint);
    button->setEnabled(false);
    items_.push_back({button, nullptr, false});
    placeItems();
    return button;
}

void TToolBarRow::insertWidget(QWidget* widget, const QString& before)
{
    widget->setParent(this);
    // The last item with that name wins; with no match at stays at the end, so an empty or unknown
    // name appends.
    auto at = items_.end();
    for (auto it = items_.begin(); it != items_.end(); ++it)
        if (it->widget && it->widget->objectName() == before)
            at = it;
    items_.insert(at, TItem{widget, nullptr, false, false});
    placeItems();
}

TToolBarRow::TItem* TToolBarRow::find(const QString& name)
{
    for (TItem& item : items_)
        if (item.widget && item.widget->objectName() == name)
            return &item;
    return nullptr;
}

const TToolBarRow::TItem* TToolBarRow::find(const QString& name) const
{
    // The const overload reuses the non-const search, which only reads.
    return const_cast<TToolBarRow*>(this)->find(name);
}

QWidget* TToolBarRow::item(const QString& name) const
{
    const TItem* found = find(name);
    // QPointer yields null once the widget is destroyed.
    return found ? found->widget.data() : nullptr;
}

QStringList TToolBarRow::itemNames() const
{
    QStringList names;
    for (const TItem& item : items_)
        if (item.widget)
            names << item.widget->objectName();
    return names;
}

void TToolBarRow::setItemHidden(const QString& name, bool hidden)
{
    if (TItem* found = find(name)) {
        found->hidden = hidden;
        placeItems();
    }
}

bool TToolBarRow::itemShown(const QString& name) const
{
    const TItem* found = find(name);
    // Uses the same test placeItems uses to show an item, without laying anything out.
    return found && found->widget && !found->hidden && (!found->action || found->action->isVisible());
}

void TToolBarRow::placeItems()
{
    int left = 2;
    for (const TItem& item : items_) {
        // Skips items whose widget has been destroyed, since their QPointer has turned null.
        if (!item.widget)
            continue;
        const bool shown = !item.hidden && (!item.action || item.action->isVisible());
        item.widget->setVisible(shown);
        if (!shown)
            continue;
        const bool separator = item.separator;
        const int width = separator ? SEPARATOR_WIDTH : std::max(item.widget->sizeHint().width(), buttonSize_);
        // Caps buttons at the row height and centres them; for example, a row 36 high with
        // 32-pixel buttons puts them at y 2.
        const int itemHeight = separator ? buttonSize_ - 4 : std::min(height(), buttonSize_);
        const QSize fixed = item.widget->maximumSize();
        // A widget with a fixed maximum width, such as a search box, keeps that width; the others
        // take at least the button size.
        const int w = fixed.width() < QWIDGETSIZE_MAX ? fixed.width() : width;
        item.widget->setGeometry(left, (height() - itemHeight) / 2, w, itemHeight);
        left += w + ITEM_GAP;
    }
}

void TToolBarRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Item heights and offsets depend on the row's height, so a resize re-centres every item.
    placeItems();
}
