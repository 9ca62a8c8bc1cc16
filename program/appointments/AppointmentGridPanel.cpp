/*
 * Builds and drives the reminder panel: a header strip, a background, a grid of appointments and
 * picture buttons, placed inside the host's notebook rectangle. refreshReminder copies the host's
 * reminder list into grid rows (row i+1 holds list index i), columnNeeds measures what each column
 * needs, and adjustAllColumnWidthsWithEvenSpace spreads the viewport's width over the columns from
 * those needs. Presses on the two background pictures move or size the panel through
 * pictureMouseDown, pictureMouseMove and pictureMouseUp, and the final place is stored in the
 * shared config relative to the notebook. Every change that should be saved sets the shared
 * reminderConfigChanged flag. ReminderEin must run before the panel is used: it sets the font,
 * lays out, writes the headers and loads the button pictures.
 */
#include "appointments/AppointmentGridPanel.h"

#include "pages/FrameZones.h"
#include "platform/MenuPopup.h"
#include "shared/ControlBounds.h"
#include "shared/CoordinatesLibrary.h"
#include "shared/ZoomHelper.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <exception>

namespace {

// The header strip's height; the grid starts right below it, and the buttons sit against its
// bottom edge at 64 - 24 - 6 = 34.
constexpr int HEADER_HEIGHT = 64;
// The header row and the appointment rows; wholeRowPanelWidth adds these heights to tell whether
// the grid will show a vertical scroll bar.
constexpr int GRID_HEADER_ROW_HEIGHT = 17;
constexpr int GRID_ROW_HEIGHT = 30;
// Each picture button is this square; the first three stand 8 apart from x = 8, so at 8, 40 and
// 72.
constexpr int BUTTON_SIZE = 24;
constexpr int GRID_MARGIN = 8; // the grid stands this far in from the panel's left, right and bottom edges
constexpr int DATE_INDENT = 5; // the date stands this far in from its cell's left edge
constexpr int TEXT_MARGIN = 3; // room kept at each side of a text in its cell
// However narrow the grid, the subject keeps room for this many average characters (or its whole text).
constexpr int SUBJECT_CHARACTERS = 15;

// Text on one line in its cell: centred when it fits, otherwise from the left and cut at its end with "...".
void drawCellText(QPainter& painter, const QRect& rect, const QString& text, bool centred, int indent = TEXT_MARGIN)
{
    // The room for the text is the cell less the indent on the left and TEXT_MARGIN on the right;
    // a 100-wide cell with the default indent leaves 94.
    const QRect room = rect.adjusted(indent, 0, -TEXT_MARGIN, 0);
    const QFontMetrics metrics = painter.fontMetrics();
    // A text that fits the room is centred in the whole cell, which keeps its margins equal on
    // both sides.
    if (metrics.horizontalAdvance(text) <= room.width()) {
        painter.drawText(centred ? rect : room,
            (centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextSingleLine, text);
        return;
    }
    // Too long a text is drawn from the room's left edge, shortened by Qt to the room's width with
    // an ellipsis at the end.
    painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        metrics.elidedText(text, Qt::ElideRight, room.width()));
}

// The subject's first characters, a pair of surrogates kept whole.
QString openingCharacters(const QString& subject)
{
    // At most SUBJECT_CHARACTERS UTF-16 units; a subject of 10 units comes back whole.
    qsizetype n = std::min<qsizetype>(SUBJECT_CHARACTERS, subject.size());
    // When the last unit taken is a high surrogate and more text follows, one more unit is taken
    // so the pair is not split: 16 units instead of 15.
    if (n > 0 && n < subject.size() && subject[n - 1].isHighSurrogate())
        ++n;
    return subject.left(n);
}

// A picture built into the program (drawn by the project's picture generator).
QPixmap builtInPicture(const char* name)
{
    // Loads from the Qt resource folder ":/pictures/"; a name that is not there gives a null
    // pixmap.
    return QPixmap(QStringLiteral(":/pictures/") + QLatin1String(name));
}

// The label scales its pixmap to its own geometry, which lets the 1-pixel header and background
// pictures fill whatever rectangle arrangeReminderPanelContents gives them.
QLabel* picture(QWidget* parent, const char* name, const QPixmap& pixmap, const QString& hint)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setPixmap(pixmap);
    label->setScaledContents(true);
    label->setToolTip(hint);
    return label;
}

} // namespace

// Removes a body row by copying each later row one up and dropping the last; a header row or a row
// outside the grid is left alone.
void DeleteRow(platform::StringGrid& grid, int row)
{
    if (row < grid.fixedRows() || row >= grid.rowCount())
        return;
    const int current = grid.row();
    // With only one body row left, it is blanked instead of removed, so the grid keeps one body
    // row below its header.
    if (grid.rowCount() <= grid.fixedRows() + 1) {
        for (int c = 0; c < grid.colCount(); ++c)
            grid.setCell(c, row, QString());
    } else {
        // Example: rows 0 to 3 with one fixed row, deleting row 1: row 2 moves to 1, row 3 to 2,
        // and the count becomes 3.
        for (int r = row; r + 1 < grid.rowCount(); ++r)
            for (int c = 0; c < grid.colCount(); ++c)
                grid.setCell(c, r, grid.cell(c, r + 1));
        grid.setRowCount(grid.rowCount() - 1);
    }
    // The same index is selected again, which now holds the row that moved up into it.
    if (current >= 0 && current < grid.rowCount())
        grid.setRow(current);
}

