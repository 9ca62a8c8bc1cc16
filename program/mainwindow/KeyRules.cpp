// The main window's keys, in the order they are tried. The first group acts only while the program is
// neither starting nor editing a freeform page, the second only once it has started, the last always.
// Most rows are final: a key that belongs to the window never reaches the field, even while its command
// cannot act, so that an Alt or Ctrl combination never types its letter. The page elements keep only
// their own editing keys (categories/TextFieldKeys.cpp).
#include "mainwindow/CVMainSRC.h"

#include "appointments/AppointmentGridPanel.h"
#include "appointments/AppointmentsController.h"
#include "categories/CategoryClipboard.h"
#include "mainwindow/CommandRegistry.h"
#include "pages/PagesAndTabs.h"

#include <stdexcept>

namespace {

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kAlt = Qt::AltModifier;

// One row of the table, built up by name.
struct Row {
    TKeyBinding b;
    Row(Qt::KeyboardModifiers mods, Qt::Key key, const char* command, TKeyGroup group)
    {
        b.key = QKeyCombination(mods, key);
        b.command = QString::fromLatin1(command);
        b.group = group;
    }
    Row& also(Qt::KeyboardModifiers optional) // these may be held too
    {
        b.optional = optional;
        return *this;
    }
    Row& anyModifiers()
    {
        b.anyModifiers = true;
        return *this;
    }
    Row& passOn()
    {
        b.passOn = true;
        return *this;
    }
    Row& when(std::function<bool()> condition)
    {
        b.when = std::move(condition);
        return *this;
    }
    Row& before(std::function<void()> step)
    {
        b.before = std::move(step);
        return *this;
    }
    Row& final() // a disabled command still ends the key here, consumed
    {
        b.final = true;
        return *this;
    }
};

} // namespace

