/*
 * Builds a floating bar from five labels and two timers, routes all their mouse events through one
 * event filter, and paints the look that previewDateLook computes. RefreshPreviewDate fetches the
 * first appointment from the host, stores the look and re-arms a single-shot timer for the next
 * minute. Blinking and hover only repaint from that stored look. A press records the drag state
 * with the start point and geometry, each move applies the offset from that start, and a left
 * release ends the drag and writes the position back into the host's config. Page tab changes are
 * gathered by a zero-interval timer into one layout.
 */
#include "appointments/NextAppointmentBar.h"

#include "platform/Clock.h"
#include "shared/ControlBounds.h"
#include "shared/CoordinatesLibrary.h"
#include "shared/ZoomHelper.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {
// A one-line label that ends a text too long for it with "..." instead of cutting it off.
class TElidingLabel : public QLabel {
public:
    using QLabel::QLabel;
    // The width used is contentsRect's, the same as in paintEvent, so this returns exactly the
    // text that is drawn.
    QString shownText() const { return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        // Only the text is drawn here; the background still comes from the auto-fill set in
        // makeLabel.
        painter.drawText(contentsRect(), int(alignment()) | Qt::TextSingleLine, shownText());
    }
};

// A given label is adopted; otherwise a plain QLabel is made. Auto-fill lets the Window colour set
// by paintColors show.
QLabel* makeLabel(QWidget* parent, const char* name, QLabel* label = nullptr)
{
    QLabel* l = label ? label : new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAutoFillBackground(true);
    return l;
}

void setBounds(QWidget* w, const TBounds& b)
{
    w->setGeometry(boundsToRect(b));
}
} // namespace

TNextAppointmentBar::TNextAppointmentBar(TNextAppointmentBarHost& host, const TWindowLayout& layout, QWidget* parent)
    : QWidget(parent)
    , host(host)
    , layout_(layout)
    , icon_(makeLabel(this, "imgPreviewDateIcon"))
    , background_(makeLabel(this, "imgPreviewDateBackground"))
    , text_(makeLabel(this, "PreviewDateBar", new TElidingLabel(this)))
    , close_(makeLabel(this, "imgPreviewDateClose"))
    , rightBorder_(makeLabel(this, "imgPreviewDateRightBorder"))
    , minuteTimer_(new QTimer(this))
    , tabsTimer_(new QTimer(this))
{
    setObjectName(QStringLiteral("pnlPreviewDate"));
    minuteTimer_->setObjectName(QStringLiteral("tmrPreviewDateMinute"));
    minuteTimer_->setSingleShot(true);
    // A coarse timer may wake up to 5% early, which is seconds before the minute turns.
    minuteTimer_->setTimerType(Qt::PreciseTimer);
    connect(minuteTimer_, &QTimer::timeout, this, &TNextAppointmentBar::RefreshPreviewDate);
    // A category's load adds every tab one by one: one layout after them all.
    tabsTimer_->setSingleShot(true);
    tabsTimer_->setInterval(0);
    // Skipped while hidden or dragging, because a layout places the bar at its stored position and
    // would snap a dragged bar back.
    connect(tabsTimer_, &QTimer::timeout, this, [this] {
        if (!isHidden() && dragState_ == DRAG_NONE)
            layoutPreviewDateBar();
    });
    setAutoFillBackground(true);
    icon_->setText(QStringLiteral("\u25F7"));
    icon_->setAlignment(Qt::AlignCenter);
    close_->setText(QStringLiteral("\u00D7"));
    close_->setAlignment(Qt::AlignCenter);
    text_->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    // The text carries the inside zone's cursor, matching the move drag it starts.
    text_->setCursor(zoneCursor(ZONE_INSIDE));
    rightBorder_->setCursor(zoneCursor(ZONE_RIGHT));
    // Tracking delivers moves without a pressed button, so the filter can change the cursor near
    // the icon's left edge.
    icon_->setMouseTracking(true);
    for (QWidget* w : {static_cast<QWidget*>(icon_), static_cast<QWidget*>(background_), static_cast<QWidget*>(text_),
             static_cast<QWidget*>(close_), static_cast<QWidget*>(rightBorder_)})
        w->installEventFilter(this);
    installEventFilter(this);
    setToolTip(QStringLiteral("Press down left mouse button to move this dialog window around."));
    // Starts hidden; PreviewDateEin shows it.
    hide();
}

uint8_t TNextAppointmentBar::showMode() const
{
    return host.barConfig().reminderConfigPreviewFieldShow;
}

void TNextAppointmentBar::PreviewDateEin()
{
    if (showMode() == NEVERVISIBLE) {
        hide();
        return;
    }
    // Layout and font come before show. The refresh comes last because it arms the minute timer
    // only while the bar is not hidden.
    layoutPreviewDateBar();
    applyPreviewDateFontSize();
    show();
    raise();
    RefreshPreviewDate();
}