// Any icon value outside these five cases gives a null pixmap.
QPixmap TAppointmentGrid::iconPicture(TReminderIcon icon)
{
    switch (icon) {
    case ICON_ALARM: return builtInPicture("IconAlarm.png");
    case ICON_REPETITION: return builtInPicture("IconRepetition.png");
    case ICON_HIGH: return builtInPicture("IconHigh.png");
    case ICON_LOW: return builtInPicture("IconLow.png");
    case ICON_BIRTHDAY: return builtInPicture("IconBirthday.png");
    }
    return {};
}

QPixmap TAppointmentGrid::priorityPicture(TPriorityBar bar)
{
    // The bar is 69 by 12; its width also sets the priority column's least width in columnNeeds
    // (69 + 2 + grid line).
    QPixmap pixmap(69, 12);
    switch (bar) {
    case TPriorityBar::RED: pixmap.fill(QColor(220, 40, 40)); break;
    case TPriorityBar::GREY: pixmap.fill(QColor(160, 160, 160)); break;
    case TPriorityBar::NEUTRAL: pixmap.fill(QColor(120, 180, 120)); break;
    // No bar: a null pixmap, which stgReminderDrawCell skips.
    case TPriorityBar::NONE: return {};
    }
    return pixmap;
}

TAppointmentGrid::TAppointmentGrid(TAppointmentGridHost& host, const TAppointmentMenuCommands& menu,
    TReminderConfig& config, bool& reminderConfigChanged, const TWindowLayout& layout, QWidget* parent)
    : QObject(parent)
    , mnuNewDate(menu.newDate)
    , mnuChange(menu.change)
    , mnuDelete(menu.remove)
    , mnuReminderConfiguration(menu.configuration)
    , mnuPrintPortrait(menu.printPortrait)
    , mnuPrintLandscape(menu.printLandscape)
    , host(host)
    , layout_(layout)
    , config(config)
    , reminderConfigChanged(reminderConfigChanged)
{
    // The panel starts hidden and is shown by ReminderEin once it is laid out; all pictures and
    // the grid are its children.
    pnlReminder = new QWidget(parent);
    pnlReminder->setObjectName(QStringLiteral("pnlReminder"));
    pnlReminder->hide();

    const QString moveHint = QStringLiteral("Press down left mouse button to move this dialog window around.");
    // One pixel wide: scaled contents stretch it over the panel's width.
    QPixmap header(1, HEADER_HEIGHT);
    header.fill(QColor(70, 90, 130));
    imgBackgroundReminderHeader = picture(pnlReminder, "imgBackgroundReminderHeader", header, moveHint);
    QPixmap background(1, 1);
    background.fill(QColor(235, 238, 245));
    imgBackgroundReminder = picture(pnlReminder, "imgBackgroundReminder", background, QString());

    stgReminder = new platform::StringGrid(pnlReminder);
    stgReminder->setObjectName(QStringLiteral("stgReminder"));
    stgReminder->setColCount(REMINDER_GRID_COLUMNS);
    stgReminder->setRowCount(2);
    stgReminder->setFixedRows(1);
    stgReminder->setDefaultRowHeight(GRID_ROW_HEIGHT);
    stgReminder->setRowHeight(0, GRID_HEADER_ROW_HEIGHT);
    // The grid's callbacks only forward to this object's methods, so drawing and clicks are
    // handled in one place.
    stgReminder->drawCell = [this](QPainter& p, int c, int r, const QRect& rect, bool selected) {
        stgReminderDrawCell(p, c, r, rect, selected);
    };
    stgReminder->onClick = [this] { stgReminderClick(); };
    stgReminder->onDblClick = [this] { stgReminderDblClick(); };
    stgReminder->onMouseDown = [this](Qt::MouseButton button, QPoint pos) {
        if (button == Qt::RightButton)
            stgReminder->clickAt(pos); // the row under the pointer is the one the menu acts on
    };
    // A mouse release, as at the end of a column drag, spreads the widths again; columnResized
    // passes the dragged column so the spread can treat it as the one the user set.
    stgReminder->onMouseUp = [this](Qt::MouseButton, QPoint) { adjustAllColumnWidthsWithEvenSpace(); };
    connect(stgReminder, &platform::StringGrid::columnResized, this,
        [this](int col) { adjustAllColumnWidthsWithEvenSpace(col); });
    stgReminder->onMouseWheel = [this](int) {
        // The wheel on the grid, while no row is selected (the active delete picture hidden) and
        // the grid is shown, selects the first appointment row and updates the delete picture.
        if (JvImageDeleteDate->isHidden() && !stgReminder->isHidden()) {
            stgReminder->setRow(1);
            stgReminderClick();
        }
        return false;
    };

    // The buttons' pictures come when the panel is first shown (takeButtonPictures).
    const QString deleteHint = QStringLiteral("Delete the selected date");
    const QString calendarHint = QStringLiteral("Open the calendar [F7]");
    // The button pictures start empty; takeButtonPictures uses this one's null pixmap to know it
    // has not loaded them yet.
    JvImageNewDate = picture(pnlReminder, "JvImageNewDate", QPixmap(), QStringLiteral("Set up an new appointment"));
    JvImageDeleteDate = picture(pnlReminder, "JvImageDeleteDate", QPixmap(), deleteHint);
    // The inactive twin of the delete picture; showDeleteImage shows exactly one of the two at the
    // same place.
    JvImageDeleteDateDeactive = picture(pnlReminder, "JvImageDeleteDateDeactive", QPixmap(), deleteHint);
    JvImageOpenCalendar = picture(pnlReminder, "JvImageOpenCalendar", QPixmap(), calendarHint);
    // The pressed twin of the calendar picture, shown by a left press in eventFilter and hidden
    // again on release unless the calendar is open.
    JvImageOpenCalendarDown = picture(pnlReminder, "JvImageOpenCalendarDown", QPixmap(), calendarHint);
    JvImageOpenCalendarDown->hide();
    JvImageCloseReminder = picture(pnlReminder, "JvImageCloseReminder", QPixmap(),
        QStringLiteral("Close the reminder - it waits for your appointments in the background"));
    // The inactive delete picture gets no filter, so pressing it does nothing.
    for (QWidget* w : std::initializer_list<QWidget*>{imgBackgroundReminderHeader, imgBackgroundReminder,
             JvImageNewDate, JvImageDeleteDate, JvImageOpenCalendar, JvImageOpenCalendarDown, JvImageCloseReminder}) {
        w->installEventFilter(this);
        w->setMouseTracking(true);
    }
    // A new font or size changes what the dates and times need; a scroll bar shown or hidden changes the room.
    stgReminder->installEventFilter(this);
    // The grid's filter catches font changes, the viewport's filter its resizes (a scroll bar
    // shown or hidden); eventFilter tells the two apart.
    stgReminder->viewport()->installEventFilter(this);
    // Both backgrounds are lowered so that the grid and the buttons stay above them.
    imgBackgroundReminder->lower();
    imgBackgroundReminderHeader->lower();
    showDeleteImage(false);

    pmnReminder = new QMenu(pnlReminder);
    pmnReminder->setObjectName(QStringLiteral("pmnReminder"));
    pmnReminder->addActions({mnuNewDate, mnuChange, mnuDelete});
    pmnReminder->addSeparator();
    // Tags 1 to 5 are grid columns 1 to 5 (column 0, the icons, has no entry); mnuColumns holds
    // tag t at index t - 1.
    static const char* const columnCaptions[] = {"Da&te", "&Time", "&Subject", "&Location", "&Priority"};
    for (int tag = 1; tag <= 5; ++tag) {
        QAction* action = pmnReminder->addAction(QLatin1String(columnCaptions[tag - 1]));
        action->setCheckable(true);
        action->setChecked(true);
        action->setData(tag);
        // The action toggles itself before it reports; the switch decides instead, and may refuse.
        connect(action, &QAction::triggered, this, [this, action, tag](bool checked) {
            // Qt flips a checkable action before triggered arrives; flipping it back lets
            // mnuColumnViewClick start from the old state and set every check itself.
            action->setChecked(!checked);
            mnuColumnViewClick(tag);
        });
        mnuColumns[size_t(tag - 1)] = action;
    }
    pmnReminder->addSeparator();
    pmnReminder->addActions({mnuReminderConfiguration, mnuPrintPortrait, mnuPrintLandscape});
    // The grid's viewport and the panel open the same menu at the point clicked, mapped to the
    // screen.
    for (QWidget* w : std::initializer_list<QWidget*>{stgReminder->viewport(), pnlReminder}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
            [this, w](QPoint pos) { platform::showMenu(pmnReminder, w->mapToGlobal(pos)); });
    }
    // Leaving the panel drops the selection.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // Only a move of the focus from inside the panel to outside it, or to no widget, clears
        // the selection; moves within the panel keep it.
        if (old && pnlReminder->isAncestorOf(old) && !(now && pnlReminder->isAncestorOf(now)))
            clearReminderSelection();
    });
    // Until settings say otherwise: the priority column as wide as its bar.
    static constexpr int designWidths[REMINDER_GRID_COLUMNS] = {REMINDER_ICON_COLUMN_WIDTH, 90, 40, 100, 100, 70};
    // Column 0 is as wide as the icon column needs; date 90, time 40, subject and location 100,
    // priority 70.
    for (int c = 0; c < REMINDER_GRID_COLUMNS; ++c)
        stgReminder->setColWidth(c, designWidths[c]);
}

