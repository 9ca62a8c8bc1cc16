// The main window's keys, in the order they are tried. The first group acts only while the program is
// neither starting nor editing a freeform page, the second only once it has started, the last always.
// Most rows are final: a key that belongs to the window never reaches the field, even while its command
// cannot act, so that an Alt or Ctrl combination never types its letter.
#include "mainwindow/CVMainSRC.h"

#include "categories/CategoryClipboard.h"
#include "categories/TextFieldKeys.h"
#include "mainwindow/CommandRegistry.h"
#include "pages/PagesAndTabs.h"

#include <QLineEdit>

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
        b.final = true;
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
    Row& fallThrough() // a disabled command leaves the key to the next row
    {
        b.final = false;
        return *this;
    }
};

// Commands of areas that other work adds; their keys stay silent (but swallowed) until then.
const TCommand kPendingCommands[] = {
    {QStringLiteral("imgMaximizeIconClick"), QStringLiteral("Ma&ximize")},
    {QStringLiteral("CopyPage"), QStringLiteral("Copy")},
    {QStringLiteral("PasteCategory"), QStringLiteral("Paste")},
    {QStringLiteral("PastePage"), QStringLiteral("Paste")},
    {QStringLiteral("tbnPasteTextOnlyClick"), QString(), QString(), QStringLiteral("Paste as text only [CTRL + SHIFT + V]")},
    {QStringLiteral("mnuFindClick"), QStringLiteral("&Find")},
    {QStringLiteral("StartSearchClick"), QStringLiteral("Find &Next")},
    {QStringLiteral("JvImageQuitSearchClick")},
};

} // namespace

