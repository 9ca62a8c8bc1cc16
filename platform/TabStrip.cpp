/*
 * Draws a row of captioned tabs and handles selecting, scrolling and dragging them. layout()
 * measures the tab rectangles once into a cache that invalidate() clears. tabRect shifts them so
 * the first shown tab, first_, starts at the start margin. When the tabs overflow the width, two
 * arrow buttons take the right 2 * kArrowWidth pixels and scroll by whole tabs. A press selects a
 * tab, emitting changed and clicked. Arrows and the wheel scroll, a left drag while rearranging_
 * is set reports tabMoved, and a right release can open the menu. The edit methods keep selected_,
 * first_, pressedTab_ and dropIndex_ in range.
 */
#include "platform/TabStrip.h"

#include "platform/MenuPopup.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <algorithm>

namespace platform {

namespace {
    // Pixels between neighbouring tabs, the narrowest tab, and the width of each scroll arrow.
    constexpr int kTabGap = 1;
    constexpr int kMinTabWidth = 24;
    constexpr int kArrowWidth = 16;
} // namespace

TabStrip::TabStrip(QWidget* parent)
    : QWidget(parent)
{
    // Every right button event reaches the mouse handlers; the popup is opened here, not by Qt.
    setContextMenuPolicy(Qt::PreventContextMenu);
    // Moves arrive only while a button is held, which is all the drag needs.
    setMouseTracking(false);
    setFocusPolicy(Qt::NoFocus);
}

void TabStrip::addTab(const QString& caption)
{
    // The selection is left as it is.
    captions_.append(caption);
    invalidate();
}

void TabStrip::removeTab(int index)
{
    if (index < 0 || index >= count())
        return;
    captions_.removeAt(index);
    // Later tabs shift down, so the selection follows its tab. When the selected tab itself goes,
    // the tab that took its place is selected, or the new last one. Example: removing tab 3 of
    // four while it is selected selects 2. No changed signal is emitted.
    if (selected_ > index)
        --selected_;
    else if (selected_ == index)
        selected_ = std::min(index, count() - 1);
    // first_ may not point past the last tab.
    first_ = std::clamp(first_, 0, std::max(0, count() - 1));
    if (pressedTab_ >= count())
        pressedTab_ = -1;
    invalidate();
}

void TabStrip::clear()
{
    captions_.clear();
    selected_ = -1;
    first_ = 0;
    pressedTab_ = -1;
    dragging_ = false;
    invalidate();
}

QString TabStrip::tabCaption(int index) const
{
    return (index >= 0 && index < count()) ? captions_[index] : QString();
}

void TabStrip::setTabCaption(int index, const QString& caption)
{
    // An unchanged caption causes no new layout and no tabsChanged.
    if (index < 0 || index >= count() || captions_[index] == caption)
        return;
    captions_[index] = caption;
    invalidate();
}

void TabStrip::setSelectedIndex(int index)
{
    // Out-of-range or already selected indexes emit nothing. Otherwise changed and clicked are
    // both emitted, even when the call does not come from a click.
    if (index < 0 || index >= count() || index == selected_)
        return;
    selected_ = index;
    ensureTabVisible(index);
    update();
    emit changed();
    emit clicked();
}

void TabStrip::setStartMargin(int margin)
{
    startMargin_ = margin;
    invalidate();
}

void TabStrip::setTabMarginLeft(int margin)
{
    marginLeft_ = margin;
    invalidate();
}

void TabStrip::setTabMarginRight(int margin)
{
    marginRight_ = margin;
    invalidate();
}

int TabStrip::tabHeight() const
{
    // Leaves 3 pixels below the tabs, never less than 1 pixel of tab.
    return std::max(1, height() - 3);
}

const std::vector<QRect>& TabStrip::layout() const
{
    // The rectangles are cached until invalidate(); they are not scrolled and start at
    // startMargin_.
    if (!dirty_)
        return rects_;
    rects_.clear();
    rects_.reserve(size_t(count()));
    // Each tab has room for its caption in the selected tab's bold too, so selecting never cuts it.
    const QFontMetrics fm(font());
    QFont boldFont = font();
    boldFont.setBold(true);
    const QFontMetrics bold(boldFont);
    int x = startMargin_;
    for (const QString& caption : captions_) {
        // Example: a caption 40 pixels wide in the normal font and 44 in bold, with margins of 6
        // each, gives 56; a very short caption still gets 24.
        const int text = std::max(fm.size(0, caption).width(), bold.size(0, caption).width());
        const int w = std::max(kMinTabWidth, marginLeft_ + text + marginRight_);
        // The height is taken when measuring, which is why resizeEvent invalidates.
        rects_.emplace_back(x, 0, w, tabHeight());
        x += w + kTabGap;
    }
    dirty_ = false;
    return rects_;
}

void TabStrip::invalidate()
{
    dirty_ = true;
    // The size hint comes from the layout, so the parent is told it changed.
    updateGeometry();
    update();
    // Emitted on every invalidate, even when the first shown tab stays.
    emit tabsChanged();
    // Tabs scrolled away come back when the room they left is there again (a wider strip, fewer or
    // shorter tabs). Measured only after a scroll: while a category loads its tabs the first one shows.
    if (first_ > 0)
        setFirstVisibleTab(std::min(first_, lowestFirstShowingTheLast()));
}

bool TabStrip::isScrollable() const
{
    const auto& r = layout();
    // Uses the unscrolled rectangles, so this depends on the total length of the tabs and not on
    // the current scroll.
    return !r.empty() && r.back().right() >= width();
}

int TabStrip::visibleRight() const
{
    // Once scrollable, the arrows take the right 32 pixels.
    return isScrollable() ? width() - 2 * kArrowWidth : width();
}

QRect TabStrip::arrowRect(bool forward) const
{
    // The back arrow sits left of the forward one. Example: at width 300 the back arrow starts at
    // 268 and the forward arrow at 284.
    const int left = width() - (forward ? 1 : 2) * kArrowWidth;
    return QRect(left, 0, kArrowWidth, tabHeight());
}

QRect TabStrip::tabRect(int index) const
{
    const auto& r = layout();
    if (index < first_ || index >= int(r.size()))
        return {};
    // The shift puts tab first_ at the start margin. Tabs before it, and tabs starting at or past
    // the arrows, give an empty rectangle; a tab cut off by the arrows is returned whole and
    // clipped when painting.
    const int shift = r[size_t(first_)].left() - startMargin_;
    QRect rect = r[size_t(index)].translated(-shift, 0);
    if (rect.left() >= visibleRight())
        return {};
    return rect;
}

int TabStrip::tabAt(const QPoint& pos) const
{
    if (pos.y() < 0 || pos.y() >= tabHeight() || pos.x() < 0 || pos.x() >= visibleRight())
        return -1;
    for (int i = first_; i < count(); ++i) {
        const QRect rect = tabRect(i);
        // Tabs further right cannot be shown once one is empty.
        if (rect.isEmpty())
            break;
        if (rect.contains(pos))
            return i;
    }
    return -1;
}

void TabStrip::ensureTabVisible(int index)
{
    if (index < 0 || index >= count())
        return;
    // A tab at or before the first shown one becomes the first shown.
    if (index <= first_) {
        setFirstVisibleTab(index);
        return;
    }
    // Measured only when the wanted tab lies behind the first shown one: the captions' fonts may not be
    // final yet while the window is being built.
    const auto& r = layout();
    // Advance the first shown tab until the wanted one ends inside the visible part.
    int first = first_;
    // Example with margin 0, tabs 100 wide and a visible width of 268: tab 3 ends at 402; with
    // first 1 it would end at 301 and with first 2 at 200, so tab 2 becomes first.
    while (first < index) {
        const int shift = r[size_t(first)].left() - startMargin_;
        if (r[size_t(index)].right() - shift < visibleRight())
            break;
        ++first;
    }
    setFirstVisibleTab(first);
}

bool TabStrip::arrowPressed(const QPoint& pos)
{
    // Any point right of the tabs counts as an arrow press while the strip scrolls.
    if (!isScrollable() || pos.x() < visibleRight())
        return false;
    // A point outside the forward arrow's rectangle scrolls back.
    scrollBy(arrowRect(true).contains(pos) ? 1 : -1);
    return true;
}

int TabStrip::lowestFirstShowingTheLast() const
{
    const auto& r = layout();
    if (r.empty() || !isScrollable())
        return 0;
    const int end = visibleRight();
    int first = int(r.size()) - 1;
    // first moves left while the last tab would still end inside the visible part with tab first-1
    // at the margin. Example with the numbers above and five tabs: the last tab ends at 503; 503 -
    // 303 = 200 fits but 503 - 202 = 301 does not, so the result is 3.
    while (first > 0 && r.back().right() - (r[size_t(first - 1)].left() - startMargin_) < end)
        --first;
    return first;
}

void TabStrip::scrollBy(int tabs)
{
    // No further than the last tab at the end: the arrows never scroll every tab away.
    setFirstVisibleTab(std::clamp(first_ + tabs, 0, lowestFirstShowingTheLast()));
}

void TabStrip::setFirstVisibleTab(int first)
{
    // Repaints even when nothing changed; tabsChanged is emitted only on a change. Callers keep
    // `first` in range.
    update();
    if (first == first_)
        return;
    first_ = first;
    emit tabsChanged();
}

QSize TabStrip::sizeHint() const
{
    const QFontMetrics fm(font());
    const auto& r = layout();
    // Wide enough for every tab unscrolled; 100 when there are none, and 12 pixels taller than the
    // font.
    const int w = r.empty() ? 100 : r.back().right() + 1;
    return QSize(w, fm.height() + 12);
}

int TabStrip::dropTarget(const QPoint& pos) const
{
    // y is pulled into the tab band, so a drag slightly above or below the tabs still finds one.
    const int hit = tabAt(QPoint(pos.x(), std::clamp(pos.y(), 0, tabHeight() - 1)));
    if (hit >= 0)
        return hit;
    // Beyond the last shown tab counts as the last tab, before the first as the first.
    for (int i = count() - 1; i >= first_; --i) {
        const QRect rect = tabRect(i);
        if (!rect.isEmpty())
            return pos.x() > rect.right() ? i : -1;
    }
    return -1;
}

void TabStrip::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // A left press on an arrow only scrolls; no mouseDown is emitted for it.
    if (event->button() == Qt::LeftButton && arrowPressed(pos))
        return;
    const int hit = tabAt(pos);
    if (event->button() == Qt::LeftButton) {
        // The pressed tab and position are kept for a possible drag, and the tab is selected on
        // the press, not on the release.
        pressedTab_ = hit;
        pressPos_ = pos;
        dragging_ = false;
        if (hit >= 0)
            setSelectedIndex(hit);
    }
    // Every button is reported, including presses beside the tabs, which carry no tab.
    emit mouseDown(event->button(), event->modifiers(), pos, false);
}