QRect TAppointmentGrid::notebook() const
{
    // Every place of the panel is worked out against this rectangle; an empty one means the window
    // has no size yet.
    return host.notebookRect();
}

TReminderColumnWidths TAppointmentGrid::gridWidths() const
{
    TReminderColumnWidths widths{};
    for (int c = 0; c < REMINDER_GRID_COLUMNS; ++c)
        widths[size_t(c)] = stgReminder->colWidth(c);
    return widths;
}

void TAppointmentGrid::setGridWidths(const TReminderColumnWidths& widths)
{
    for (int c = 0; c < REMINDER_GRID_COLUMNS; ++c)
        stgReminder->setColWidth(c, widths[size_t(c)]);
}

std::array<bool, 5> TAppointmentGrid::columnChecks() const
{
    // Index 0 is the Date column (grid column 1), index 4 Priority (grid column 5).
    std::array<bool, 5> checks{};
    for (size_t i = 0; i < 5; ++i)
        checks[i] = mnuColumns[i]->isChecked();
    return checks;
}

bool TAppointmentGrid::listEmpty() const
{
    const std::vector<TReminderEntry>* list = host.reminderList();
    // A list the host does not have counts as empty.
    return !list || list->empty();
}

void TAppointmentGrid::showDeleteImage(bool active)
{
    // The inactive twin first takes the active picture's place, so whichever is shown stands where
    // the delete button is.
    JvImageDeleteDateDeactive->setGeometry(JvImageDeleteDate->geometry());
    JvImageDeleteDate->setVisible(active);
    JvImageDeleteDateDeactive->setVisible(!active);
}