void TForm1::addKeyRules()
{
    auto freeform = [this] { return state_->freeformModeOn(); };
    auto notFreeform = [this] { return !state_->freeformModeOn(); };
    auto renaming = [this] { return !pages_->edtRename->isHidden(); };
    auto leaveModes = [this] { leaveSpecialModes(); };
    // The focus is in a title line, a description line or a text field of the pages.
    auto inElement = [this] {
        const QWidget* focus = focusWidget();
        return focus && pages_->elements().findElement(focus->objectName()) == focus;
    };
    auto onAppointment
        = [this] { return appointmentsArea_ && appointmentsArea_->grid->focusOnAppointmentRow(focusWidget()); };
    auto inCalendar = [this] {
        const QWidget* focus = focusWidget();
        return focus && appointmentsArea_ && appointmentsArea_->calendar->isAncestorOf(focus);
    };
    constexpr TKeyGroup A = TKeyGroup::NotStartingNoFreeform;
    constexpr TKeyGroup B = TKeyGroup::NotStarting;
    constexpr TKeyGroup C = TKeyGroup::Always;
    std::vector<Row> rows;

    // Ctrl or Alt with 1..3: the column, or its first category when it is shown.
    for (int n = 1; n <= 3; ++n) {
        const auto digit = Qt::Key(Qt::Key_0 + n);
        const QByteArray name = "selectColumn" + QByteArray::number(n);
        rows.push_back(Row(kCtrl, digit, name.constData(), A).final().also(kShift));
        rows.push_back(Row(kAlt, digit, name.constData(), A).final().also(kShift));
    }
    for (Qt::KeyboardModifiers mod : {kCtrl, kAlt}) {
        const Qt::KeyboardModifiers other = (mod == kCtrl ? kAlt : kCtrl) | kShift;
        rows.push_back(Row(mod, Qt::Key_F2, "imgMenuZuClick", A).final().also(other).when([this] {
            return state_->toolBarsVisible();
        }));
        rows.push_back(Row(mod, Qt::Key_F2, "imgMenuAufClick", A).final().also(other));
    }
    rows.push_back(Row(kNone, Qt::Key_F6, "mnuShowPrintPreviewClick", A).final().anyModifiers());
    rows.push_back(Row(kCtrl, Qt::Key_P, "mnuShowPrintPreviewClick", A).final().also(kAlt | kShift));
    rows.push_back(Row(kNone, Qt::Key_F9, "mnuBackupClick", A).final().anyModifiers());
    rows.push_back(Row(kNone, Qt::Key_F10, "tbnConfigsClick", A).final().anyModifiers());

    // Arrows: move the category, walk the categories, move the page, show the neighbouring page.
    rows.push_back(Row(kCtrl | kAlt, Qt::Key_Up, "keyMoveCategoryUp", A).final().also(kShift));
    rows.push_back(Row(kCtrl | kAlt, Qt::Key_Down, "keyMoveCategoryDown", A).final().also(kShift));
    for (Qt::KeyboardModifiers mod : {kCtrl, kAlt}) {
        rows.push_back(Row(mod, Qt::Key_Up, "selectPreviousCategory", A).final());
        rows.push_back(Row(mod, Qt::Key_Down, "selectNextCategory", A).final());
    }
    rows.push_back(Row(kCtrl | kAlt, Qt::Key_Left, "mnuMovePageLeftClick", A).final().also(kShift));
    rows.push_back(Row(kCtrl | kAlt, Qt::Key_Right, "mnuMovePageRightClick", A).final().also(kShift));
    rows.push_back(Row(kAlt, Qt::Key_Left, "showPreviousPage", A).final().passOn());
    rows.push_back(Row(kAlt, Qt::Key_Right, "showNextPage", A).final().passOn());

    for (Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter})
        rows.push_back(Row(kAlt, enter, "imgMaximizeIconClick", A).final().also(kCtrl | kShift).before(leaveModes));
    rows.push_back(Row(kCtrl, Qt::Key_W, "mnuDeletePageClick", A).final().also(kAlt | kShift));
    rows.push_back(Row(kAlt, Qt::Key_W, "mnuDeletePageClick", A).final().also(kShift));
    rows.push_back(Row(kAlt, Qt::Key_E, "mnuInsertPageClick", A).final().also(kShift));

    rows.push_back(Row(kCtrl, Qt::Key_S, "SaveCategory", B).final().also(kAlt | kShift));
    rows.push_back(Row(kAlt, Qt::Key_S, "SaveCategory", B).final().also(kShift));
    rows.push_back(Row(kNone, Qt::Key_F5, "mnuFreeformModeStartClick", B).final().anyModifiers());
    rows.push_back(Row(kNone, Qt::Key_F7, "tbnCalendarclick", B).final().anyModifiers());
    rows.push_back(Row(kNone, Qt::Key_F8, "tbnReminderOnClick", B).final().also(kShift));
    // The command itself ends the editing modes before it copies the page.
    rows.push_back(Row(kCtrl | kShift, Qt::Key_C, "CopyPage", B).final().also(kAlt));
    // Ctrl+V pastes a category or a page from the clipboard; plain text goes on to the field. The
    // clipboard is asked only when the key is pressed: it belongs to another program, which may be slow
    // to answer, and no menu or button shows this command.
    const auto categoryOrPageOnClipboard = [] { return TCategoryClipboard::isCorvellumCategoryOrPageInClipboard(); };
    rows.push_back(Row(kCtrl, Qt::Key_V, "PasteCategoryOrPage", B).when(categoryOrPageOnClipboard));
    rows.push_back(Row(kCtrl | kShift, Qt::Key_V, "tbnPasteTextOnlyClick", B).final());
    // With Alt as well, a category or a page on the clipboard is not pasted, and not as text either.
    rows.push_back(Row(kCtrl | kAlt, Qt::Key_V, "", B).also(kShift).when(categoryOrPageOnClipboard));
    rows.push_back(Row(kCtrl | kAlt | kShift, Qt::Key_V, "tbnPasteTextOnlyClick", B).final());
    rows.push_back(Row(kCtrl, Qt::Key_T, "mnuStayOnTopClick", B).final().also(kAlt | kShift));
    rows.push_back(Row(kAlt, Qt::Key_T, "mnuStayOnTopClick", B).final().also(kShift));

    rows.push_back(Row(kNone, Qt::Key_F1, "mnuOnlineHelpClick", C).final().anyModifiers());
    // Ctrl+I makes nothing italic (Alt+I and Ctrl+K do, in a text field).
    rows.push_back(Row(kCtrl, Qt::Key_I, "", C).final().also(kAlt | kShift));
    // Ctrl+Space and Alt+Space: the element's field fills the page, or the page comes back.
    rows.push_back(Row(kCtrl, Qt::Key_Space, "MaximizeFieldToFullScreen", C).final().also(kAlt | kShift));
    rows.push_back(Row(kAlt, Qt::Key_Space, "MaximizeFieldToFullScreen", C).final());
    // Alt+D: the calendar's date into the element, or from the calendar into the field used last. Like any
    // other key in an element, it ends a shown search hit.
    rows.push_back(Row(kAlt, Qt::Key_D, "tbnInsertDateClick", C).final().when(inElement).before([this] {
        if (state_->searchState() == TSearchState::Found)
            state_->setSearchState(TSearchState::Idle);
    }));
    rows.push_back(Row(kAlt, Qt::Key_D, "cldCalendarDblClick", C).final().when(inCalendar));
    // F2 renames the page or category last chosen.
    rows.push_back(Row(kNone, Qt::Key_F2, "mnuRenamePageClick", C).final().also(kShift).when([this, renaming] {
        return !renaming() && pages_->lastSelectionWasPage;
    }));
    rows.push_back(
        Row(kNone, Qt::Key_F2, "renameCategory", C).final().also(kShift).when([renaming] { return !renaming(); }));
    // The freeform editor's tools.
    for (Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter})
        rows.push_back(Row(kNone, enter, "xpbFreeformOkayClick", C).final().when(freeform));
    for (Qt::Key erase : {Qt::Key_Delete, Qt::Key_Backspace})
        rows.push_back(Row(kNone, erase, "imgFreeformDeleteFieldClick", C).final().when(freeform));
    rows.push_back(Row(kNone, Qt::Key_Insert, "imgFreeformInsertFieldClick", C).final().when(freeform));
    rows.push_back(Row(kNone, Qt::Key_Home, "imgFreeformToggleDescriptionClick", C).final().when(freeform));
    rows.push_back(Row(kNone, Qt::Key_End, "imgFreeformSplitFieldClick", C).final().when(freeform));
    // The appointment grid's row: Enter changes the appointment, Del asks and deletes it.
    for (Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter})
        rows.push_back(Row(kNone, enter, "TerminBearbeitenEin", C).final().when(onAppointment));
    rows.push_back(Row(kNone, Qt::Key_Delete, "xpbDeleteDateClick", C).final().when(onAppointment));
    // Enter in an element while a hit is shown continues the search.
    for (Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter})
        rows.push_back(Row(kNone, enter, "StartSearchClick", C).final().also(kCtrl | kAlt).when([this, inElement] {
            return state_->searchState() == TSearchState::Found && !state_->freeformModeOn() && inElement();
        }));
    // Searching: F3 and Alt+F continue a search for the box's text, else (like F4) go to the box;
    // Alt+F4 and Ctrl+F4 leave.
    rows.push_back(Row(kNone, Qt::Key_F3, "StartSearchClick", C).anyModifiers().when(notFreeform));
    rows.push_back(Row(kAlt, Qt::Key_F, "StartSearchClick", C).also(kCtrl | kShift).when(notFreeform));
    rows.push_back(Row(kAlt, Qt::Key_F4, "imgExitIconClick", C).final().when(notFreeform));
    rows.push_back(Row(kCtrl, Qt::Key_F4, "imgExitIconClick", C).final().also(kAlt | kShift).when(notFreeform));
    rows.push_back(Row(kNone, Qt::Key_F3, "mnuFindClick", C).final().anyModifiers().when(notFreeform));
    rows.push_back(Row(kAlt, Qt::Key_F, "mnuFindClick", C).final().also(kCtrl | kShift).when(notFreeform));
    rows.push_back(Row(kNone, Qt::Key_F4, "mnuFindClick", C).final().anyModifiers().when(notFreeform));
    rows.push_back(Row(kNone, Qt::Key_F12, "imgMinimizeIconClick", C).final().anyModifiers());
    // Esc ends the first of: a rename (keeping the old name), a search, freeform editing; else it leaves
    // or minimizes as the user chose.
    rows.push_back(Row(kNone, Qt::Key_Escape, "cancelRename", C).final().anyModifiers().when(renaming));
    rows.push_back(Row(kNone, Qt::Key_Escape, "JvImageQuitSearchClick", C).final().anyModifiers().when([this] {
        return state_->searchRunning();
    }));
    rows.push_back(Row(kNone, Qt::Key_Escape, "xpbFreeformCancelClick", C).final().anyModifiers().when(freeform));
    rows.push_back(Row(kNone, Qt::Key_Escape, "imgExitIconClick", C).final().anyModifiers().when([this] {
        return userData.userClosingWithESC;
    }));
    rows.push_back(Row(kNone, Qt::Key_Escape, "imgMinimizeIconClick", C).final().anyModifiers());

    // A key naming no command would do nothing: a programming error, found at every start.
    for (Row& row : rows) {
        if (!row.b.command.isEmpty() && !commands_->action(row.b.command))
            throw std::logic_error("key row names no command: " + row.b.command.toStdString());
        keys_.add({std::move(row.b)});
    }
}
