#pragma once
// The calendar panel that floats over the notebook: a month grid with buttons for the previous and next
// month, a caption button to move it by, and a menu. The appointments' controller owns one, sets its config,
// is its host and calls layoutCalendarPanel on every relayout.
#include "appointments/CalendarPanelRules.h"
#include "pages/TextFieldControl.h"
#include "shared/LoadSaveCalendar.h"

#include <QDate>
#include <QPoint>
#include <QWidget>

struct TWindowLayout;
class QAction;
class QMenu;
class QPushButton;
namespace platform {
class MonthCalendar;
}

// What the panel needs of the program.
class TCalendarPanelHost {
public:
    // The notebook's rectangle in the coordinates of the panel's parent.
    virtual QRect notebookRect() const = 0;
    virtual bool appointmentPanelVisible() const = 0;
    // Shows the appointment panel again and marks its settings changed.
    virtual void showAppointmentPanel() = 0;
    // A new appointment (Termin eingeben: enter an appointment); the editor takes selected when it lies
    // after today.
    virtual void TerminEingebenEin(QDate selected) = 0;
    // "&New Date" of the menu.
    virtual void newDate() = 0;
    // The text field that had the focus last (null: none), and the last visible one of the shown page.
    virtual TTextFieldControl* activeTextField() const = 0;
    virtual TTextFieldControl* lastVisibleTextField() const = 0;
    // Inserts the calendar's selected date into the field.
    virtual void InsertDateInRich(TTextFieldControl* field) = 0;
    // The interface language, applied before the menu opens the first time.
    virtual void ensureInternationalized() = 0;

protected:
    ~TCalendarPanelHost() = default;
};

class TCalendarPanel : public QWidget {
    Q_OBJECT
public:
    TCalendarPanel(TCalendarPanelHost& host, const TWindowLayout& layout, QWidget* parent);

    TCalendarConfig calendarConfig;
    bool calendarChanged = false; // Calendar.xml must be written
    int todayDay = 0;
    int todayMonth = 0;
    int todayYear = 0;

    void CalendarEin(); // "calendar on": lay out and show the panel
    void CalendarAus(); // "calendar off": hide it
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

signals:
    // The panel was shown (CalendarEin: calendar on) or hidden (CalendarAus: calendar off): the tool
    // button and the appointment panel's calendar image follow.
    void shownChanged(bool shown);
    // The panel was raised over its siblings (shown, or put down after a move).
    void broughtToFront();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show(const TCalendarDay& day);
    void endMove();
    // The caption's font: the chosen size, or smaller where the longest month of the shown year would not
    // fit the button.
    void fitMonthCaption();

    TCalendarPanelHost& host_;
    const TWindowLayout& layout_;
    platform::MonthCalendar* cldCalendar_;
    QPushButton* left_;
    QPushButton* middle_;
    QPushButton* right_;
    QMenu* menu_;
    QAction* insertAction_;
    bool moving_ = false;
    QPoint moveGrab_;
    qreal captionPointSize_ = 0; // the chosen size of the caption's font; 0: the button's own
    bool fittingCaption_ = false;
};