void TAppointmentGrid::takeButtonPictures()
{
    // The pictures load once; later shows keep them.
    if (!JvImageNewDate->pixmap().isNull())
        return;
    const std::pair<QLabel*, const char*> pictures[]
        = {{JvImageNewDate, "NewDate.png"}, {JvImageDeleteDate, "DeleteDate.png"},
            {JvImageDeleteDateDeactive, "DeleteDateOff.png"}, {JvImageOpenCalendar, "OpenCalendar.png"},
            {JvImageOpenCalendarDown, "OpenCalendarDown.png"}, {JvImageCloseReminder, "CloseReminder.png"}};
    for (const auto& [label, file] : pictures)
        label->setPixmap(builtInPicture(file));
}

void TAppointmentGrid::ReminderEin()
{
    emit reminderShown(true);
    // The font comes before the layout because wholeRowPanelWidth measures the row at this font.
    applyReminderFontSize(); // first: the first start's place is as wide as a row at this font
    layoutReminderPanel();
    // Column 0 has no header text; the headers are written at each show.
    static const char* const headers[] = {"", "Date", "Time", "Subject", "Loc.", "Prio."};
    for (int c = 0; c < REMINDER_GRID_COLUMNS; ++c)
        stgReminder->setCell(c, 0, QLatin1String(headers[c]));
    stgReminder->setRowHeight(0, GRID_HEADER_ROW_HEIGHT);
    takeButtonPictures();
    pnlReminder->show();
    pnlReminder->raise();
    host.bringCalendarToFront(); // the small calendar stays reachable over the panel
    adjustAllColumnWidthsWithEvenSpace();
    // The delete picture is active only with a non-empty list and a selected row.
    showDeleteImage(!listEmpty() && hasSelectedRow());
    // After the layout the pressed twin takes the calendar picture's new place.
    JvImageOpenCalendarDown->setGeometry(JvImageOpenCalendar->geometry());
}

void TAppointmentGrid::setCalendarImagePressed(bool pressed)
{
    // The calendar's own state; releases on the buttons restore the pressed twin's visibility from
    // it.
    calendarImagePressed_ = pressed;
    JvImageOpenCalendarDown->setVisible(pressed);
}

void TAppointmentGrid::ReminderAus()
{
    emit reminderShown(false);
    pnlReminder->hide();
}

void TAppointmentGrid::tbnReminderOnClick()
{
    if (reminderVisible())
        ReminderAus();
    else
        ReminderEin();
    // Showing or hiding marks the settings as changed so the visibility is saved.
    reminderConfigChanged = true;
}

void TAppointmentGrid::ReminderEinblendenWennUnsichtbar()
{
    if (reminderVisible())
        return;
    ReminderEin();
    // Selects the first appointment row and updates the delete picture as a click would.
    stgReminder->setRow(1);
    stgReminderClick();
}

void TAppointmentGrid::layoutReminderPanel()
{
    const QRect nb = notebook();
    if (nb.width() <= 0 || nb.height() <= 0)
        return; // the window is not laid out yet
    // Two cases: the first start's place, which follows the notebook and the width of a whole row,
    // or the position stored relative to the notebook.
    if (atFirstStartPlace()) {
        // The first start's rectangle comes from the layout metrics under "pnlReminderInit"; its
        // width is set so a whole row fits at its height.
        const QRect firstStart = elementRectExtra(layout_.metrics, u"pnlReminderInit");
        pnlReminder->setGeometry(
            boundsToRect(firstStartReminderBounds(firstStart, nb, wholeRowPanelWidth(firstStart.height()))));
    } else {
        pnlReminder->setGeometry(boundsToRect(getReminderBounds(config.reminderConfigMainReminderPosition, nb)));
    }
    arrangeReminderPanelContents();
}

bool TAppointmentGrid::atFirstStartPlace() const
{
    return isFirstStartReminderPlace(config.reminderConfigMainReminderPosition);
}

int TAppointmentGrid::wholeRowPanelWidth(int panelHeight) const
{
    const int line = stgReminder->gridLineWidth();
    const int frame = 2 * stgReminder->frameWidth();
    // The columns' needs for a whole row, plus the grid's frame on both sides and GRID_MARGIN on
    // both sides.
    int width = reminderWholeRowWidth(columnNeeds(), columnChecks(), line) + frame + 2 * GRID_MARGIN;
    // Rows beyond the grid's height bring its vertical scroll bar, which takes its width from the view.
    int rows = 0;
    // Each row's height plus one grid line; a header of 17 and two rows of 30 with 1-pixel lines
    // make 18 + 31 + 31 = 80, compared with the grid's inner height (panel height less 64, 8 and
    // the frame).
    for (int r = 0; r < stgReminder->rowCount(); ++r)
        rows += stgReminder->rowHeight(r) + line;
    if (rows > panelHeight - HEADER_HEIGHT - GRID_MARGIN - frame)
        width += stgReminder->verticalScrollBar()->sizeHint().width();
    return width;
}

