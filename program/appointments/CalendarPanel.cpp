/*
 * A floating month-calendar panel over the notebook: a row of buttons (previous month, a month
 * caption, next month) above a month grid, with a context menu. Navigation builds the next day
 * from the shown day and the today fields that setCalendarToToday records, and show applies that
 * day and refits the caption. One event filter on the buttons, the grid and the panel handles
 * dragging by the caption, year steps on right-click and the context menu; a drag ends by clamping
 * the panel into the notebook and storing its position relative to the notebook in calendarConfig.
 * calendarChanged is set whenever the visibility or the position changes.
 */
#include "appointments/CalendarPanel.h"

#include "platform/Clock.h"
#include "platform/MenuPopup.h"
#include "platform/MonthCalendar.h"
#include "shared/ControlBounds.h"
#include "shared/CoordinatesLibrary.h"
#include "shared/ZoomHelper.h"

#include <QAction>
#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>

namespace {
void setBounds(QWidget* w, const TBounds& b)
{
    w->setGeometry(boundsToRect(b));
}

void setFontSize(QWidget* w, int size)
{
    // A size of zero or less leaves the font as it is.
    if (size <= 0)
        return;
    QFont f = w->font();
    f.setPointSize(size);
    w->setFont(f);
}
} // namespace

TCalendarPanel::TCalendarPanel(TCalendarPanelHost& host, const TWindowLayout& layout, QWidget* parent)
    : QWidget(parent)
    , host_(host)
    , layout_(layout)
    , cldCalendar_(new platform::MonthCalendar(this))
    , left_(new QPushButton(QStringLiteral("<"), this))
    , middle_(new QPushButton(this))
    , right_(new QPushButton(QStringLiteral(">"), this))
    , menu_(new QMenu(this))
{
    setObjectName(QStringLiteral("pnlCalendar"));
    cldCalendar_->setObjectName(QStringLiteral("cldCalendar"));
    left_->setObjectName(QStringLiteral("xpbMonthLeft"));
    middle_->setObjectName(QStringLiteral("xpbMonthMiddle"));
    right_->setObjectName(QStringLiteral("xpbMonthRight"));
    menu_->setObjectName(QStringLiteral("pmnCalendarMenu"));
    setAutoFillBackground(true);
    // The panel starts hidden, and only CalendarEin shows it.
    hide();

    menu_->addAction(QStringLiteral("&New Date"), this, [this] { host_.newDate(); });
    menu_->addAction(QStringLiteral("&Today"), this, [this] { mnuGoTodayClick(); });
    // Alt+D is a row of the window's key table, for the command named here; the menu only shows it.
    insertAction_
        = menu_->addAction(QStringLiteral("&Insert selected date\tAlt+D"), this, [this] { cldCalendarDblClick(); });
    insertAction_->setData(QStringLiteral("cldCalendarDblClick"));
    // Disabled until pmnCalendarMenuOnPopup decides, each time the menu opens.
    insertAction_->setEnabled(false);
    menu_->addAction(QStringLiteral("&Previous year"), this, [this] { mnuPreviousYearClick(); });
    menu_->addAction(QStringLiteral("Ne&xt year"), this, [this] { mnuNextYearClick(); });
    menu_->addAction(QStringLiteral("&Minimize Calendar"), this, [this] { mnuMinimizeCalendarClick(); });
    connect(menu_, &QMenu::aboutToShow, this, [this] { pmnCalendarMenuOnPopup(); });

    connect(left_, &QPushButton::clicked, this, [this] { cbtMonthLeftClick(); });
    connect(right_, &QPushButton::clicked, this, [this] { cbtMonthRightclick(); });
    connect(cldCalendar_, &platform::MonthCalendar::doubleClicked, this, [this] { cldCalendarDblClick(); });
    // The filter watches the three buttons, the calendar's inner grid and the panel itself, so a
    // right-click on any of them reaches the ContextMenu branch.
    left_->installEventFilter(this);
    right_->installEventFilter(this);
    middle_->installEventFilter(this);
    cldCalendar_->grid()->installEventFilter(this);
    installEventFilter(this);
    // Starts on today, which also fills the today fields that the navigation methods use.
    setCalendarToToday();
}

TCalendarDay TCalendarPanel::shownDay() const
{
    return {cldCalendar_->year(), cldCalendar_->month(), cldCalendar_->day()};
}

QDate TCalendarPanel::selectedDate() const
{
    return cldCalendar_->date();
}

void TCalendarPanel::show(const TCalendarDay& day)
{
    cldCalendar_->setDate(day.year, day.month, day.day);
    RefreshCalendarMonthCaption();
}

