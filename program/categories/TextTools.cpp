/*
 * Routes the text commands of the tool bar, the element menu and the font colour button to the
 * text field or edit line they act on. Targets come either from the shared window state, which the
 * element model's enter signals keep current, or from the element the menu opened for; the on...
 * helpers pass a command on only when such a target exists. Text changes are gated by lock() on
 * the category store, tried before the change or handed to a helper as a callback. The copy-format
 * brush is armed by its button, spent by the next mouse release in a text field, and dropped by a
 * right press on the button. updateStates recomputes menu visibility, enablement and the date
 * caption whenever the command registry refreshes its states.
 */
#include "categories/TextTools.h"

#include "appointments/CalendarPanel.h"
#include "categories/CategoryStore.h"
#include "categories/ElementColors.h"
#include "categories/FontColorButton.h"
#include "categories/LaunchRules.h"
#include "categories/TextCaret.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MainWindowState.h"
#include "pages/PagesAndTabs.h"
#include "platform/FileChoosers.h"
#include "shared/LoadSaveUser.h"
#include "shared/ZoomHelper.h"
#include "shell/CategoryBar.h"
#include "shell/MessageRoutines.h"
#include "shell/StayOnTop.h"
#include "shell/Trace.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>

TTextTools::TTextTools(QMainWindow& window, TCommandRegistry& commands, TMainWindowState& state, TCategoryStore& store,
    TPagesAndTabs& pages, TCategoryBar& categoryBar, TCalendarPanel& calendar, const TUser& userData,
    const TWindowLayout& layout, const QString& dataPath)
    : QObject(&window)
    , window_(window)
    , commands_(commands)
    , state_(state)
    , store_(store)
    , pages_(pages)
    , categoryBar_(categoryBar)
    , calendar_(calendar)
    , userData_(userData)
    , layout_(layout)
    , dataPath_(dataPath)
    , fontColorButton_(new TFontColorButton(window.centralWidget()))
{
    // Commands are registered before signals are connected, so the brush command already exists
    // when a field's mouse release reaches rtfOnMouseUp and sets its checked state.
    registerCommands();
    registerInsertionCommands();
    wire();
}

// Every path that changes text either calls this first and stops on false, or hands it to a helper
// as a callback.
bool TTextTools::lock() const
{
    return store_.lockActualCategory();
}

// Null when the state's active field is not a text field control, since qobject_cast yields null
// for any other type or for null.
TTextFieldControl* TTextTools::activeTextField() const
{
    return qobject_cast<TTextFieldControl*>(state_.activeTextField());
}

QLineEdit* TTextTools::activeEditLine() const
{
    return qobject_cast<QLineEdit*>(state_.activeEditLine());
}

void TTextTools::rtfOnEnter(QWidget* field)
{
    // Connected to the element model's fieldEnter, so the active field follows the user; tool bar
    // commands read it back through activeTextField.
    state_.setActiveTextField(field);
}

void TTextTools::ctlOnEnter(QWidget* line)
{
    // The line counterpart of rtfOnEnter, fed by the model's lineEnter signal.
    state_.setActiveEditLine(line);
}

void TTextTools::clearActiveElements()
{
    state_.clearActiveElements();
}

TTextFieldControl* TTextTools::visibleActiveField() const
{
    TTextFieldControl* field = activeTextField();
    // A field that exists but is hidden gives null, so tool bar commands skip fields that are not
    // shown.
    return TElementModel::isElementVisible(field) ? field : nullptr;
}

QLineEdit* TTextTools::visibleActiveLine() const
{
    QLineEdit* line = activeEditLine();
    return TElementModel::isElementVisible(line) ? line : nullptr;
}

QWidget* TTextTools::popupElement() const
{
    return pages_.elements().popupElement();
}

TTextFieldControl* TTextTools::popupField() const
{
    QWidget* element = popupElement();
    // The menu's element only when the model counts it as a text field; a line or any other
    // element gives null.
    return TElementModel::isTextField(element) ? qobject_cast<TTextFieldControl*>(element) : nullptr;
}

