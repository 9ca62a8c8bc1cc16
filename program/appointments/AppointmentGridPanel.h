#pragma once
// The appointment panel over the notebook: the grid of appointments with its icons and row colours, the
// buttons for a new appointment, deleting and the calendar, the column switches of its menu, and moving and
// resizing by its pictures. It owns its widgets; what it needs outside comes from its host, and the
// tool button follows its reminderShown signal.
#include "appointments/AppointmentGridRules.h"
#include "appointments/ReminderEntry.h"
#include "platform/StringGrid.h"
#include "shared/LoadSaveReminder.h"

#include <QLabel>
#include <QMenu>
#include <QObject>
#include <QPixmap>
#include <array>
#include <map>
#include <optional>
#include <vector>

struct TWindowLayout;

// What the appointment panel needs of the program around it.
class TAppointmentGridHost {
public:
    // The appointments shown, and the reload test before a change (true: another copy's file was read).
    virtual const std::vector<TReminderEntry>* reminderList() const = 0;
    virtual bool testForReminderChange() = 0;
    // The watcher pauses while the grid is filled and runs again when an event is pending.
    virtual void watcherOff() = 0;
    virtual void watcherOnWhenPending() = 0;
    // The notebook's rectangle in the panel's parent.
    virtual QRect notebookRect() const = 0;
    // The header row's font size (that of the freeform editor's OK button); 0 keeps the grid's font.
    virtual int headerFontSize() const = 0;
    // Appointment commands: new ("Termin eingeben"), change ("Termin bearbeiten"; index into the list),
    // delete the selected one.
    virtual void TerminEingebenEin() = 0;
    virtual void TerminBearbeitenEin(int index) = 0;
    virtual void xpbDeleteDateClick() = 0;
    // The calendar: opened by the button, brought to the front after a drag.
    virtual void tbnCalendarclick() = 0;
    virtual void bringCalendarToFront() = 0;
    // Failures while drawing a cell: the failure box for this operation.
    virtual void showFailure(const QString& operation, const QString& message) = 0;
    // Today, for the date texts.
    virtual QDate today() const = 0;

protected:
    ~TAppointmentGridHost() = default;
};

// The commands of the panel's menu, from the window's command registry; the column switches are the
// panel's own.
struct TAppointmentMenuCommands {
    QAction* newDate;        // xpbNewDateClick
    QAction* change;         // TerminBearbeitenEin
    QAction* remove;         // xpbDeleteDateClick
    QAction* configuration;  // mnuReminderConfigurationClick
    QAction* printPortrait;  // mnuReminderPrintPortraitClick
    QAction* printLandscape; // mnuReminderPrintLandscapeClick
};

class TAppointmentGrid : public QObject {
    Q_OBJECT
public:
    // parent: the main window's client area, which also holds the notebook.
    TAppointmentGrid(TAppointmentGridHost& host, const TAppointmentMenuCommands& menu, TReminderConfig& config,
        bool& reminderConfigChanged, const TWindowLayout& layout, QWidget* parent);

    QWidget* pnlReminder;
    QLabel* imgBackgroundReminderHeader;
    QLabel* imgBackgroundReminder;
    platform::StringGrid* stgReminder;
    QLabel* JvImageNewDate;
    QLabel* JvImageDeleteDate;
    QLabel* JvImageDeleteDateDeactive;
    QLabel* JvImageOpenCalendar;
    QLabel* JvImageOpenCalendarDown;
    QLabel* JvImageCloseReminder;
    QMenu* pmnReminder;
    QAction* mnuNewDate;
    QAction* mnuChange;
    QAction* mnuDelete;
    std::array<QAction*, 5> mnuColumns{}; // tags 1..5
    QAction* mnuReminderConfiguration;
    QAction* mnuPrintPortrait;
    QAction* mnuPrintLandscape;

    // The list index of the appointment being changed; -1 when none.
    int selectedReminderRow = -1;