void TCalendarPanel::CalendarEin()
{
    // Layout and font are applied before showing, so the panel appears at its stored position and
    // size. broughtToFront then lets the controller raise the bar above it.
    layoutCalendarPanel();
    applyCalendarFontSize();
    QWidget::show();
    raise();
    emit broughtToFront();
    emit shownChanged(true);
}

void TCalendarPanel::CalendarAus()
{
    hide();
    emit shownChanged(false);
}

void TCalendarPanel::tbnCalendarclick()
{
    if (isVisible())
        CalendarAus();
    else
        CalendarEin();
    // Set on both show and hide, because visibility is saved in the calendar settings.
    calendarChanged = true;
}

void TCalendarPanel::setCalendarToToday()
{
    const QDate today = platform::now().date();
    // Month 1 first, so that today's day exists in the month while it is set.
    cldCalendar_->setMonth(1);
    cldCalendar_->setDay(today.day());
    cldCalendar_->setMonth(today.month());
    cldCalendar_->setYear(today.year());
    // The today fields are read back from the widget, not from the QDate, so they hold what the
    // widget accepted.
    todayDay = cldCalendar_->day();
    todayMonth = cldCalendar_->month();
    todayYear = cldCalendar_->year();
    RefreshCalendarMonthCaption();
}

void TCalendarPanel::RefreshCalendarMonthCaption()
{
    middle_->setText(calendarMonthCaption(cldCalendar_->month(), cldCalendar_->year()));
    fitMonthCaption();
}

void TCalendarPanel::fitMonthCaption()
{
    // setFont below sends a FontChange to middle_, which eventFilter answers by calling this
    // method again; the flag stops that second call.
    if (fittingCaption_)
        return;
    fittingCaption_ = true;
    QFont font = middle_->font();
    // Starts from the buttons' point size when one is known, so the caption can grow back after an
    // earlier shrink.
    if (captionPointSize_ > 0)
        font.setPointSizeF(captionPointSize_);
    const QStyle* style = middle_->style();
    // The text room is the width minus the margin and frame on both sides. For example, a width of
    // 100 with a margin of 6 and a frame of 2 gives 100 - 2 * 8 = 84.
    const int room = middle_->width()
        - 2
            * (style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, middle_)
                + style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, middle_));
    const auto widestMonth = [this](const QFont& f) {
        const QFontMetrics metrics(f);
        int widest = 0;
        for (int month = 1; month <= 12; ++month)
            widest = std::max(widest, metrics.horizontalAdvance(calendarMonthCaption(month, cldCalendar_->year())));
        return widest;
    };
    // The font shrinks in 0.5-point steps until the widest of the twelve month captions for the
    // shown year fits, stopping at 5 points. Sizing to the widest month keeps the caption the same
    // size from month to month. If the room is zero or less (not yet laid out), the font is not
    // shrunk.
    while (room > 0 && widestMonth(font) > room && font.pointSizeF() > 5)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    if (font != middle_->font())
        middle_->setFont(font);
    fittingCaption_ = false;
}

TBounds TCalendarPanel::getCalendarBounds() const
{
    const QRect notebook = host_.notebookRect();
    // The stored position is relative to the notebook, so it is resolved against the notebook's
    // current rect.
    return ::getCalendarBounds(notebook, calendarConfig.calendarPosition);
}

void TCalendarPanel::layoutCalendarPanel()
{
    const TBounds b = getCalendarBounds();
    setBounds(this, b);
    const TCalendarPanelLayout l = calendarPanelLayout(b.width, b.height);
    setBounds(left_, l.monthLeft);
    setBounds(middle_, l.monthMiddle);
    setBounds(right_, l.monthRight);
    setBounds(cldCalendar_, l.grid);
    // The caption button's width may have changed, so the caption is fitted again.
    fitMonthCaption();
}

void TCalendarPanel::applyCalendarFontSize()
{
    setFontSize(cldCalendar_, elementFontSize(layout_.metrics, u"Calendar", calendarConfig.calendarFontSize));
    const int buttons = elementFontSize(layout_.metrics, u"CalendarButtons", calendarConfig.calendarFontSize);
    for (QWidget* w : {static_cast<QWidget*>(left_), static_cast<QWidget*>(middle_), static_cast<QWidget*>(right_)})
        setFontSize(w, buttons);
    // captionPointSize_ changes only when the layout gives a positive size; otherwise
    // fitMonthCaption keeps the previous base.
    if (buttons > 0)
        captionPointSize_ = buttons;
    fitMonthCaption();
}

void TCalendarPanel::applyCalendarConfig()
{
    // Values above SUNDAY are clamped to it. Qt numbers the days from Monday = 1, so the stored
    // value is shifted by one.
    const int start = std::min<int>(calendarConfig.calendarStartOfWeek, SUNDAY);
    cldCalendar_->setFirstDayOfWeek(Qt::DayOfWeek(start + 1));
    cldCalendar_->setWeekNumbersShown(calendarConfig.calendarShowCalendarWeek);
}