void TTextTools::onToolField(void (*operation)(TTextFieldControl*))
{
    // The operation only ever gets a non-null field; with no visible field the command does
    // nothing.
    if (TTextFieldControl* field = visibleActiveField())
        operation(field);
}

void TTextTools::onPopupField(void (*operation)(TTextFieldControl*))
{
    if (TTextFieldControl* field = popupField())
        operation(field);
}

void TTextTools::onPopupElement(const std::function<void(TTextFieldControl*)>& onField,
    const std::function<void(QLineEdit*)>& onLine)
{
    // The field is tried first; an element that is neither a field nor a line runs neither
    // callback.
    if (TTextFieldControl* field = popupField())
        onField(field);
    else if (auto* line = qobject_cast<QLineEdit*>(popupElement()))
        onLine(line);
}

// ---- formatting ------------------------------------------------------------------------------

void TTextTools::applyFontColor(QWidget* element, uint32_t color)
{
    if (auto* field = qobject_cast<TTextFieldControl*>(element)) {
        // For a text field the lock goes in as a callback, so applyFontColorToSelection decides
        // when to take it.
        applyFontColorToSelection(field, color, [this] { return lock(); });
        return;
    }
    auto* line = qobject_cast<QLineEdit*>(element);
    // A line is changed only after the lock succeeds; a failed lock leaves it untouched.
    if (!line || !lock())
        return;
    // The caret is put back at the start of the selection, or at the caret when nothing is
    // selected (selectionStart is then -1), after the font value is set.
    const int start = line->selectionStart() >= 0 ? line->selectionStart() : line->cursorPosition();
    setElementFontValue(line, color);
    line->setCursorPosition(start);
}

void TTextTools::tbnCopyFormatClick()
{
    // Disarming first means a click with no visible field, or a capture that throws, leaves the
    // brush off; a second click recaptures rather than toggling off.
    formatBrushArmed_ = false;
    if (TTextFieldControl* field = visibleActiveField()) {
        try {
            formatBrush_ = captureFormat(field);
            formatBrushArmed_ = true;
        } catch (...) {
            formatBrushArmed_ = false;
        }
    }
    // The button's checked state always mirrors whether the brush is armed.
    commands_.setChecked(QStringLiteral("tbnCopyFormatClick"), formatBrushArmed_);
}

void TTextTools::tbnCopyFormatMouseDown(Qt::MouseButton button)
{
    // Reached through eventFilter on presses on the brush button: a right press cancels the brush,
    // any other press is left to the click.
    if (button != Qt::RightButton)
        return;
    formatBrushArmed_ = false;
    commands_.setChecked(QStringLiteral("tbnCopyFormatClick"), false);
}

void TTextTools::rtfOnMouseUp(QWidget* element)
{
    auto* field = qobject_cast<TTextFieldControl*>(element);
    // When the lock fails the brush stays armed for the next release.
    if (!formatBrushArmed_ || !field || !lock())
        return;
    // The click focused the field, so it is the tool bar's target too.
    TTextFieldControl* focused = activeTextField();
    applyFormat(formatBrush_, field, focused ? focused : field);
    // The brush is spent after one use and its button unchecked.
    formatBrushArmed_ = false;
    commands_.setChecked(QStringLiteral("tbnCopyFormatClick"), false);
}

void TTextTools::tbnInsertImageClick()
{
    TTextFieldControl* field = visibleActiveField();
    if (!field)
        return;
    const QString name = QStringLiteral("tbnInsertImageClick");
    // The command is disabled and stay-on-top suspended only while the modal chooser is open; both
    // are restored before the result is looked at, so the early return for a cancelled chooser
    // leaves nothing disabled.
    commands_.setEnabled(name, false);
    suspendStayOnTop();
    platform::ChooserRequest request;
    request.folder = false;
    request.title = QStringLiteral("Insert Picture");
    request.startFolder = dataPath_;
    request.parent = &window_;
    const QString path = platform::chooseFile(request);
    resumeStayOnTop();
    commands_.setEnabled(name, true);
    // An empty path means no file was chosen; no message is shown then.
    if (path.isEmpty())
        return;
    bool inserted = false;
    // A throw from the insertion counts as a failure and ends in the same message as a false
    // return.
    try {
        inserted = field->insertPictureFile(path);
    } catch (...) {
    }
    if (!inserted)
        showError(QStringLiteral("Cannot insert the image. It might be of a wrong format.\r\n"
                                 "Corvellum only accepts BMP, JPG and GIF pictures."));
}