void TAppointmentGrid::arrangeReminderPanelContents()
{
    const int w = pnlReminder->width();
    const int h = pnlReminder->height();
    imgBackgroundReminderHeader->setGeometry(0, 0, w, HEADER_HEIGHT);
    // The std::max calls keep sizes at zero for a panel lower than the header.
    imgBackgroundReminder->setGeometry(0, HEADER_HEIGHT, w, std::max(0, h - HEADER_HEIGHT));
    // The grid stands GRID_MARGIN in from the left, right and bottom and starts right under the
    // header.
    stgReminder->setGeometry(GRID_MARGIN, HEADER_HEIGHT, std::max(0, w - 2 * GRID_MARGIN),
        std::max(0, h - HEADER_HEIGHT - GRID_MARGIN));
    const int buttonTop = HEADER_HEIGHT - BUTTON_SIZE - 6;
    JvImageNewDate->setGeometry(8, buttonTop, BUTTON_SIZE, BUTTON_SIZE);
    JvImageDeleteDate->setGeometry(8 + BUTTON_SIZE + 8, buttonTop, BUTTON_SIZE, BUTTON_SIZE);
    JvImageDeleteDateDeactive->setGeometry(JvImageDeleteDate->geometry());
    JvImageOpenCalendar->setGeometry(8 + 2 * (BUTTON_SIZE + 8), buttonTop, BUTTON_SIZE, BUTTON_SIZE);
    JvImageOpenCalendarDown->setGeometry(JvImageOpenCalendar->geometry());
    // The close picture sits 29 from the right edge, leaving 5 pixels beside its 24.
    JvImageCloseReminder->setGeometry(w - 29, 4, BUTTON_SIZE, BUTTON_SIZE);
    adjustAllColumnWidthsWithEvenSpace();
}

void TAppointmentGrid::applyReminderFontSize()
{
    // The size comes from the layout metrics for "Reminder" with the configured size; no positive
    // size leaves every font as it is.
    const int size = elementFontSize(layout_.metrics, u"Reminder", config.reminderConfigFontSizeMainReminder);
    if (size <= 0)
        return;
    // Only direct children of the panel get the size; a font change on the grid reaches
    // eventFilter, which lays out or spreads again.
    for (QWidget* child : pnlReminder->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        QFont font = child->font();
        font.setPointSize(size);
        child->setFont(font);
    }
}

void TAppointmentGrid::SetReminderFirstStartPosition()
{
    // Not stored in pixels: until the user moves or sizes the panel it follows the notebook and its row.
    config.reminderConfigMainReminderPosition = defaultReminderConfig().reminderConfigMainReminderPosition;
    reminderConfigChanged = true;
    layoutReminderPanel();
}

void TAppointmentGrid::fitFirstStartColumns()
{
    // Narrower than any text, so the spread gives each exactly its need; the settings' default widths (a
    // date of 288) would be kept as if dragged while everything fits.
    for (int c : {1, 2, 5})
        stgReminder->setColWidth(c, 0);
}

void TAppointmentGrid::PutReminderPositionToCoordinates()
{
    const QRect nb = notebook();
    if (nb.width() <= 0 || nb.height() <= 0)
        return;
    // Converted by reminderBoundsToRelative against the notebook; nothing is stored while the
    // notebook has no size.
    config.reminderConfigMainReminderPosition = reminderBoundsToRelative(getControlBounds(pnlReminder), nb);
    reminderConfigChanged = true;
}

void TAppointmentGrid::refreshReminder()
{
    // Two rows and then DeleteRow on row 1 leave the header with one blank row, since DeleteRow
    // blanks a last body row.
    stgReminder->setRowCount(2);
    DeleteRow(*stgReminder, 1);
    // The watcher is off while the list is read, and switched on again after the try even when a
    // row failed.
    host.watcherOff();
    try {
        const std::vector<TReminderEntry>* list = host.reminderList();
        const int count = list ? int(list->size()) : 0;
        // One grid row per entry plus the header, and at least one body row for an empty list.
        stgReminder->setRowCount(std::max(count + 1, 2));
        const QDate today = host.today();
        for (int i = 0; i < count; ++i) {
            const TReminderEntry& entry = (*list)[size_t(i)];
            // An entry with no year is skipped but keeps its row, so grid row i + 1 stays list
            // index i, which changeSelectedRow relies on.
            if (entry.reminderYear <= 0)
                continue;
            const auto texts = reminderRowTexts(entry, today);
            for (int c = 0; c < REMINDER_GRID_COLUMNS; ++c)
                stgReminder->setCell(c, i + 1, texts[size_t(c)]);
        }
    } catch (const std::exception&) {
        // A row that cannot be shown leaves the rest of the grid as it is.
    }
    host.watcherOnWhenPending();
    if (atFirstStartPlace())
        layoutReminderPanel(); // other dates or subjects: another row width
}

void TAppointmentGrid::adjustAllColumnWidths()
{
    TReminderColumnWidths widths = gridWidths();
    ::adjustAllColumnWidths(
        widths,
        [this](int col) {
            // The widest text in the column over all rows, the header included, as the grid
            // measures it.
            int widest = 0;
            for (int r = 0; r < stgReminder->rowCount(); ++r)
                widest = std::max(widest, stgReminder->textWidth(stgReminder->cell(col, r)));
            return widest;
        },
        stgReminder->gridLineWidth());
    setGridWidths(widths);
}

QFont TAppointmentGrid::headerFont() const
{
    QFont font = stgReminder->font();
    // The host's header size is used only when it is positive; otherwise the grid's font stands.
    if (const int size = host.headerFontSize(); size > 0)
        font.setPointSize(size);
    return font;
}

