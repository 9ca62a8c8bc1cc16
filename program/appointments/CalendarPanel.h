#pragma once
// The calendar panel that floats over the notebook: a month grid with buttons for the previous and next
// month, a caption button to move it by, and a menu. The main window owns one, sets its config and hooks,
// and calls layoutCalendarPanel on every relayout.
#include "appointments/CalendarPanelRules.h"
#include "program/pages/TextFieldControl.h"
#include "shared/LoadSaveCalendar.h"

#include <QDate>
#include <QPoint>
#include <QWidget>
#include <functional>

class QAction;
class QMenu;
class QPushButton;
namespace platform { class MonthCalendar; }

// Services of the main window. An empty hook does nothing (or answers false / null).
struct TCalendarPanelHooks {
    // The notebook's rectangle in the coordinates of the panel's parent.
    std::function<QRect()> notebookRect;
    std::function<bool()> appointmentPanelVisible;
    // Shows the appointment panel again and marks its settings changed.
    std::function<void()> showAppointmentPanel;
    // A new appointment; the editor takes selected when it lies after today.
    std::function<void(QDate selected)> TerminEingebenEin;
    // "&New Date" of the menu.
    std::function<void()> newDate;
    // The text field that had the focus last (null: none), and the last visible one of the shown page.
    std::function<TTextFieldControl*()> activeTextField;
    std::function<TTextFieldControl*()> lastVisibleTextField;
    // Inserts the calendar's selected date into the field.
    std::function<void(TTextFieldControl* field)> InsertDateInRich;
    // The tool button's picture (16 hidden, 17 shown) and the appointment panel's calendar image.
    std::function<void(int picture)> setCalendarToolButtonPicture;
    std::function<void(bool pressed)> setReminderCalendarImagePressed;
    // The interface language, applied to the menu the first time it opens.
    std::function<void(QMenu* menu)> Internationalization;
};

class TCalendarPanel : public QWidget {
    Q_OBJECT
public:
    explicit TCalendarPanel(QWidget* parent);

    TCalendarPanelHooks hooks;
    TCalendarConfig calendarConfig;
    bool calendarChanged = false; // Calendar.xml must be written
    int todayDay = 0;
    int todayMonth = 0;
    int todayYear = 0;

    void CalendarEin();
    void CalendarAus();
    void tbnCalendarclick();
    void setCalendarToToday();
    void RefreshCalendarMonthCaption();
    TBounds getCalendarBounds() const;
    void layoutCalendarPanel();
    void applyCalendarFontSize();
    // Start of week and week numbers from calendarConfig.
    void applyCalendarConfig();
    void SetCalendarFirstStartPosition();
    void PutCalendarPositionToCoordinates();

    TCalendarDay shownDay() const;
    QDate selectedDate() const;
    int calendarSelectedDay() const { return shownDay().day; }

    // Events.
    void cbtMonthLeftClick();
    void cbtMonthRightclick();
    void mnuPreviousYearClick();
    void mnuNextYearClick();
    void cldCalendarDblClick();
    void pmnCalendarMenuOnPopup();
    void mnuGoTodayClick() { setCalendarToToday(); }
    void mnuMinimizeCalendarClick() { CalendarAus(); }

    platform::MonthCalendar* cldCalendar() const { return cldCalendar_; }
    QPushButton* xpbMonthLeft() const { return left_; }
    QPushButton* xpbMonthMiddle() const { return middle_; }
    QPushButton* xpbMonthRight() const { return right_; }
    QMenu* pmnCalendarMenu() const { return menu_; }
    QAction* mnuInsertSelectedDate() const { return insertAction_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show(const TCalendarDay& day);
    void endMove();

    platform::MonthCalendar* cldCalendar_;
    QPushButton* left_;
    QPushButton* middle_;
    QPushButton* right_;
    QMenu* menu_;
    QAction* insertAction_;
    bool menuTranslated_ = false;
    bool moving_ = false;
    QPoint moveGrab_;
};