void TForm1::addKeyRules()
{
    for (const TCommand& pending : kPendingCommands)
        commands_->addPending(pending);

    auto freeform = [this] { return state_->freeformModeOn(); };
    auto notFreeform = [this] { return !state_->freeformModeOn(); };
    auto renaming = [this] { return !pages_->edtRename->isHidden(); };
    auto leaveModes = [this] { leaveSpecialModes(); };
    constexpr TKeyGroup A = TKeyGroup::NotStartingNoFreeform;
    constexpr TKeyGroup B = TKeyGroup::NotStarting;
    constexpr TKeyGroup C = TKeyGroup::Always;
    std::vector<Row> rows;

    // Ctrl or Alt with 1..3: the column, or its first category when it is shown.
    for (int n = 1; n <= 3; ++n) {
        const auto digit = Qt::Key(Qt::Key_0 + n);
        const QByteArray name = "selectColumn" + QByteArray::number(n);
        rows.push_back(Row(kCtrl, digit, name.constData(), A).also(kShift));
        rows.push_back(Row(kAlt, digit, name.constData(), A).also(kShift));
    }
    for (Qt::KeyboardModifiers mod : {kCtrl, kAlt}) {
        const Qt::KeyboardModifiers other = (mod == kCtrl ? kAlt : kCtrl) | kShift;
        rows.push_back(Row(mod, Qt::Key_F2, "imgMenuZuClick", A).also(other).when([this] { return state_->toolBarsVisible(); }));
        rows.push_back(Row(mod, Qt::Key_F2, "imgMenuAufClick", A).also(other));
    }
    rows.push_back(Row(kNone, Qt::Key_F6, "mnuShowPrintPreviewClick", A).anyModifiers());
    rows.push_back(Row(kCtrl, Qt::Key_P, "mnuShowPrintPreviewClick", A).also(kAlt | kShift));
    rows.push_back(Row(kNone, Qt::Key_F9, "mnuBackupClick", A).anyModifiers());
    rows.push_back(Row(kNone, Qt::Key_F10, "tbnConfigsClick", A).anyModifiers());

    // Arrows: move the category, walk the categories, move the page, show the neighbouring page.
    rows.push_back(Row(kCtrl | kAlt, Qt::Key_Up, "keyMoveCategoryUp", A).also(kShift));
    rows.push_back(Row(kCtrl | kAlt, Qt::Key_Down, "keyMoveCategoryDown", A).also(kShift));
    for (Qt::KeyboardModifiers mod : {kCtrl, kAlt}) {
        rows.push_back(Row(mod, Qt::Key_Up, "selectPreviousCategory", A));
        rows.push_back(Row(mod, Qt::Key_Down, "selectNextCategory", A));
    }
    rows.push_back(Row(kCtrl | kAlt, Qt::Key_Left, "mnuMovePageLeftClick", A).also(kShift));
    rows.push_back(Row(kCtrl | kAlt, Qt::Key_Right, "mnuMovePageRightClick", A).also(kShift));
    rows.push_back(Row(kAlt, Qt::Key_Left, "showPreviousPage", A).passOn());
    rows.push_back(Row(kAlt, Qt::Key_Right, "showNextPage", A).passOn());

    for (Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter})
        rows.push_back(Row(kAlt, enter, "imgMaximizeIconClick", A).also(kCtrl | kShift).before(leaveModes));
    rows.push_back(Row(kCtrl, Qt::Key_W, "mnuDeletePageClick", A).also(kAlt | kShift));
    rows.push_back(Row(kAlt, Qt::Key_W, "mnuDeletePageClick", A).also(kShift));
    rows.push_back(Row(kAlt, Qt::Key_E, "mnuInsertPageClick", A).also(kShift));

    rows.push_back(Row(kCtrl, Qt::Key_S, "SaveCategory", B).also(kAlt | kShift));
    rows.push_back(Row(kAlt, Qt::Key_S, "SaveCategory", B).also(kShift));
    rows.push_back(Row(kNone, Qt::Key_F5, "mnuFreeformModeStartClick", B).anyModifiers());
    rows.push_back(Row(kNone, Qt::Key_F7, "tbnCalendarclick", B).anyModifiers());
    rows.push_back(Row(kNone, Qt::Key_F8, "tbnReminderOnClick", B).also(kShift));
    rows.push_back(Row(kCtrl, Qt::Key_I, "", B).also(kAlt | kShift)); // no italic from this key
    rows.push_back(Row(kCtrl | kShift, Qt::Key_C, "CopyPage", B).also(kAlt).before(leaveModes));
    // Ctrl+V pastes a category or a page from the clipboard; plain text goes on to the field.
    rows.push_back(Row(kCtrl, Qt::Key_V, "PasteCategory", B).also(kAlt | kShift).before(leaveModes).when([] {
        return TCategoryClipboard::isCorvellumCategoryInClipboard();
    }));
    rows.push_back(Row(kCtrl, Qt::Key_V, "PastePage", B).also(kAlt | kShift).before(leaveModes).when([] {
        return TCategoryClipboard::isCorvellumPageInClipboard();
    }));
    rows.push_back(Row(kCtrl | kShift, Qt::Key_V, "tbnPasteTextOnlyClick", B).also(kAlt));
    rows.push_back(Row(kCtrl, Qt::Key_T, "mnuStayOnTopClick", B).also(kAlt | kShift));
    rows.push_back(Row(kAlt, Qt::Key_T, "mnuStayOnTopClick", B).also(kShift));

    rows.push_back(Row(kNone, Qt::Key_F1, "mnuOnlineHelpClick", C).anyModifiers());
    // F2 renames the page or category last chosen.
    rows.push_back(Row(kNone, Qt::Key_F2, "mnuRenamePageClick", C).also(kShift).when([this, renaming] {
        return !renaming() && pages_->lastSelectionWasPage;
    }));
    rows.push_back(Row(kNone, Qt::Key_F2, "renameCategory", C).also(kShift).when([renaming] { return !renaming(); }));
    // The freeform editor's tools.
    for (Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter})
        rows.push_back(Row(kNone, enter, "xpbFreeformOkayClick", C).when(freeform));
    for (Qt::Key erase : {Qt::Key_Delete, Qt::Key_Backspace})
        rows.push_back(Row(kNone, erase, "imgFreeformDeleteFieldClick", C).when(freeform));
    rows.push_back(Row(kNone, Qt::Key_Insert, "imgFreeformInsertFieldClick", C).when(freeform));
    rows.push_back(Row(kNone, Qt::Key_Home, "imgFreeformToggleDescriptionClick", C).when(freeform));
    rows.push_back(Row(kNone, Qt::Key_End, "imgFreeformSplitFieldClick", C).when(freeform));
    // Searching: F3 and Alt+F continue a search for the box's text, else (like F4) go to the box;
    // Alt+F4 and Ctrl+F4 leave.
    rows.push_back(Row(kNone, Qt::Key_F3, "StartSearchClick", C).anyModifiers().when(notFreeform).fallThrough());
    rows.push_back(Row(kAlt, Qt::Key_F, "StartSearchClick", C).also(kCtrl | kShift).when(notFreeform).fallThrough());
    rows.push_back(Row(kAlt, Qt::Key_F4, "imgExitIconClick", C).when(notFreeform));
    rows.push_back(Row(kCtrl, Qt::Key_F4, "imgExitIconClick", C).also(kAlt | kShift).when(notFreeform));
    rows.push_back(Row(kNone, Qt::Key_F3, "mnuFindClick", C).anyModifiers().when(notFreeform));
    rows.push_back(Row(kAlt, Qt::Key_F, "mnuFindClick", C).also(kCtrl | kShift).when(notFreeform));
    rows.push_back(Row(kNone, Qt::Key_F4, "mnuFindClick", C).anyModifiers().when(notFreeform));
    rows.push_back(Row(kNone, Qt::Key_F12, "imgMinimizeIconClick", C).anyModifiers());
    // Esc ends the first of: a rename (keeping the old name), a search, freeform editing; else it leaves
    // or minimizes as the user chose.
    rows.push_back(Row(kNone, Qt::Key_Escape, "cancelRename", C).anyModifiers().when(renaming));
    rows.push_back(Row(kNone, Qt::Key_Escape, "JvImageQuitSearchClick", C).anyModifiers().when([this] {
        return state_->searchRunning();
    }));
    rows.push_back(Row(kNone, Qt::Key_Escape, "xpbFreeformCancelClick", C).anyModifiers().when(freeform));
    rows.push_back(Row(kNone, Qt::Key_Escape, "imgExitIconClick", C).anyModifiers().when([this] {
        return userData.userClosingWithESC;
    }));
    rows.push_back(Row(kNone, Qt::Key_Escape, "imgMinimizeIconClick", C).anyModifiers());

    for (Row& row : rows)
        keys_.add({std::move(row.b)});
}
