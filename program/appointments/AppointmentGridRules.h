#pragma once
// The widget-free rules of the appointment grid: row texts and icon codes, cell colours, the two column
// width rules, the column switches and the panel's geometry inside the notebook.
#include "appointments/ReminderEntry.h"
#include "shared/Bounds.h"

#include <QColor>
#include <QDate>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

constexpr int REMINDER_GRID_COLUMNS = 6;
constexpr int REMINDER_ICON_COLUMN_WIDTH = 91;
constexpr int REMINDER_ICON_STEP = 30;                                // the icon pictures stand this far apart
using TReminderColumnWidths = std::array<int, REMINDER_GRID_COLUMNS>; // -1: hidden

enum TReminderIcon { ICON_ALARM, ICON_REPETITION, ICON_HIGH, ICON_LOW, ICON_BIRTHDAY };

// Anniversary: yearly, with a birth year.
bool isAnniversary(const TReminderEntry& entry);
// The code of column 0 (0..17).
int reminderIconCode(const TReminderEntry& entry);
// The pictures drawn for a code, left to right.
std::vector<TReminderIcon> reminderIconPictures(int code);

// The date column for an appointment on date, seen on today.
QString reminderDateText(const QDate& date, const QDate& today);
// Subject, with the age for an anniversary.
QString reminderSubjectText(const TReminderEntry& entry);
// The six cells of an appointment's row (the date is repaired first).
std::array<QString, REMINDER_GRID_COLUMNS> reminderRowTexts(TReminderEntry entry, const QDate& today);

// How a cell of an appointment row is drawn; an invalid background keeps the grid's own.
struct TReminderCellStyle {
    QColor background;
    QColor font; // invalid: the grid's text colour
    bool bold = false;
};
TReminderCellStyle reminderCellStyle(const QString& dateText, const QString& priority, int col, bool selected);
// "High" red, "Low" grey, "Normal" neutral; anything else draws no bar.
enum class TPriorityBar { NONE, RED, GREY, NEUTRAL };
TPriorityBar priorityBarFor(const QString& priority);
// Left of a picture of this width centred in the cell, or the cell's left + 1 when the cell is narrower.
int priorityBarLeft(const QRect& cell, int pictureWidth);

// The width of a column fitted to its texts: column 0 is fixed, a hidden column keeps -1.
void adjustAllColumnWidths(TReminderColumnWidths& widths, const std::function<int(int col)>& widestText,
    int gridLineWidth);
// What each of the columns 1..5 asks of the grid's width, in pixels. whole: what its header and every text
// of its rows need uncut (the priority bar, its picture). floor: what the subject and the location keep
// however narrow the grid; the other columns never get less than their whole need.
struct TReminderColumnNeeds {
    TReminderColumnWidths whole{};
    TReminderColumnWidths floor{};
    // What the subject needs to show the opening characters of every subject uncut (the cut ones with the
    // ellipsis after them).
    int subjectOpening = 0;
};
// Spreads the grid's width over the visible columns 1..5; column 0 becomes 91. viewportWidth: the width the
// grid shows its columns in, each followed by a grid line. Date, time and priority keep their whole need;
// the subject and the location share the rest, each at least at its floor (the grid scrolls sideways when
// even that does not fit), and every pixel beyond those goes to them. A width wider than its need (dragged by
// the user, or stored) is kept while every text stays whole. draggedColumn: the column whose border the
// user has just dragged (0: none); of the subject and the location, that one keeps its width and the other
// takes the rest, else the location keeps its width.
void adjustAllColumnWidthsWithEvenSpace(TReminderColumnWidths& widths, int viewportWidth, int gridLineWidth,
    const TReminderColumnNeeds& needs, int draggedColumn = 0);
// The column switch of menu tag 1..5: false when the last checked column would be hidden.
bool switchReminderColumn(std::array<bool, 5>& checked, TReminderColumnWidths& widths, int tag);

// The width of the grid's view that shows one whole row: the icons, the date, the time and the priority bar
// whole, the opening of every subject and the location's header (also while the location is hidden, so that
// showing it cuts no subject), each shown column with its grid line. shown: the column switches 1..5.
int reminderWholeRowWidth(const TReminderColumnNeeds& needs, const std::array<bool, 5>& shown, int gridLineWidth);

// A panel the user has not moved or sized keeps the settings' default place: it stands for the first start's
// place, which follows the notebook and the grid's row.
bool isFirstStartReminderPlace(const TBounds& relative);
// The first start's place: its rectangle of the layout (firstStart), widened to the left to panelWidth as far
// as the notebook allows; its right and bottom edges stay.
TBounds firstStartReminderBounds(const QRect& firstStart, const QRect& notebook, int panelWidth);

// The panel's pixel bounds (in the notebook's parent) for a stored relative position.
TBounds getReminderBounds(const TBounds& relative, const QRect& notebook);
// Inside the notebook and at least a fifth of its size each way.
TBounds clampReminderBounds(TBounds bounds, const QRect& notebook);
// The stored relative position of pixel bounds.
TBounds reminderBoundsToRelative(const TBounds& bounds, const QRect& notebook);

// The zone (hitTestFrameZone) a press starts a drag in: the header turns its lower edge into moving, the other pictures
// their upper edge.
int remapReminderZone(int zone, bool onHeader);
// A drag step by (dx, dy) in a zone: the new bounds, or the old ones when a resize would leave the
// notebook or go below a fifth of its size. Zone 9 moves freely.
TBounds dragReminderBounds(const TBounds& bounds, int zone, int dx, int dy, const QRect& notebook);