    void ReminderEin(); // "reminder on": lay out and show the appointment panel
    // The calendar image shows its pressed twin while the calendar panel is open.
    void setCalendarImagePressed(bool pressed);
    void ReminderAus(); // "reminder off": hide it
    void tbnReminderOnClick();
    void ReminderEinblendenWennUnsichtbar(); // "show the panel when hidden", with its first row selected
    bool reminderVisible() const { return !pnlReminder->isHidden(); }

    void layoutReminderPanel();
    void arrangeReminderPanelContents();
    void applyReminderFontSize();
    // The first start's place, kept as the settings' default place until the user moves or sizes the panel:
    // the layout's "pnlReminderInit", widened for a whole row at the grid's font as far as the notebook allows.
    void SetReminderFirstStartPosition();
    // The date, time and priority columns of a first start: as wide as their texts need.
    void fitFirstStartColumns();
    void PutReminderPositionToCoordinates();

    void refreshReminder();
    void adjustAllColumnWidths();
    // draggedColumn: the column whose border the user has just dragged (0: none).
    void adjustAllColumnWidthsWithEvenSpace(int draggedColumn = 0);
    // What each column asks of the grid's width at its fonts: its header, every text as its row draws it (a
    // time at least "00:00"), the priority bar; the subject's floor of readable characters.
    TReminderColumnNeeds columnNeeds() const;
    void clearReminderSelection();
    // Column widths and check marks from the settings (at start), and back before they are saved.
    void applyReminderConfigColumns();
    void takeReminderConfigFromControls();

    void stgReminderClick();
    void stgReminderDblClick();
    // The focus (the window's focus widget) lies in the grid, on a selected row with an appointment: there
    // the window's keys Enter and Del change and delete it.
    bool focusOnAppointmentRow(const QWidget* focus) const;
    void mnuColumnViewClick(int tag);

    // The panel's drag, by press, movement and release at screen positions on one of its pictures.
    void pictureMouseDown(QWidget* picture, QPoint localPos, QPoint globalPos, Qt::MouseButton button,
        Qt::KeyboardModifiers modifiers);
    void pictureMouseMove(QWidget* picture, QPoint localPos, QPoint globalPos);
    void pictureMouseUp();

    // The picture drawn for an icon (built in) or a priority bar (a plain colour).
    static QPixmap iconPicture(TReminderIcon icon);
    static QPixmap priorityPicture(TPriorityBar bar);

signals:
    // The panel was shown or hidden (the tool button's picture follows).
    void reminderShown(bool shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The buttons' pictures, decoded when the panel is first shown.
    void takeButtonPictures();
    void stgReminderDrawCell(QPainter& painter, int col, int row, const QRect& rect, bool selected);
    void showDeleteImage(bool active);
    QFont headerFont() const;
    QFont rowFont(int row) const; // the font a row's texts are drawn in
    bool calendarImagePressed_ = false;
    QRect notebook() const;
    bool atFirstStartPlace() const; // the user has not placed the panel
    // The panel's width for one whole row at its fonts and rows, at that height.
    int wholeRowPanelWidth(int panelHeight) const;
    TReminderColumnWidths gridWidths() const;
    void setGridWidths(const TReminderColumnWidths& widths);
    std::array<bool, 5> columnChecks() const;
    bool listEmpty() const;
    bool hasSelectedRow() const { return stgReminder->row() >= 1; }
    void changeSelectedRow();

    TAppointmentGridHost& host;
    const TWindowLayout& layout_;
    TReminderConfig& config;
    bool& reminderConfigChanged;
    bool drawFailurePending = false; // a failed cell is reported once the paint is over
    // The last measure of columnNeeds, and a hash of the texts, fonts and grid lines it was taken of.
    mutable std::optional<TReminderColumnNeeds> measured_;
    mutable size_t measuredKey_ = 0;
    bool spreading_ = false; // the widths are being spread; a viewport resize meanwhile is its own
    int dragState = 0;       // the remapped zone of a running drag; 0: none
    QPoint dragStartPoint;
    QRect dragStartBounds; // the panel's place when the drag began
};

// Removes one row of a grid below its header, or clears its cells when only the header and that row are
// left; the current row stays when it still exists.
void DeleteRow(platform::StringGrid& grid, int row);
