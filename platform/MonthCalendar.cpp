#include "platform/MonthCalendar.h"

#include <QCalendarWidget>
#include <QGuiApplication>
#include <QVBoxLayout>
#include <algorithm>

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
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    grid_->setNavigationBarVisible(false);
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

void MonthCalendar::setYear(int year) { setDate(year, date_.month(), date_.day()); }
void MonthCalendar::setMonth(int month) { setDate(date_.year(), month, date_.day()); }
void MonthCalendar::setDay(int day) { setDate(date_.year(), date_.month(), day); }

void MonthCalendar::setFirstDayOfWeek(Qt::DayOfWeek day) { grid_->setFirstDayOfWeek(day); }

void MonthCalendar::setWeekNumbersShown(bool shown)
{
    grid_->setVerticalHeaderFormat(shown ? QCalendarWidget::ISOWeekNumbers : QCalendarWidget::NoVerticalHeader);
}

void MonthCalendar::apply()
{
    const QSignalBlocker block(grid_);
    grid_->setCurrentPage(date_.year(), date_.month());
    grid_->setSelectedDate(date_);
}

}