// ---- commands --------------------------------------------------------------------------------

namespace {

// One table row: the command's name in the registry, its caption, its hint (empty for menu rows),
// and the free function run on the target field.
struct TFieldCommand {
    const char* name;
    const char* caption;
    const char* hint;
    void (*operation)(TTextFieldControl*);
};

// Each wrapper fixes the argument of a shared helper so it fits the plain function pointer of
// TFieldCommand, which cannot hold a capturing lambda.
void bold(TTextFieldControl* f)
{
    toggleStyle(f, platform::ATTR_BOLD);
}
void italic(TTextFieldControl* f)
{
    toggleStyle(f, platform::ATTR_ITALIC);
}
void underline(TTextFieldControl* f)
{
    toggleStyle(f, platform::ATTR_UNDERLINE);
}
void strikeOut(TTextFieldControl* f)
{
    toggleStyle(f, platform::ATTR_STRIKEOUT);
}
void bigger(TTextFieldControl* f)
{
    changeFontSize(f, +1);
}
void smaller(TTextFieldControl* f)
{
    changeFontSize(f, -1);
}
void left(TTextFieldControl* f)
{
    setAlignment(f, Qt::AlignLeft);
}
void centre(TTextFieldControl* f)
{
    setAlignment(f, Qt::AlignHCenter);
}
void indent(TTextFieldControl* f)
{
    changeIndent(f, false);
}
void unindent(TTextFieldControl* f)
{
    changeIndent(f, true);
}

// Tool bar buttons that change the active text field only.
const TFieldCommand kToolFieldCommands[] = {
    {"tbnBoldClick", "&Bold", "Bold [CTRL + B]", bold},
    {"tbnItalicClick", "&Italic", "Italic [ALT + I, CTRL + K]", italic},
    {"tbnUnderlinedClick", "&Underline", "Underline [CTRL + U]", underline},
    {"tbnStrikeoutClick", "&Strike out", "Strike out [CTRL + D]", strikeOut},
    {"tbnLeftIndentClick", "&Left", "Left justify text", left},
    {"tbnCenterClick", "&Center", "Center text", centre},
    {"tbnBulletsClick", "B&ullets", "Insert Bullets [CTRL + SHIFT + L]", toggleBullets},
    {"tbnIndentClick", "&Indent", "Indent [CTRL + TAB]", indent},
    {"tbnUnIndentClick", "U&nindent", "Unindent [CTRL + SHIFT + TAB]", unindent},
    {"tbnFontBiggerClick", "Font &bigger", "Increase font [CTRL + +]", bigger},
    {"tbnFontSmallerClick", "Font s&maller", "Decrease Font [CTRL + -]", smaller},
};

// The element menu's twins, on the field the menu opened for.
const TFieldCommand kPopupFieldCommands[] = {
    {"mnuBoldClick", "&Bold", "", bold},
    {"mnuItalicClick", "&Italic", "", italic},
    {"mnuUnderlineClick", "&Underline", "", underline},
    {"mnuStrikeoutClick", "&Strike", "", strikeOut},
    {"mnuFontbiggerClick", "Font &bigger", "", bigger},
    {"mnuFontSmallerClick", "Font s&maller", "", smaller},
    {"mnuLeftJustifiedClick", "&Left", "", left},
    {"mnuCenterClick", "&Center", "", centre},
    {"mnuIndentClick", "&Indent", "", indent},
    {"mnuUnIndentClick", "U&nindent", "", unindent},
    {"mnuBulletsClick", "B&ullets", "", toggleBullets},
};

TCommand row(const char* name, const char* caption, const char* hint = "")
{
    // Builds a registry entry from Latin-1 literals, leaving its third text empty.
    return {QString::fromLatin1(name), QString::fromLatin1(caption), QString(), QString::fromLatin1(hint)};
}

} // namespace