void TabStrip::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // Quick clicks on an arrow arrive as double clicks: each still scrolls by a tab.
    if (event->button() == Qt::LeftButton && arrowPressed(pos))
        return;
    // A double click selects the tab like a press but does not start a drag.
    if (event->button() == Qt::LeftButton) {
        const int hit = tabAt(pos);
        if (hit >= 0)
            setSelectedIndex(hit);
    }
    emit mouseDown(event->button(), event->modifiers(), pos, true);
}

void TabStrip::mouseMoveEvent(QMouseEvent* event)
{
    // Dragging needs a left press that hit a tab and rearranging turned on.
    if (!(event->buttons() & Qt::LeftButton) || pressedTab_ < 0 || !rearranging_)
        return;
    const QPoint pos = event->position().toPoint();
    // The drag begins only after the pointer has moved the platform's drag distance, measured as a
    // Manhattan length.
    if (!dragging_ && (pos - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
        dragging_ = true;
        setCursor(Qt::DragMoveCursor);
    }
    if (dragging_) {
        const int target = dropTarget(pos);
        // The strip is repainted only when the outlined target changes.
        if (target != dropIndex_) {
            dropIndex_ = target;
            update();
        }
    }
}

void TabStrip::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton && dragging_) {
        const int from = pressedTab_;
        const int to = dropTarget(pos);
        // The drag state is cleared before anything is emitted, so handlers see a settled strip.
        dragging_ = false;
        dropIndex_ = -1;
        pressedTab_ = -1;
        unsetCursor();
        update();
        // The captions are not moved here. The target index is selected, which emits changed and
        // clicked, and then tabMoved reports the move.
        if (from >= 0 && from < count() && to >= 0 && to != from) {
            setSelectedIndex(to);
            emit tabMoved(from, to);
        }
    } else if (event->button() == Qt::LeftButton) {
        pressedTab_ = -1;
    }
    emit mouseUp(event->button(), event->modifiers(), pos);
    // popupRequested runs first, and menu_ is checked again after it because a handler may have
    // changed it.
    if (event->button() == Qt::RightButton && autoPopup_ && menu_) {
        const QPoint global = mapToGlobal(pos);
        emit popupRequested(global);
        if (menu_)
            showMenu(menu_, global);
    }
}