void TCalendarPanel::SetCalendarFirstStartPosition()
{
    // A first start takes the layout's initial rectangle, stores it as a position relative to the
    // notebook, and then lays out from that stored position.
    const QRect r = elementRectExtra(layout_.metrics, u"pnlCalendarInit");
    setGeometry(r);
    PutCalendarPositionToCoordinates();
    layoutCalendarPanel();
}

void TCalendarPanel::PutCalendarPositionToCoordinates()
{
    const QRect notebook = host_.notebookRect();
    TBounds b = getControlBounds(this);
    // The panel's bounds become offsets within the notebook; a panel at left 250 over a notebook
    // at left 200 gets left 50, and then becomes relative to the notebook's size.
    b.left -= notebook.left();
    b.top -= notebook.top();
    calendarConfig.calendarPosition = pixelRectToRelative(b, notebook.size(), false);
    calendarChanged = true;
}

void TCalendarPanel::cbtMonthLeftClick()
{
    // The navigation helpers get the shown day together with today's date, as recorded by
    // setCalendarToToday.
    show(calendarPreviousMonth(shownDay(), {todayYear, todayMonth, todayDay}));
}

void TCalendarPanel::cbtMonthRightclick()
{
    show(calendarNextMonth(shownDay(), {todayYear, todayMonth, todayDay}));
}

void TCalendarPanel::mnuPreviousYearClick()
{
    show(calendarPreviousYear(shownDay(), {todayYear, todayMonth, todayDay}));
}

void TCalendarPanel::mnuNextYearClick()
{
    show(calendarNextYear(shownDay(), {todayYear, todayMonth, todayDay}));
}

void TCalendarPanel::cldCalendarDblClick()
{
    // While the appointment panel is visible, a double-click shows that panel, shows the calendar
    // and starts a new appointment on the selected date.
    if (host_.appointmentPanelVisible()) {
        host_.showAppointmentPanel();
        CalendarEin();
        calendarChanged = true;
        host_.TerminEingebenEin(selectedDate());
        return;
    }
    TTextFieldControl* target = host_.activeTextField();
    if (target) {
        // A field that is set but hidden (another page) takes nothing.
        if (!target->isVisible())
            return;
    } else {
        // With no active field, the date goes into the last visible text field of the shown page,
        // if there is one.
        target = host_.lastVisibleTextField();
    }
    if (target)
        host_.InsertDateInRich(target);
}

void TCalendarPanel::pmnCalendarMenuOnPopup()
{
    host_.ensureInternationalized();
    // Insert is disabled while the appointment panel is visible, the same condition as the
    // controller's command state rule.
    insertAction_->setEnabled(!host_.appointmentPanelVisible());
}

void TCalendarPanel::endMove()
{
    moving_ = false;
    const QRect notebook = host_.notebookRect();
    // The dropped panel is clamped inside the notebook before its position is stored, so the saved
    // position is always inside the notebook.
    setBounds(this, keepCalendarInsideNotebook(getControlBounds(this), notebook));
    raise();
    emit broughtToFront();
    PutCalendarPositionToCoordinates();
}

bool TCalendarPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == middle_ && event->type() == QEvent::FontChange)
        fitMonthCaption(); // a new font family
    const auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (watched == middle_ && mouse) {
        // The caption moves the panel with the pointer while any button is held.
        if (event->type() == QEvent::MouseButtonPress) {
            moving_ = true;
            // moveGrab_ is the offset between the pointer and the panel's position, so the same
            // point of the panel stays under the pointer while it moves.
            moveGrab_ = mouse->globalPosition().toPoint() - pos();
            return true;
        }
        if (event->type() == QEvent::MouseMove && moving_) {
            move(mouse->globalPosition().toPoint() - moveGrab_);
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease && moving_) {
            endMove();
            return true;
        }
        // Double-clicks on the caption are swallowed, so the caption button never receives them.
        if (event->type() == QEvent::MouseButtonDblClick)
            return true;
    }
    // A right-button release on the arrows steps a whole year; the left button still changes the
    // month through clicked.
    if ((watched == left_ || watched == right_) && mouse && event->type() == QEvent::MouseButtonRelease
        && mouse->button() == Qt::RightButton) {
        if (watched == left_)
            mnuPreviousYearClick();
        else
            mnuNextYearClick();
        return true;
    }
    // Any context-menu request from the watched widgets opens the same panel menu.
    if (event->type() == QEvent::ContextMenu) {
        platform::showMenu(menu_, static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