void TTextTools::registerCommands()
{
    // Tool bar rows act on the visible active field, menu rows on the field the menu opened for;
    // each lambda captures its row's function pointer by value.
    for (const TFieldCommand& c : kToolFieldCommands) {
        commands_.add(row(c.name, c.caption, c.hint));
        commands_.attach(QString::fromLatin1(c.name), this, [this, op = c.operation] { onToolField(op); });
    }
    for (const TFieldCommand& c : kPopupFieldCommands) {
        commands_.add(row(c.name, c.caption));
        commands_.attach(QString::fromLatin1(c.name), this, [this, op = c.operation] { onPopupField(op); });
    }
    for (const TFontColorRow& colour : kFontColors) {
        // A colour row named X becomes the command mnuColorXClick; updateStates rebuilds the same
        // names to show or hide them, so both formats must stay in step.
        const QString name = QStringLiteral("mnuColor%1Click").arg(QString::fromLatin1(colour.name));
        commands_.add(row(qPrintable(name), colour.caption));
        commands_.attach(name, this, [this, value = colour.color] { applyFontColor(popupElement(), value); });
    }

    // Commands that fall back to the title or description line when no text field is the target.
    commands_.add({row("tbnUndoClick", "&Undo", "Undo changes [CTRL +Z]"), row("tbnRedoClick", "&Redo", "Redo changes"),
        row("tbnCutClick", "Cu&t", "Cut selection [CTRL + X]"),
        row("tbnCopyClick", "&Copy", "Copy selection [CTRL + C]"),
        row("tbnPasteClick", "&Paste", "Paste from clipboard [CTRL + V]"), row("tbnDeleteClick", "&Delete"),
        row("tbnSelectAllClick", "Select &All", "Select all [CTRL + A]"),
        row("tbnNormalizeClick", "&Normal", "Restore standard font [CTRL + N]"),
        row("tbnCopyFormatClick", "Copy &Format", "Transfer Format from selected text to other text"),
        row("tbnSortClick", "S&ort", "Sort alphabetical"),
        row("tbnInsertImageClick", "Insert Pict&ure", "Inserts an image into the current field"),
        row("mnuRedoClick", "&Redo"), row("mnuDeleteTextClick", "&Delete"), row("mnuSortierenClick", "S&ort"),
        row("mnuFontStandardClick", "&Standard Font"), row("mnuLinkStartenClick", "&Open Link"),
        row("mnuOpenCategoryFolderHereClick", "&Open folder here")});
    commands_.attach(QStringLiteral("mnuOpenCategoryFolderHereClick"), this,
        [this] { mnuOpenCategoryFolderHereClick(); });
    // Checkable so the brush methods can show through setChecked whether the brush is armed.
    commands_.action(QStringLiteral("tbnCopyFormatClick"))->setCheckable(true);

    // Undo, Cut, Copy, Paste and Select all: the text field when there is one, else the line.
    auto either = [this](auto onField, auto onLine) {
        return [this, onField, onLine] {
            if (activeTextField()) {
                if (TTextFieldControl* field = visibleActiveField())
                    onField(field);
            } else if (QLineEdit* line = visibleActiveLine()) {
                onLine(line);
            }
        };
    };
    commands_.attach(QStringLiteral("tbnUndoClick"), this,
        either([](TTextFieldControl* f) { f->undo(); }, [](QLineEdit* l) { l->undo(); }));
    commands_.attach(QStringLiteral("tbnCutClick"), this,
        either([](TTextFieldControl* f) { f->cut(); }, [](QLineEdit* l) { l->cut(); }));
    commands_.attach(QStringLiteral("tbnCopyClick"), this,
        either([](TTextFieldControl* f) { f->copy(); }, [](QLineEdit* l) { l->copy(); }));
    commands_.attach(QStringLiteral("tbnPasteClick"), this,
        either([](TTextFieldControl* f) { f->paste(); }, [](QLineEdit* l) { l->paste(); }));
    commands_.attach(QStringLiteral("tbnSelectAllClick"), this,
        either([](TTextFieldControl* f) { f->selectAll(); }, [](QLineEdit* l) { l->selectAll(); }));
    // Redo and Delete: a visible text field first, else a visible line.
    auto fieldOrLine = [this](auto onField, auto onLine) {
        return [this, onField, onLine] {
            if (TTextFieldControl* field = visibleActiveField())
                onField(field);
            else if (QLineEdit* line = visibleActiveLine())
                onLine(line);
        };
    };
    commands_.attach(QStringLiteral("tbnRedoClick"), this,
        fieldOrLine([](TTextFieldControl* f) { f->redo(); }, [](QLineEdit* l) { l->redo(); }));
    commands_.attach(QStringLiteral("tbnDeleteClick"), this,
        fieldOrLine([](TTextFieldControl* f) { f->textCursor().removeSelectedText(); },
            [](QLineEdit* l) { l->del(); }));
    commands_.attach(QStringLiteral("tbnNormalizeClick"), this, [this] {
        // The lock is tried only when a visible field exists, as the condition stops at a null
        // field.
        if (TTextFieldControl* field = visibleActiveField(); field && lock())
            NormalizeText(field, userData_.userFontMain, layout_.textFieldFontSize);
    });
    commands_.attach(QStringLiteral("tbnCopyFormatClick"), this, [this] { tbnCopyFormatClick(); });
    commands_.attach(QStringLiteral("tbnSortClick"), this, [this] {
        // Sorting gets the lock as a callback instead of taking it first.
        if (TTextFieldControl* field = visibleActiveField())
            sortRichEdit(field, userData_.userFontMain, layout_.textFieldFontSize, [this] { return lock(); });
    });
    commands_.attach(QStringLiteral("tbnInsertImageClick"), this, [this] { tbnInsertImageClick(); });

    commands_.attach(QStringLiteral("mnuRedoClick"), this,
        [this] { onPopupElement([](TTextFieldControl* f) { f->redo(); }, [](QLineEdit* l) { l->redo(); }); });
    commands_.attach(QStringLiteral("mnuDeleteTextClick"), this, [this] {
        onPopupElement([](TTextFieldControl* f) { f->textCursor().removeSelectedText(); },
            [](QLineEdit* l) { l->del(); });
    });
    commands_.attach(QStringLiteral("mnuSortierenClick"), this, [this] {
        if (TTextFieldControl* field = popupField())
            sortRichEdit(field, userData_.userFontMain, layout_.textFieldFontSize, [this] { return lock(); });
    });
    commands_.attach(QStringLiteral("mnuFontStandardClick"), this, [this] {
        if (TTextFieldControl* field = popupField(); field && lock())
            NormalizeText(field, userData_.userFontMain, layout_.textFieldFontSize);
    });
    commands_.attach(QStringLiteral("mnuLinkStartenClick"), this, [this] {
        onPopupElement([this](TTextFieldControl* f) { ctlInFieldDblClick(f); },
            [this](QLineEdit* l) { ctlInDescriptionDblClick(l); });
    });
    // The registry calls updateStates whenever it refreshes command states.
    commands_.addStateRule([this] { updateStates(); });
}