void TabStrip::wheelEvent(QWheelEvent* event)
{
    // Whole notches of 120 only: smaller deltas give 0 steps and scroll nothing. Turning the wheel
    // away from the user scrolls back.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0 && isScrollable())
        scrollBy(-steps);
    // Accepted in every case, so the wheel never reaches the parent.
    event->accept();
}

void TabStrip::resizeEvent(QResizeEvent*)
{
    // Tab heights follow the widget's height, so the layout is measured again, and then the
    // selected tab is brought back into view.
    invalidate();
    ensureTabVisible(selected_);
}

void TabStrip::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        invalidate();
    QWidget::changeEvent(event);
}

void TabStrip::setTabPictures(const QImage& tab, const QImage& selectedTab)
{
    tabPicture_ = tab;
    selectedTabPicture_ = selectedTab;
    update();
}

void TabStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    p.setPen(pal.color(QPalette::Mid));
    // The top line spans the whole width, under the arrows too.
    p.drawLine(0, 0, width(), 0);
    // The clip keeps a tab that is cut off from being drawn under the arrows.
    p.setClipRect(0, 0, visibleRight(), height());
    for (int i = first_; i < count(); ++i) {
        const QRect r = tabRect(i);
        if (r.isEmpty())
            break;
        // Tabs hang below the page they belong to: flat top, rounded bottom corners.
        QPainterPath path;
        path.moveTo(r.topLeft());
        path.lineTo(r.left(), r.bottom() - 4);
        // The bottom corners are rounded with a 4-pixel radius.
        path.quadTo(r.left(), r.bottom(), r.left() + 4, r.bottom());
        path.lineTo(r.right() - 4, r.bottom());
        path.quadTo(r.right(), r.bottom(), r.right(), r.bottom() - 4);
        path.lineTo(r.topRight());
        const bool sel = i == selected_;
        const QImage& picture = sel ? selectedTabPicture_ : tabPicture_;
        if (picture.isNull()) {
            p.fillPath(path, sel ? pal.color(QPalette::Base) : pal.color(QPalette::Button));
        } else {
            p.save();
            p.setClipPath(path, Qt::IntersectClip);
            // The picture is stretched to the tab's rectangle and clipped to its outline.
            p.drawImage(r, picture);
            p.restore();
        }
        p.setPen(pal.color(QPalette::Mid));
        p.drawPath(path);
        QFont f = font();
        // Bold text for the selected tab always fits, because layout() measured every caption in
        // bold as well.
        f.setBold(sel);
        p.setFont(f);
        p.setPen(pal.color(QPalette::ButtonText));
        p.drawText(r.adjusted(marginLeft_, 0, -marginRight_, 0), Qt::AlignCenter, captions_[i]);
        // The drop target gets a 2-pixel highlight outline inside its border.
        if (i == dropIndex_) {
            p.setPen(QPen(pal.color(QPalette::Highlight), 2));
            p.drawRect(r.adjusted(1, 1, -1, -1));
        }
    }
    // The arrows lie outside the clip, so clipping is turned off before they are drawn.
    p.setClipping(false);
    if (isScrollable()) {
        for (bool forward : {false, true}) {
            const QRect a = arrowRect(forward);
            p.fillRect(a, pal.color(QPalette::Button));
            p.setPen(pal.color(QPalette::ButtonText));
            p.drawText(a, Qt::AlignCenter, forward ? QStringLiteral("\u25B8") : QStringLiteral("\u25C2"));
        }
    }
}

} // namespace platform