QFont TAppointmentGrid::rowFont(int row) const
{
    QFont font = stgReminder->font();
    // As the row is drawn: an appointment of high priority in bold.
    font.setBold(reminderCellStyle(stgReminder->cell(1, row), stgReminder->cell(5, row), 1, false).bold);
    return font;
}

TReminderColumnNeeds TAppointmentGrid::columnNeeds() const
{
    // Measuring every text is slow for a long list, and a drag of the panel asks at every step: the texts,
    // fonts and grid lines of the last measure tell whether it still holds.
    const QFont headerFontNow = headerFont();
    const int line = stgReminder->gridLineWidth();
    // The key covers both fonts, the grid line, the row count and the texts of columns 1 to 5;
    // column 0 is not measured, so its texts are not in it.
    size_t key = qHashMulti(0, stgReminder->font().key(), headerFontNow.key(), line, stgReminder->rowCount());
    for (int r = 0; r < stgReminder->rowCount(); ++r)
        for (int c = 1; c < REMINDER_GRID_COLUMNS; ++c)
            key = qHashMulti(key, stgReminder->cell(c, r));
    // The first call always measures, since nothing is stored yet.
    if (measured_ && measuredKey_ == key)
        return *measured_;

    TReminderColumnNeeds needs;
    TReminderColumnWidths& whole = needs.whole;
    const auto atLeast = [&](int col, const QFontMetrics& metrics, const QString& text, int indent) {
        // A column's need is raised to the text's width plus its left indent, the right margin and
        // a grid line: "12:30" at 30 pixels with indent 3 gives 30 + 3 + 3 + 1 = 37.
        whole[size_t(col)]
            = std::max(whole[size_t(col)], metrics.horizontalAdvance(text) + indent + TEXT_MARGIN + line);
    };
    const QFontMetrics header(headerFontNow);
    for (int c = 1; c < REMINDER_GRID_COLUMNS; ++c)
        atLeast(c, header, stgReminder->cell(c, 0), TEXT_MARGIN);
    QFont boldFont = stgReminder->font();
    boldFont.setBold(true);
    const QFontMetrics plain(stgReminder->font());
    const QFontMetrics bold(boldFont);
    // Each text as its row draws it (rowFont), and a time that is not in the list yet.
    atLeast(2, plain, QStringLiteral("00:00"), TEXT_MARGIN);
    for (int r = stgReminder->fixedRows(); r < stgReminder->rowCount(); ++r) {
        const QFontMetrics& metrics = rowFont(r).bold() ? bold : plain;
        atLeast(1, metrics, stgReminder->cell(1, r), DATE_INDENT);
        for (int c : {2, 3, 4})
            atLeast(c, metrics, stgReminder->cell(c, r), TEXT_MARGIN);
        const QString subject = stgReminder->cell(3, r);
        // A subject of up to 15 units counts whole; a longer one counts as its first characters
        // with an ellipsis (U+2026).
        const int opening = subject.size() <= SUBJECT_CHARACTERS
            ? metrics.horizontalAdvance(subject)
            : metrics.horizontalAdvance(openingCharacters(subject) + QChar(0x2026));
        needs.subjectOpening = std::max(needs.subjectOpening, opening + 2 * TEXT_MARGIN + line);
    }
    whole[5] = std::max(whole[5], priorityPicture(TPriorityBar::NEUTRAL).width() + 2 + line);
    // However narrow the grid: the location keeps its header, the subject its first characters too.
    const auto headerOf
        = [&](int col) { return header.horizontalAdvance(stgReminder->cell(col, 0)) + 2 * TEXT_MARGIN + line; };
    // Fifteen average characters of the plain font with both margins and a grid line.
    const int readable = SUBJECT_CHARACTERS * plain.averageCharWidth() + 2 * TEXT_MARGIN + line;
    // The subject's least width is never more than its whole need, and at least its header; the
    // location keeps its header.
    needs.floor[3] = std::min(whole[3], std::max(readable, headerOf(3)));
    needs.floor[4] = headerOf(4);
    measuredKey_ = key;
    measured_ = needs;
    return needs;
}

void TAppointmentGrid::adjustAllColumnWidthsWithEvenSpace(int draggedColumn)
{
    // Does nothing while the panel is hidden, and returns at once when reached again from inside a
    // spread.
    if (!reminderVisible() || spreading_)
        return;
    // New widths can show or hide the grid's scroll bars, which resizes its viewport and brings the spread
    // back here.
    spreading_ = true;
    TReminderColumnWidths widths = gridWidths();
    ::adjustAllColumnWidthsWithEvenSpace(widths, stgReminder->viewport()->width(), stgReminder->gridLineWidth(),
        columnNeeds(), draggedColumn);
    setGridWidths(widths);
    spreading_ = false;
}

void TAppointmentGrid::clearReminderSelection()
{
    // Row -1 means no row selected; the delete picture goes inactive with it.
    stgReminder->setRow(-1);
    showDeleteImage(false);
}

