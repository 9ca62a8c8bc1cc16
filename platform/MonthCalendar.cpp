#include "platform/MonthCalendar.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

    // The grid's own navigation bar stays hidden (the panel has buttons of its own), yet the grid looks its
    // arrow icons up when it is built. Without the desktop's settings the style gives its built-in arrows
    // instead of searching the icon theme's folders, which costs a start several milliseconds.
    QCalendarWidget* newCalendarGrid(QWidget* parent)
    {
        const bool desktopAware = QGuiApplication::desktopSettingsAware();
        QGuiApplication::setDesktopSettingsAware(false);
        auto* grid = new QCalendarWidget(parent);
        QGuiApplication::setDesktopSettingsAware(desktopAware);
        return grid;
    }

} // namespace

MonthCalendar::MonthCalendar(QWidget* parent)
    : QWidget(parent)
    , grid_(newCalendarGrid(this))
    , date_(QDate::currentDate())
{
    grid_->setNavigationBarVisible(false);
    // That bar never shows: the arrow pictures its buttons were given are let go.
    for (QToolButton* button : grid_->findChildren<QToolButton*>())
        button->setIcon(QIcon());
    // Rows and columns share whatever room the owner gives; the font is fitted to it instead.
    if (auto* days = grid_->findChild<QTableView*>()) {
        days->horizontalHeader()->setMinimumSectionSize(1);
        days->verticalHeader()->setMinimumSectionSize(1);
    }
    grid_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    grid_->setFirstDayOfWeek(Qt::Monday);
    grid_->setDateRange(QDate(1752, 9, 14), QDate(9999, 12, 31));
    apply();
    // A click selects a day of the shown month only; days of the neighbour months leave the page alone.
    connect(grid_, &QCalendarWidget::clicked, this, [this](QDate d) {
        if (d.year() == date_.year() && d.month() == date_.month())
            date_ = d;
        apply();
        emit dateChanged(date_);
    });
    connect(grid_, &QCalendarWidget::activated, this, [this](QDate d) {
        if (d.year() == date_.year() && d.month() == date_.month())
            date_ = d;
        apply();
        emit doubleClicked(date_);
    });
}

void MonthCalendar::setDate(int year, int month, int day)
{
    year = std::clamp(year, 1753, 9999);
    month = std::clamp(month, 1, 12);
    const int last = QDate(year, month, 1).daysInMonth();
    date_ = QDate(year, month, std::clamp(day, 1, last));
    apply();
    emit dateChanged(date_);
}

void MonthCalendar::setYear(int year)
{
    setDate(year, date_.month(), date_.day());
}
void MonthCalendar::setMonth(int month)
{
    setDate(date_.year(), month, date_.day());
}
void MonthCalendar::setDay(int day)
{
    setDate(date_.year(), date_.month(), day);
}

void MonthCalendar::setFirstDayOfWeek(Qt::DayOfWeek day)
{
    grid_->setFirstDayOfWeek(day);
}

void MonthCalendar::setWeekNumbersShown(bool shown)
{
    grid_->setVerticalHeaderFormat(shown ? QCalendarWidget::ISOWeekNumbers : QCalendarWidget::NoVerticalHeader);
    fitToSize();
}

void MonthCalendar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitToSize();
}

void MonthCalendar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (fitPending_)
        fitToSize();
}

void MonthCalendar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitToSize();
}

void MonthCalendar::fitToSize()
{
    grid_->setGeometry(rect());
    // A start sizes the calendar and sets its font many times before it shows; each fit tries font
    // sizes one by one. A hidden calendar is fitted once, when it shows.
    fitPending_ = !isVisible();
    if (fitPending_)
        return;
    auto* days = grid_->findChild<QTableView*>();
    if (!days || width() <= 0 || height() <= 0)
        return;
    const QAbstractItemModel* model = days->model();
    const int columns = model->columnCount();
    const int rows = model->rowCount(); // the day names and six weeks
    const int frame = 2 * days->frameWidth();
    const int cellWidth = (width() - frame) / std::max(columns, 1);
    const int cellHeight = (height() - frame) / std::max(rows, 1);
    // The cells draw their text inside the style's focus margin on either side, and elide it when its
    // unrounded width is more than the room left: "10" of 15.25 pixels shows "..." in 15.
    const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, days) + 1);
    const auto widest = [&](const QFontMetricsF& metrics, int fromRow, int toRow) {
        qreal w = 0;
        for (int r = fromRow; r <= toRow; ++r)
            for (int c = 0; c < columns; ++c)
                w = std::max(w, metrics.horizontalAdvance(model->index(r, c).data().toString()));
        return w;
    };

    QFont font = this->font();
    for (;;) {
        grid_->setFont(font);
        const QFontMetricsF metrics(font);
        QFont bold = font;
        bold.setBold(true);
        const QFontMetricsF headerMetrics(bold); // a style may draw the day names in bold
        const bool numbersFit
            = widest(metrics, 1, rows - 1) + margin <= cellWidth && std::ceil(metrics.height()) <= cellHeight;
        bool namesFit = false;
        for (auto format : {QCalendarWidget::ShortDayNames, QCalendarWidget::SingleLetterDayNames}) {
            grid_->setHorizontalHeaderFormat(format);
            if (widest(headerMetrics, 0, 0) + margin <= cellWidth) {
                namesFit = true;
                break;
            }
        }
        const int pixels = QFontInfo(font).pixelSize();
        if ((numbersFit && namesFit) || pixels <= 6)
            break;
        font.setPixelSize(pixels - 1);
    }
}

void MonthCalendar::apply()
{
    const QSignalBlocker block(grid_);
    grid_->setCurrentPage(date_.year(), date_.month());
    grid_->setSelectedDate(date_);
}

} // namespace platform
