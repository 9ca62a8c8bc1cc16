/*
 * Builds the element popup menu out of registry commands and adjusts it each time it opens. The
 * constructor registers the entries of the four tables as pending commands. It then lays out the
 * main menu, its Format sub-menu and the background colour sub-menu in a fixed order, and hands
 * the menu to the element model. pmnRichTextMenuOnPopup refreshes every command state, then
 * enables and shows entries for the model's popup element and sets the Find and Insert Date
 * captions. It also closes the menu when nothing would be shown.
 */
#include "categories/ElementMenu.h"

#include "categories/CategoryClipboard.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MainWindowState.h"
#include "pages/ElementModel.h"
#include "pages/FieldColors.h"
#include "platform/Clipboard.h"
#include "shared/ZoomHelper.h"
#include "shell/Trace.h"

#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

namespace {

// Entries of other areas, shown disabled until their area adds them: {name, caption}.
struct TPendingEntry {
    const char* name;
    const char* caption;
};

constexpr TPendingEntry kStyleEntries[] = {
    {"mnuBoldClick", "&Bold"},
    {"mnuItalicClick", "&Italic"},
    {"mnuUnderlineClick", "&Underline"},
    {"mnuStrikeoutClick", "&Strike"},
    {"-", ""},
    {"mnuFontbiggerClick", "Font &bigger"},
    {"mnuFontSmallerClick", "Font s&maller"},
    {"mnuFontStandardClick", "Standard &font"},
};
constexpr TPendingEntry kFontColors[] = {
    {"mnuColorRedClick", "&Red"},
    {"mnuColorBlueClick", "&Blue"},
    {"mnuColorLimeClick", "&Lime"},
    {"mnuColorYellowClick", "&Yellow"},
    {"mnuColorPinkClick", "&Pink"},
    {"mnuColorSilverClick", "&Silver"},
    {"-", ""},
    {"mnuColorBlackClick", "Bla&ck"},
    {"mnuColorMaroonClick", "&Dark Red"},
    {"mnuColorNavyClick", "Dark Bl&ue"},
    {"mnuColorGreenClick", "&Green"},
    {"mnuColorAquaClick", "&Aqua"},
    {"mnuColorPurpleClick", "&Purple"},
    {"mnuColorGrayClick", "Gr&ay"},
    {"-", ""},
    {"mnuColorWhiteClick", "&White"},
};
constexpr TPendingEntry kParagraphEntries[] = {
    {"mnuLeftJustifiedClick", "&Left justified"},
    {"mnuCenterClick", "&Center"},
    {"-", ""},
    {"mnuIndentClick", "&Indent"},
    {"mnuUnIndentClick", "U&nindent"},
    {"mnuBulletsClick", "B&ullets"},
};
constexpr TPendingEntry kOtherEntries[] = {
    {"mnuRedoClick", "&Redo"},
    {"mnuDeleteTextClick", "&Delete"},
    {"mnuAllesmarkierenClick", "Select &All"},
    {"mnuLinkStartenClick", "&Open Link"},
    {"mnuSortierenClick", "S&ort"},
    {"mnuInsertPictureClick", "Insert Pict&ure"},
    {"mnuDatumEinfuegenClick", "&Insert Date"},
    {"mnuAllesSpielenClick", "Pla&y All"},
    {"mnuMaximizeFieldClick", "View full page"},
};

// Registers each entry except the separators "-" as a pending command. It returns all names in
// table order, separators included, so that fillMenu gets the separators where the table has them.
template <size_t N> QStringList addPending(TCommandRegistry& commands, const TPendingEntry (&entries)[N])
{
    QStringList names;
    for (const TPendingEntry& entry : entries) {
        names << QString::fromLatin1(entry.name);
        if (names.last() != QLatin1String("-"))
            commands.addPending({names.last(), QString::fromLatin1(entry.caption)});
    }
    return names;
}

// The selected text of a rich text or line element. Any other kind of widget gives an empty string
// and so counts as having no selection.
QString selectionOf(QWidget* element)
{
    if (auto* rich = qobject_cast<QTextEdit*>(element))
        return rich->textCursor().selectedText();
    if (auto* line = qobject_cast<QLineEdit*>(element))
        return line->selectedText();
    return QString();
}

// Keeps a "&" of the note's text from becoming a mnemonic.
QString menuText(QString text)
{
    return text.replace(u'&', QStringLiteral("&&"));
}

} // namespace