bool TTextTools::eventFilter(QObject* watched, QEvent* event)
{
    // The filter is installed only on the brush button's widgets; it always passes the event on,
    // so the press still reaches the button.
    if (event->type() == QEvent::MouseButtonPress)
        tbnCopyFormatMouseDown(static_cast<QMouseEvent*>(event)->button());
    return QObject::eventFilter(watched, event);
}

void TTextTools::updateStates()
{
    // The tool bar's brush button may come after this controller; it is found by its command.
    for (QObject* shown : commands_.action(QStringLiteral("tbnCopyFormatClick"))->associatedObjects())
        if (qobject_cast<QAbstractButton*>(shown))
            shown->installEventFilter(this);

    QWidget* element = popupElement();
    TTextFieldControl* field = popupField();
    auto* line = qobject_cast<QLineEdit*>(element);
    // A selection counts in the menu's field, else in its line; with neither it is false.
    const bool hasSelection = field ? field->textCursor().hasSelection() : line && line->hasSelectedText();
    // Formatting, redo, sorting, pictures and playing serve text fields only.
    for (const TFieldCommand& c : kPopupFieldCommands)
        commands_.setVisible(QString::fromLatin1(c.name), field != nullptr);
    for (const TFontColorRow& colour : kFontColors)
        commands_.setVisible(QStringLiteral("mnuColor%1Click").arg(QString::fromLatin1(colour.name)), field != nullptr);
    // These items are hidden unless the menu's element is a text field, whatever their enabled
    // state.
    for (const char* name :
        {"mnuFontStandardClick", "mnuRedoClick", "mnuSortierenClick", "mnuInsertPictureClick", "mnuAllesSpielenClick"})
        commands_.setVisible(QString::fromLatin1(name), field != nullptr);
    // Redo needs a field with something to redo; delete and sort need a selection in the field or
    // the line.
    commands_.setEnabled(QStringLiteral("mnuRedoClick"), field && field->canRedo());
    commands_.setEnabled(QStringLiteral("mnuDeleteTextClick"), hasSelection);
    commands_.setEnabled(QStringLiteral("mnuSortierenClick"), hasSelection);

    // With a valid calendar date the caption quotes the text that would be inserted, with each &
    // doubled so the menu shows it instead of taking it as a mnemonic: a text a&b appears as a&&b.
    QString caption = QStringLiteral("&Insert Date");
    const QDate date = calendar_.selectedDate();
    if (date.isValid())
        caption += QStringLiteral(": \"") + QString(insertionDateText(date)).replace(u'&', QStringLiteral("&&")) + u'"';
    // The action may be absent from the registry, so a null is skipped.
    if (QAction* insert = commands_.action(QStringLiteral("mnuDatumEinfuegenClick")))
        insert->setText(caption);
}