void TAppointmentGrid::applyReminderConfigColumns()
{
    // Settings column i is grid column i + 1; a hidden column gets width -1.
    for (int i = 0; i < 5; ++i) {
        const TReminderConfigColumn& column = config.reminderConfigColumns[size_t(i)];
        mnuColumns[size_t(i)]->setChecked(column.reminderConfigColumnVisible);
        stgReminder->setColWidth(i + 1, column.reminderConfigColumnVisible ? column.reminderConfigColumnWidth : -1);
    }
    const std::array<bool, 5> checks = columnChecks();
    if (std::count(checks.begin(), checks.end(), true) == 0) {
        // Settings that hide every column would leave an empty grid with no way back in the menu.
        mnuColumns[2]->setChecked(true);
        // Subject is menu index 2 and grid column 3; it comes back at width 100.
        stgReminder->setColWidth(3, 100);
    }
    // Grid lines follow the settings too.
    stgReminder->setGridLines(config.reminderConfigColumnGrid);
}

void TAppointmentGrid::takeReminderConfigFromControls()
{
    for (int i = 0; i < 5; ++i) {
        TReminderConfigColumn& column = config.reminderConfigColumns[size_t(i)];
        column.reminderConfigColumnVisible = mnuColumns[size_t(i)]->isChecked();
        // A hidden column keeps its stored width, which applyReminderConfigColumns gives back when
        // it is shown again.
        if (column.reminderConfigColumnVisible)
            column.reminderConfigColumnWidth = stgReminder->colWidth(i + 1);
    }
    config.reminderConfigReminderVisible = reminderVisible();
    const QRect nb = notebook();
    // The position is stored only away from the first start's place, which keeps following the
    // notebook.
    if (nb.width() > 0 && nb.height() > 0 && !atFirstStartPlace())
        config.reminderConfigMainReminderPosition = reminderBoundsToRelative(getControlBounds(pnlReminder), nb);
}

void TAppointmentGrid::stgReminderClick()
{
    showDeleteImage(!listEmpty() && hasSelectedRow());
}

void TAppointmentGrid::changeSelectedRow()
{
    const int row = stgReminder->row();
    // Grid row r shows list index r - 1, as refreshReminder writes them.
    selectedReminderRow = row - 1;
    host.TerminBearbeitenEin(selectedReminderRow);
}

void TAppointmentGrid::stgReminderDblClick()
{
    // Nothing happens when host.testForReminderChange returns true.
    if (host.testForReminderChange())
        return;
    if (hasSelectedRow()) {
        // A selected row with no subject opens a new appointment; one with a subject opens it for
        // change.
        if (stgReminder->cell(3, stgReminder->row()).isEmpty())
            host.TerminEingebenEin();
        else
            changeSelectedRow();
        return;
    }
    // No selection: the grid is read again, the columns set to their texts and then spread over
    // the room.
    refreshReminder();
    adjustAllColumnWidths();
    adjustAllColumnWidthsWithEvenSpace();
}

bool TAppointmentGrid::focusOnAppointmentRow(const QWidget* focus) const
{
    // True only with focus on the grid or inside it, a selected row and a non-empty subject in it.
    return focus && (focus == stgReminder || stgReminder->isAncestorOf(focus)) && hasSelectedRow()
        && !stgReminder->cell(3, stgReminder->row()).isEmpty();
}

void TAppointmentGrid::mnuColumnViewClick(int tag)
{
    std::array<bool, 5> checks = columnChecks();
    TReminderColumnWidths widths = gridWidths();
    // Widths and the settings flag change only when switchReminderColumn accepts; the checks are
    // written back in any case, which restores those reverted in the menu handler when it refuses.
    if (switchReminderColumn(checks, widths, tag)) {
        setGridWidths(widths);
        reminderConfigChanged = true;
    }
    for (size_t i = 0; i < 5; ++i)
        mnuColumns[i]->setChecked(checks[i]);
    // At the first start's place the panel's width follows the columns shown; elsewhere only the
    // widths spread.
    if (atFirstStartPlace())
        layoutReminderPanel();
    else
        adjustAllColumnWidthsWithEvenSpace();
}

void TAppointmentGrid::stgReminderDrawCell(QPainter& painter, int col, int row, const QRect& rect, bool selected)
{
    try {
        const QRect fillRect = rect.adjusted(-4, 0, 0, 0);
        // Header cells: filled with the painter's brush and drawn centred in the header font.
        if (row < stgReminder->fixedRows()) {
            painter.fillRect(fillRect, painter.brush());
            painter.setFont(headerFont());
            drawCellText(painter, rect, stgReminder->cell(col, row), true);
            return;
        }
        const QString dateText = stgReminder->cell(1, row);
        const QString priority = stgReminder->cell(5, row);
        // The row's colours and boldness come from its date and priority texts, the column and
        // whether it is selected.
        const TReminderCellStyle style = reminderCellStyle(dateText, priority, col, selected);
        painter.fillRect(fillRect, style.background.isValid() ? QBrush(style.background) : painter.brush());
        if (style.font.isValid())
            painter.setPen(style.font);
        if (style.bold)
            painter.setFont(rowFont(row));
        if (col == 0) {
            int left = rect.left() - 4;
            // Column 0 holds a number (a non-number reads as 0); its icons are drawn from 4 pixels
            // left of the cell, each REMINDER_ICON_STEP further right.
            for (TReminderIcon icon : reminderIconPictures(stgReminder->cell(0, row).toInt())) {
                painter.drawPixmap(left, rect.top(), iconPicture(icon));
                left += REMINDER_ICON_STEP;
            }
        } else if (col == 5) {
            const QPixmap bar = priorityPicture(priorityBarFor(priority));
            if (!bar.isNull())
                painter.drawPixmap(priorityBarLeft(rect, bar.width()), rect.top() + (rect.height() - bar.height()) / 2,
                    bar);
        } else if (col == 1) {
            drawCellText(painter, rect, dateText, false, DATE_INDENT);
        } else {
            drawCellText(painter, rect, stgReminder->cell(col, row), true);
        }
    } catch (const std::exception& e) {
        // A box opened inside the paint would repaint the grid under it and fail again: report after it.
        if (!drawFailurePending) {
            drawFailurePending = true;
            const QString message = QString::fromLocal8Bit(e.what());
            QTimer::singleShot(0, this, [this, message] {
                drawFailurePending = false;
                host.showFailure(QStringLiteral("stgReminderDrawCell"), message);
            });
        }
    }
}