void TNextAppointmentBar::PreviewDateAus()
{
    hide();
    // Stopped so that a hidden bar does not refresh every minute.
    minuteTimer_->stop();
}

void TNextAppointmentBar::paintColors(uint32_t background, uint32_t text)
{
    // Only the text and background labels are coloured; the icon, close and border labels keep
    // their own palette.
    for (QLabel* l : {text_, background_}) {
        QPalette p = l->palette();
        p.setColor(QPalette::Window, colorFromBgr(background));
        p.setColor(QPalette::WindowText, colorFromBgr(text));
        l->setPalette(p);
    }
}

void TNextAppointmentBar::RefreshPreviewDate()
{
    // Cleared first so that a bar that is never visible reports no attention.
    previewDateAttention = false;
    if (showMode() == NEVERVISIBLE) {
        PreviewDateAus();
        return;
    }
    const TReminderEntry* first = host.firstAppointment();
    look_ = previewDateLook(first, platform::now());
    previewDateBlinking = look_.blinking;
    previewDateAttention = look_.attention;
    QFont f = text_->font();
    f.setBold(look_.bold);
    text_->setFont(f);
    text_->setText(look_.text);
    text_->setToolTip(look_.text);
    // A bar that stops blinking loses a swapped phase, so its colours return to normal.
    if (!previewDateBlinking)
        blinkSwapped_ = false;
    paintLook();
    // Armed again from the clock's time at every refresh, so a wake-up that came late (a suspended
    // computer) or a clock that was set meanwhile puts the next one on the minute again.
    if (!isHidden())
        minuteTimer_->start(msToNextMinute(platform::now().time()));
}

void TNextAppointmentBar::paintLook()
{
    // Hover wins over the blink phase, which still toggles underneath it.
    if (hovered_)
        paintColors(look_.hover, look_.textColor);
    else if (blinkSwapped_)
        paintColors(look_.textColor, look_.background);
    else
        paintColors(look_.background, look_.textColor);
}

void TNextAppointmentBar::blinkPreviewDate()
{
    if (!previewDateBlinking)
        return;
    // The phase outlives the refresh of the same tick, so a bar that is refreshed at every tick blinks too.
    blinkSwapped_ = !blinkSwapped_;
    paintLook();
}

void TNextAppointmentBar::restPreviewDate()
{
    blinkSwapped_ = false;
    paintLook();
}

QString TNextAppointmentBar::shownText() const
{
    // The cast holds because the constructor created text_ as a TElidingLabel.
    return static_cast<const TElidingLabel*>(text_)->shownText();
}

TBounds TNextAppointmentBar::getPreviewDateBounds() const
{
    return ::getPreviewDateBounds(host.barConfig().reminderConfigPreviewPosition, host.outerSize(),
        layout_.metrics.layoutClientWidth, layout_.metrics.layoutClientHeight);
}

void TNextAppointmentBar::placeChildren(int width)
{
    const TPreviewDateBarLayout l = previewDateBarLayout(width);
    setBounds(icon_, l.icon);
    setBounds(background_, l.background);
    setBounds(text_, l.text);
    setBounds(close_, l.close);
    setBounds(rightBorder_, l.rightBorder);
    // The background is lowered under its siblings so the icon, text and buttons stay above it.
    background_->lower();
}

void TNextAppointmentBar::layoutPreviewDateBar()
{
    // The bounds come from the stored position and are then pushed off the page tabs and the
    // delete-page button.
    const TBounds b = keepPreviewDateOffTabs(getPreviewDateBounds(), rectToBounds(host.pageTabsRect()),
        rectToBounds(host.deletePageButtonRect()), layout_.metrics.layoutClientWidth);
    setBounds(this, b);
    placeChildren(b.width);
    text_->setToolTip(text_->text());
}

void TNextAppointmentBar::followPageTabs()
{
    // Restarting a pending zero-interval timer merges several calls in one turn into a single
    // layout.
    if (!isHidden())
        tabsTimer_->start();
}

void TNextAppointmentBar::applyPreviewDateFontSize()
{
    const int size
        = elementFontSize(layout_.metrics, u"PreviewDate", host.barConfig().reminderConfigPreviewFieldFontSize);
    // A size of zero or less keeps the current font.
    if (size <= 0)
        return;
    QFont f = text_->font();
    f.setPointSize(size);
    text_->setFont(f);
}

void TNextAppointmentBar::SetPreviewDateFirstStartPosition()
{
    // The layout's initial rectangle is stored as relative, then laid out so it keeps off the
    // tabs.
    setGeometry(elementRectExtra(layout_.metrics, u"PreviewDateInit"));
    PutPreviewDatePositionToCoordinates();
    layoutPreviewDateBar();
}