// The length is checked before line breaks are replaced, so each break counts toward the 34
// characters. QTextCursor::selectedText reports paragraph breaks as U+2029, which is why
// ParagraphSeparator is replaced too. Example: "ab\ncd" gives &Find "ab cd", and "a&b" gives &Find
// "a&&b", which shows a single &.
QString searchShortCaption(const QString& selection)
{
    if (selection.isEmpty() || selection.size() > 34 || selection.trimmed().isEmpty())
        return QString();
    QString oneLine = selection;
    for (QChar& c : oneLine)
        if (c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u' ';
    return QStringLiteral("&Find \"") + menuText(oneLine) + u'"';
}

// mnuBackgroundColor is built from pmnRichTextMenu in the initializer list; that works because
// pmnRichTextMenu is declared, and so initialized, before it. The category lock function is passed
// only to that sub-menu.
TElementMenu::TElementMenu(TElementModel& elements, TCommandRegistry& commands, const TMainWindowState& state,
    std::function<bool()> lockActualCategory, std::function<QDate()> calendarDate, QWidget* parent)
    : QObject(parent)
    , pmnRichTextMenu(new QMenu(parent))
    , mnuFormat(new QMenu(QStringLiteral("F&ormat"), pmnRichTextMenu))
    , mnuBackgroundColor(addBackgroundColorMenu(pmnRichTextMenu, elements, std::move(lockActualCategory)))
    , elements_(elements)
    , commands_(commands)
    , state_(state)
    , calendarDate_(std::move(calendarDate))
{
    pmnRichTextMenu->setObjectName(QStringLiteral("pmnRichTextMenu"));
    mnuFormat->setObjectName(QStringLiteral("mnuFormat"));
    // These entries are only made pending here; their names are placed in the main menu by the
    // fillMenu calls below.
    addPending(commands, kOtherEntries);
    commands.fillMenu(mnuFormat, addPending(commands, kStyleEntries));
    mnuFormat->addSeparator();
    QMenu* fontColor = mnuFormat->addMenu(QStringLiteral("Font &Color"));
    fontColor->setObjectName(QStringLiteral("mnuFontColor"));
    commands.fillMenu(fontColor, addPending(commands, kFontColors));
    mnuFormat->addSeparator();
    commands.fillMenu(mnuFormat, addPending(commands, kParagraphEntries));

    // The colour sub-menu was appended first; the entries go before it.
    pmnRichTextMenu->removeAction(mnuBackgroundColor->menuAction());
    commands.fillMenu(pmnRichTextMenu,
        {QStringLiteral("mnuRueckgaengigClick"), QStringLiteral("mnuRedoClick"), QStringLiteral("-"),
            QStringLiteral("mnuAusschneidenClick"), QStringLiteral("mnuKopierenClick"), QStringLiteral("mnuPasteClick"),
            QStringLiteral("mnuPastePlainTextClick"), QStringLiteral("mnuDeleteTextClick"),
            QStringLiteral("mnuAllesmarkierenClick"), QStringLiteral("-"), QStringLiteral("mnuSearchShortClick"),
            QStringLiteral("mnuLinkStartenClick"), QStringLiteral("-")});
    pmnRichTextMenu->addMenu(mnuFormat);
    pmnRichTextMenu->addAction(mnuBackgroundColor->menuAction());
    commands.fillMenu(pmnRichTextMenu,
        {QStringLiteral("mnuSortierenClick"), QStringLiteral("-"), QStringLiteral("mnuInsertPictureClick"),
            QStringLiteral("mnuDatumEinfuegenClick"), QStringLiteral("-"), QStringLiteral("mnuMaximizeFieldClick"),
            QStringLiteral("mnuMinimizeFieldClick"), QStringLiteral("mnuFeldDruckenClick"),
            QStringLiteral("mnuAllesSpielenClick")});

    // The states are set in aboutToShow, so they follow the element the menu is opening for rather
    // than the one it last opened for.
    connect(pmnRichTextMenu, &QMenu::aboutToShow, this, &TElementMenu::pmnRichTextMenuOnPopup);
    elements_.setElementMenu(pmnRichTextMenu);
}

platform::RichEdit* TElementMenu::popupTextField() const
{
    QWidget* element = elements_.popupElement();
    return TElementModel::isTextField(element) ? qobject_cast<platform::RichEdit*>(element) : nullptr;
}

void TElementMenu::setEnabled(const QString& name, bool enabled)
{
    // An entry of an area not built yet stays disabled.
    if (!commands_.pending().contains(name))
        commands_.setEnabled(name, enabled);
}

void TElementMenu::setVisible(const QString& name, bool visible)
{
    commands_.setVisible(name, visible);
}

void TElementMenu::pmnRichTextMenuOnPopup()
{
    // updateStates runs first, so the element-specific settings below override what the registry
    // computed for these entries.
    commands_.updateStates();
    QWidget* element = elements_.popupElement();
    // With no popup element no entry is touched, so entries keep the states of the previous popup;
    // only the empty-menu check below runs.
    if (element) {
        const bool field = TElementModel::isTextField(element);
        const QString selection = selectionOf(element);
        const bool hasSelection = !selection.isEmpty();
        const std::optional<QString> clipboard = platform::clipboardText();
        // Paste needs any clipboard text, while Paste Plain Text asks the category clipboard
        // whether plain text is there.
        setEnabled(QStringLiteral("mnuPasteClick"), clipboard.has_value());
        setEnabled(QStringLiteral("mnuPastePlainTextClick"), TCategoryClipboard::isPlainTextInClipboard());
        // Cut, Copy, Delete and Sort act on the selection, so an empty selection disables them.
        for (const char* name : {"mnuAusschneidenClick", "mnuKopierenClick", "mnuDeleteTextClick", "mnuSortierenClick"})
            setEnabled(QString::fromLatin1(name), hasSelection);
        bool canUndo = false;
        bool canRedo = false;
        // A rich element takes its undo state from its document and a line element from the line
        // edit; any other widget leaves both disabled.
        if (auto* rich = qobject_cast<QTextEdit*>(element)) {
            canUndo = rich->document()->isUndoAvailable();
            canRedo = rich->document()->isRedoAvailable();
        } else if (auto* line = qobject_cast<QLineEdit*>(element)) {
            canUndo = line->isUndoAvailable();
            canRedo = line->isRedoAvailable();
        }
        setEnabled(QStringLiteral("mnuRueckgaengigClick"), canUndo);
        setEnabled(QStringLiteral("mnuRedoClick"), canRedo);

        // The title and description lines hide Format and the field-only commands; Redo is hidden
        // for them even when it was enabled above.
        mnuFormat->menuAction()->setVisible(field);
        for (const char* name : {"mnuRedoClick", "mnuSortierenClick", "mnuInsertPictureClick", "mnuFeldDruckenClick",
                 "mnuAllesSpielenClick"})
            setVisible(QString::fromLatin1(name), field);

        // An empty caption hides the Find entry; otherwise the entry's caption shows the
        // selection.
        const QString find = searchShortCaption(selection);
        setVisible(QStringLiteral("mnuSearchShortClick"), !find.isEmpty());
        if (!find.isEmpty())
            commands_[QStringLiteral("mnuSearchShortClick")]->setText(find);

        // A field that fills the field area already needs no full-page view.
        const TLayoutGrid& m = elements_.layout().metrics.grid;
        // The geometry is compared exactly, so a field that is one pixel off the field area
        // rectangle still offers the full-page view.
        const bool fillsArea
            = element->geometry() == QRect(m.fieldAreaLeft, m.fieldAreaTop, m.fieldAreaWidth, m.fieldAreaHeight);
        const bool title = elements_.getTypeOfCorvellumElement(element) == ELEMENT_TITLE;
        const bool freeform = state_.freeformModeOn();
        const bool maximized = state_.maximizeModeOn();
        // The full-page view is offered only outside freeform and full-page mode, and never for
        // the title. Leaving it is offered only in full-page mode outside freeform.
        setVisible(QStringLiteral("mnuMaximizeFieldClick"), !freeform && !maximized && !title && !fillsArea);
        setVisible(QStringLiteral("mnuMinimizeFieldClick"), !freeform && maximized);

        try {
            const QDate date = calendarDate_();
            // The pattern abbreviates weekday and month and quotes the literal blank and point,
            // giving for example "Mon Jan.05" in an English locale. If calendarDate_ throws, the
            // previous caption stays and the exception is only traced.
            const QString text = QLocale::system().toString(date, QStringLiteral("ddd' 'MMM'.'dd"));
            commands_[QStringLiteral("mnuDatumEinfuegenClick")]->setText(
                QStringLiteral("&Insert Date: \"") + menuText(text) + u'"');
        } catch (...) {
            traceMessage(QStringLiteral("Exception"));
        }
    }
    // Separators do not count, so a menu that would show only separators is treated as empty.
    bool anyShown = false;
    for (const QAction* action : pmnRichTextMenu->actions())
        anyShown = anyShown || (action->isVisible() && !action->isSeparator());
    // A menu without an entry for this element is not left open as an empty box.
    if (!anyShown)
        QTimer::singleShot(0, pmnRichTextMenu, &QMenu::close);
}