bool TTextTools::protectChange(QWidget* field)
{
    // A null from the cast is passed on as it is; a throw is traced and answered with true.
    try {
        return rtfOnProtectChange(qobject_cast<TTextFieldControl*>(field));
    } catch (...) {
        traceMessage(QStringLiteral("Exception"));
        return true;
    }
}

// ---- wiring ----------------------------------------------------------------------------------

void TTextTools::wire()
{
    TElementModel& elements = pages_.elements();
    // The enter signals keep the active field and line in the shared state current for the tool
    // bar commands.
    connect(&elements, &TElementModel::fieldEnter, this, &TTextTools::rtfOnEnter);
    connect(&elements, &TElementModel::lineEnter, this, &TTextTools::ctlOnEnter);
    // Mouse releases in fields feed the format brush; the event itself is not used.
    connect(&elements, &TElementModel::fieldMouseUp, this,
        [this](QWidget* field, QMouseEvent*) { rtfOnMouseUp(field); });
    connect(&elements, &TElementModel::fieldDoubleClick, this, &TTextTools::ctlInFieldDblClick);
    connect(&elements, &TElementModel::lineDoubleClick, this, &TTextTools::ctlInDescriptionDblClick);
    connect(&elements, &TElementModel::linkClick, this, &TTextTools::rtfURLClick);

    // The colour button targets the visible active field, else the visible line; any exception is
    // swallowed, so a failed colour change stays silent.
    connect(fontColorButton_, &TFontColorButton::applyColor, this, [this](uint32_t color) {
        try {
            if (TTextFieldControl* field = visibleActiveField())
                applyFontColorToSelection(field, color, [this] { return lock(); });
            else if (QLineEdit* line = visibleActiveLine())
                applyFontColor(line, color); // with the lock, so the line's colour is saved
        } catch (...) {
        }
    });
}