void TAppointmentGrid::pictureMouseDown(QWidget* picture, QPoint localPos, QPoint globalPos, Qt::MouseButton button,
    Qt::KeyboardModifiers modifiers)
{
    // Only the left button, alone or with Ctrl, starts a drag.
    if (button != Qt::LeftButton || (modifiers & ~Qt::ControlModifier) != Qt::NoModifier)
        return;
    const int zone
        = remapReminderZone(hitTestFrameZone(picture->size(), localPos), picture == imgBackgroundReminderHeader);
    // Zone 0 is no drag place, so the press does nothing.
    if (zone == 0)
        return;
    dragState = zone;
    dragStartPoint = globalPos;
    // The start bounds let pictureMouseUp tell whether anything moved.
    dragStartBounds = pnlReminder->geometry();
    // The grab keeps moves and the release coming to this picture after the pointer leaves it.
    picture->grabMouse();
}

void TAppointmentGrid::pictureMouseMove(QWidget* picture, QPoint localPos, QPoint globalPos)
{
    // Without a drag the cursor only shows what a press here would do.
    if (dragState == 0) {
        const int zone
            = remapReminderZone(hitTestFrameZone(picture->size(), localPos), picture == imgBackgroundReminderHeader);
        picture->setCursor(zoneCursor(zone));
        return;
    }
    const QPoint delta = globalPos - dragStartPoint;
    // The start point moves on at each step, so each delta is the step's own: from (100,100) to
    // (103,98) gives (3,-2).
    dragStartPoint = globalPos;
    const TBounds moved
        = dragReminderBounds(getControlBounds(pnlReminder), dragState, delta.x(), delta.y(), notebook());
    pnlReminder->setGeometry(boundsToRect(moved));
    arrangeReminderPanelContents();
}

void TAppointmentGrid::pictureMouseUp()
{
    if (dragState == 0)
        return;
    dragState = 0;
    // Releases the grab taken in pictureMouseDown.
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    const QRect nb = notebook();
    if (nb.width() > 0 && nb.height() > 0)
        pnlReminder->setGeometry(boundsToRect(clampReminderBounds(getControlBounds(pnlReminder), nb)));
    arrangeReminderPanelContents();
    host.bringCalendarToFront();
    // A press that moved nothing leaves the first start's place to follow the notebook and the row.
    if (!(atFirstStartPlace() && pnlReminder->geometry() == dragStartBounds))
        PutReminderPositionToCoordinates();
}

bool TAppointmentGrid::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    if (widget == stgReminder || widget == stgReminder->viewport()) {
        // The grid reports font changes and the viewport resizes; any other event on them passes
        // on.
        if (event->type() == (widget == stgReminder ? QEvent::FontChange : QEvent::Resize)) {
            // At the first start's place a new font changes the row width, so the panel is laid
            // out again; otherwise the widths spread.
            if (event->type() == QEvent::FontChange && atFirstStartPlace() && reminderVisible())
                layoutReminderPanel(); // a row at the new font
            else
                adjustAllColumnWidthsWithEvenSpace();
        }
        return false;
    }
    const bool dragPicture = widget == imgBackgroundReminderHeader || widget == imgBackgroundReminder;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (dragPicture) {
            pictureMouseDown(widget, e->position().toPoint(), e->globalPosition().toPoint(), e->button(),
                e->modifiers());
            // Presses, moves and releases on the two backgrounds are used up here so nothing else
            // sees the drag.
            return true;
        }
        // A left press on the calendar picture shows its pressed twin until the release.
        if (widget == JvImageOpenCalendar && e->button() == Qt::LeftButton)
            JvImageOpenCalendarDown->show();
        return false;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (dragPicture)
            pictureMouseMove(widget, e->position().toPoint(), e->globalPosition().toPoint());
        return dragPicture;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (dragPicture) {
            pictureMouseUp();
            return true;
        }
        // A release off the picture or with another button is no click; the pressed twin returns
        // to the calendar's state.
        if (e->button() != Qt::LeftButton || !widget->rect().contains(e->position().toPoint())) {
            JvImageOpenCalendarDown->setVisible(calendarImagePressed_);
            return false;
        }
        if (widget == JvImageNewDate) {
            host.TerminEingebenEin();
        } else if (widget == JvImageDeleteDate) {
            host.xpbDeleteDateClick();
        } else if (widget == JvImageOpenCalendar || widget == JvImageOpenCalendarDown) {
            // The press showed the pressed twin; the calendar's own state decides it from here.
            JvImageOpenCalendarDown->setVisible(calendarImagePressed_);
            host.tbnCalendarclick();
        } else if (widget == JvImageCloseReminder) {
            ReminderAus();
            reminderConfigChanged = true;
        }
        // A left release on any filtered picture is consumed, also on pictures that trigger
        // nothing here.
        return true;
    }
    default: return false;
    }
}
