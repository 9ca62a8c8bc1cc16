#pragma once
// A month calendar grid: one month, a selected day, no navigation bar of its own (the owner browses).
// Year, month and day are set one at a time; a day beyond the month's end is pulled back to its last day.
// It does not follow the current date by itself. Its day names and six week rows always show in full: where
// the widget's font does not fit its size, the grid takes a smaller one and single-letter day names.
#include <QDate>
#include <QWidget>

class QCalendarWidget;

namespace platform {

class MonthCalendar : public QWidget {
    Q_OBJECT
public:
    explicit MonthCalendar(QWidget* parent = nullptr);

    int year() const { return date_.year(); }
    int month() const { return date_.month(); }
    int day() const { return date_.day(); }
    QDate date() const { return date_; }
    void setYear(int year);
    void setMonth(int month);
    void setDay(int day);
    void setDate(int year, int month, int day);

    // Qt::Monday .. Qt::Sunday
    void setFirstDayOfWeek(Qt::DayOfWeek day);
    void setWeekNumbersShown(bool shown);
    QCalendarWidget* grid() const { return grid_; }

signals:
    void doubleClicked(QDate date);
    void dateChanged(QDate date);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void apply();
    void fitToSize();
    QCalendarWidget* grid_;
    QDate date_;
    bool fitPending_ = false; // sized or given a font while hidden: fitted when it shows
};

} // namespace platform