void TNextAppointmentBar::PutPreviewDatePositionToCoordinates()
{
    host.barConfig().reminderConfigPreviewPosition
        = pixelRectToRelative(getControlBounds(this), host.outerSize(), false);
    host.barConfigChanged();
}

void TNextAppointmentBar::endDrag()
{
    dragState_ = DRAG_NONE;
    // The position is stored before the layout, since the layout reads the stored position; in the
    // reverse order the bar would jump back to where it was before the drag.
    PutPreviewDatePositionToCoordinates();
    layoutPreviewDateBar();
}

bool TNextAppointmentBar::eventFilter(QObject* watched, QEvent* event)
{
    // Hover is tracked on the text only; returning false lets the label handle the event too.
    if (watched == text_ && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
        hovered_ = event->type() == QEvent::Enter;
        paintLook();
        return false;
    }
    const auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (!mouse)
        return QWidget::eventFilter(watched, event);
    const QPoint global = mouse->globalPosition().toPoint();
    const QEvent::Type type = event->type();
    const bool left = mouse->button() == Qt::LeftButton;
    const bool right = mouse->button() == Qt::RightButton;

    // Moves and size changes in progress, wherever the pointer is.
    if (type == QEvent::MouseMove && dragState_ != DRAG_NONE) {
        const int dx = global.x() - dragStartPoint_.x();
        const QRect g = dragStartGeometry_;
        if (dragState_ == DRAG_MOVE) {
            move(g.topLeft() + (global - dragStartPoint_));
        } else if (dragState_ == DRAG_RIGHT) {
            if (g.width() + dx > PREVIEW_DATE_MIN_WIDTH) {
                resize(g.width() + dx, PREVIEW_DATE_HEIGHT);
                placeChildren(width());
            }
        } else if (dragState_ == DRAG_LEFT) {
            const int newLeft = g.left() + dx;
            if (newLeft >= 0 && g.width() - dx > PREVIEW_DATE_MIN_WIDTH) {
                setGeometry(newLeft, g.top(), g.width() - dx, PREVIEW_DATE_HEIGHT);
                placeChildren(width());
            }
        }
        return true;
    }
    // A left release ends any drag wherever it lands. After a left-edge drag it also clears
    // iconPressed_, so the release does not toggle the panel.
    if (type == QEvent::MouseButtonRelease && left && dragState_ != DRAG_NONE) {
        const bool wasLeftEdge = dragState_ == DRAG_LEFT;
        endDrag();
        iconPressed_ = iconPressed_ && !wasLeftEdge;
        return true;
    }

    if (watched == text_ || watched == background_) {
        if (type == QEvent::MouseButtonDblClick && left) {
            host.toggleAppointmentPanel();
            return true;
        }
        if (type == QEvent::MouseButtonPress && left) {
            dragState_ = DRAG_MOVE;
            dragStartPoint_ = global;
            dragStartGeometry_ = geometry();
            return true;
        }
        // The panel is shown before its menu opens at the pointer.
        if (type == QEvent::MouseButtonRelease && right) {
            host.showAppointmentPanelIfHidden();
            host.openReminderMenu(global);
            return true;
        }
        return false;
    }
    if (watched == icon_ || watched == this) {
        if (type == QEvent::MouseMove) {
            // The zone comes from whether the pointer is on the icon and from its local x.
            icon_->setCursor(zoneCursor(getPreviewDateDragState(watched == icon_, mouse->position().toPoint().x())));
            return false;
        }
        if (type == QEvent::MouseButtonPress && left) {
            if (getPreviewDateDragState(watched == icon_, mouse->position().toPoint().x()) == DRAG_LEFT) {
                dragState_ = DRAG_LEFT;
                dragStartPoint_ = global;
                dragStartGeometry_ = geometry();
            } else {
                // A press on the bar outside the left zone is swallowed without arming the icon.
                iconPressed_ = watched == icon_;
            }
            return true;
        }
        if (type == QEvent::MouseButtonRelease && left) {
            // Toggles only when released over the icon, so sliding off it before release cancels.
            if (iconPressed_ && icon_->rect().contains(icon_->mapFromGlobal(global)))
                host.toggleAppointmentPanel();
            iconPressed_ = false;
            return true;
        }
        if (type == QEvent::MouseButtonRelease && right) {
            host.showAppointmentPanelIfHidden();
            return true;
        }
        return false;
    }
    if (watched == rightBorder_ && type == QEvent::MouseButtonPress && left) {
        dragState_ = DRAG_RIGHT;
        dragStartPoint_ = global;
        dragStartGeometry_ = geometry();
        return true;
    }
    if (watched == close_) {
        // Closes on a left release or on a right press.
        if ((type == QEvent::MouseButtonRelease && left) || (type == QEvent::MouseButtonPress && right)) {
            PreviewDateAus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
