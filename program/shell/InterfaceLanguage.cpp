/*
 * Switches the captions, shortcut texts and tool tips of registered actions between English and
 * German. The first time an action is visited, its English texts are stored on it as dynamic
 * properties. Every switch rebuilds the texts from those stored originals, so repeated switches
 * never pile up and English can always be restored. German texts come from one static table keyed
 * by command name, where an empty member means the English text stays.
 */
#include "shell/InterfaceLanguage.h"

#include "mainwindow/CommandRegistry.h"

#include <QAction>
#include <map>

namespace {

// Built once, on the first call, as a function-local static. std::map lookup with QString keys is
// case-sensitive, so keys must match registry names exactly as they stand, such as
// tbnCalendarclick.
const std::map<QString, TCommandTexts>& germanTable()
{
    static const std::map<QString, TCommandTexts> table = {
        // The main menu.
        {QStringLiteral("mnuStayOnTopClick"),
            {QStringLiteral("Immer im &Vordergrund"),
                QStringLiteral("Immer im Vordergrund ein- oder ausschalten [STRG + T]")}},
        {QStringLiteral("mnuOnlineHelpClick"), {QStringLiteral("&Hilfe"), QStringLiteral("Hilfe öffnen [F1]")}},
        {QStringLiteral("imgLogoShowAboutClick"), {QStringLiteral("Ü&ber"), QStringLiteral("Über Corvellum")}},
        {QStringLiteral("mnuFindClick"), {QStringLiteral("&Suchen"), {}}},
        {QStringLiteral("StartSearchClick"),
            {QStringLiteral("&Weitersuchen"),
                QStringLiteral("Das Wort im Suchfeld suchen [F3] oder weitersuchen [F4]")}},
        {QStringLiteral("imgMenuAufClick"), {QStringLiteral("Menü &anzeigen"), {}}},
        {QStringLiteral("imgMenuZuClick"), {QStringLiteral("Menü &ausblenden"), {}}},
        {QStringLiteral("tbnConfigsClick"), {QStringLiteral("&Einstellungen"), {}}},
        {QStringLiteral("mnuShowPrintPreviewClick"),
            {QStringLiteral("&Druckvorschau"), QStringLiteral("Druckvorschau anzeigen [F6]")}},
        {QStringLiteral("mnuBackupClick"),
            {QStringLiteral("&Jetzt sichern"), QStringLiteral("Corvellum-Datenbank sichern [F9]")}},
        {QStringLiteral("imgMinimizeIconClick"), {QStringLiteral("&Minimieren"), {}}},
        {QStringLiteral("ExitNoSaveClick"), {QStringLiteral("Beenden (&ohne Speichern!)"), {}}},
        {QStringLiteral("imgExitIconClick"), {QStringLiteral("&Beenden"), {}}},
        // The big tool bar.
        {QStringLiteral("tbnOpenMainMenuMouseDown"),
            {QStringLiteral("Haupt&menü"), QStringLiteral("Klicken, um das Hauptmenü zu öffnen")}},
        {QStringLiteral("cbtSaveButtonClick"), {QStringLiteral("&Speichern"), QStringLiteral("Speichern [STRG + S]")}},
        {QStringLiteral("tbnReminderOnClick"), {QStringLiteral("Termine"), QStringLiteral("Termine öffnen [F8]")}},
        {QStringLiteral("tbnCalendarclick"), {QStringLiteral("Kalender"), QStringLiteral("Kalender öffnen [F7]")}},
        {QStringLiteral("mnuFreeformModeStartClick"),
            {QStringLiteral("Freies Design"), QStringLiteral("Freies Design beginnen [F5]")}},
        {QStringLiteral("mnuSkinClick"), {QStringLiteral("&Skins"), QStringLiteral("Eine neue Skin wählen")}},
        {QStringLiteral("tbnFeldVergroessernClick"),
            {QStringLiteral("Ganze Seite"), QStringLiteral("Aktives Feld als ganze Seite zeigen [STRG + Leertaste]")}},
        {QStringLiteral("mnuMinimizeFieldClick"),
            {QStringLiteral("Zurück von der ganzen Seite"),
                QStringLiteral("Zurück von der ganzen Seite [STRG + Leertaste]")}},
        // The small tool bar.
        {QStringLiteral("tbnUndoClick"),
            {QStringLiteral("&Rückgängig"), QStringLiteral("Änderungen rückgängig [STRG + Z]")}},
        {QStringLiteral("tbnRedoClick"), {QStringLiteral("&Wiederholen"), QStringLiteral("Änderungen wiederholen")}},
        {QStringLiteral("tbnCutClick"),
            {QStringLiteral("&Ausschneiden"), QStringLiteral("Auswahl ausschneiden [STRG + X]")}},
        {QStringLiteral("tbnCopyClick"), {QStringLiteral("&Kopieren"), QStringLiteral("Auswahl kopieren [STRG + C]")}},
        {QStringLiteral("tbnPasteClick"),
            {QStringLiteral("&Einfügen"), QStringLiteral("Aus der Zwischenablage einfügen [STRG + V]")}},
        {QStringLiteral("tbnPasteTextOnlyClick"),
            {QStringLiteral("Nur &Text einfügen"), QStringLiteral("Nur als Text einfügen [STRG + UMSCHALT + V]")}},
        {QStringLiteral("tbnNormalizeClick"),
            {QStringLiteral("&Normalisieren"), QStringLiteral("Standardschrift wiederherstellen [STRG + N]")}},
        {QStringLiteral("tbnCopyFormatClick"),
            {QStringLiteral("&Format übertragen"),
                QStringLiteral("Format vom markierten Text auf anderen Text übertragen")}},
        {QStringLiteral("tbnBoldClick"), {QStringLiteral("&Fett"), QStringLiteral("Fett [STRG + F]")}},
        {QStringLiteral("tbnItalicClick"), {QStringLiteral("&Kursiv"), QStringLiteral("Kursiv [STRG + K]")}},
        {QStringLiteral("tbnUnderlinedClick"),
            {QStringLiteral("&Unterstrichen"), QStringLiteral("Unterstrichen [STRG + U]")}},
        {QStringLiteral("tbnStrikeoutClick"),
            {QStringLiteral("&Durchgestrichen"), QStringLiteral("Durchgestrichen [STRG + D]")}},
        {QStringLiteral("tbnInsertDateClick"),
            {QStringLiteral("&Datum einfügen"),
                QStringLiteral("Fügt das Datum des Kalenders in das aktuelle Feld ein")}},
        {QStringLiteral("tbnInsertImageClick"),
            {QStringLiteral("&Bild einfügen"), QStringLiteral("Fügt ein Bild in das aktuelle Feld ein")}},
        {QStringLiteral("tbnLeftIndentClick"), {QStringLiteral("&Linksbündig"), QStringLiteral("Text linksbündig")}},
        {QStringLiteral("tbnCenterClick"), {QStringLiteral("&Zentriert"), QStringLiteral("Text zentrieren")}},
        {QStringLiteral("tbnBulletsClick"),
            {QStringLiteral("&Aufzählung"), QStringLiteral("Aufzählungszeichen einfügen [STRG + UMSCHALT + L]")}},
        {QStringLiteral("tbnIndentClick"), {QStringLiteral("&Einrücken"), QStringLiteral("Einrücken [STRG + TAB]")}},
        {QStringLiteral("tbnUnIndentClick"),
            {QStringLiteral("&Ausrücken"), QStringLiteral("Ausrücken [STRG + UMSCHALT + TAB]")}},
        {QStringLiteral("tbnFontBiggerClick"),
            {QStringLiteral("Schrift &größer"), QStringLiteral("Schrift größer [STRG + +]")}},
        {QStringLiteral("tbnFontSmallerClick"),
            {QStringLiteral("Schrift &kleiner"), QStringLiteral("Schrift kleiner [STRG + -]")}},
        {QStringLiteral("tbnSortClick"), {QStringLiteral("&Sortieren"), QStringLiteral("Alphabetisch sortieren")}},
        {QStringLiteral("tbnSelectAllClick"),
            {QStringLiteral("&Alles markieren"), QStringLiteral("Alles markieren [STRG + A]")}},
    };
    return table;
}

// The English texts an action had before the first switch, kept on the action itself.
constexpr const char* ENGLISH_TEXT = "corvellumEnglishText";
constexpr const char* ENGLISH_HINT = "corvellumEnglishHint";

} // namespace

TInterfaceLanguage interfaceLanguageFromWord(const QString& word)
{
    // The comparison is exact and case-sensitive: "Deutsch" or " DEUTSCH" gives English.
    return word == QLatin1String("DEUTSCH") ? TInterfaceLanguage::GERMAN : TInterfaceLanguage::ENGLISH;
}

const TCommandTexts* germanCommandTexts(const QString& command)
{
    const auto& table = germanTable();
    auto it = table.find(command);
    // The pointer refers into the static table, so it stays valid for the rest of the run.
    return it == table.end() ? nullptr : &it->second;
}

QString shortcutTextIn(TInterfaceLanguage language, const QString& englishShortcut)
{
    if (language == TInterfaceLanguage::ENGLISH)
        return englishShortcut;
    // Only the literal "Ctrl+" is replaced, at each occurrence. "Ctrl+Shift+V" becomes
    // "Strg+Shift+V", and other key names stay as they are.
    return QString(englishShortcut).replace(QStringLiteral("Ctrl+"), QStringLiteral("Strg+"));
}

void applyInterfaceLanguage(TCommandRegistry& commands, TInterfaceLanguage language)
{
    for (const QString& name : commands.names()) {
        QAction* action = commands[name];
        // The texts are stored only on the first visit. Later visits in either language read the
        // stored English, so a German caption is never taken for the English one. An action first
        // visited after a switch to German has its current texts stored as English.
        if (!action->property(ENGLISH_TEXT).isValid()) {
            action->setProperty(ENGLISH_TEXT, action->text());
            action->setProperty(ENGLISH_HINT, action->toolTip());
        }
        const QString englishText = action->property(ENGLISH_TEXT).toString();
        const QString englishHint = action->property(ENGLISH_HINT).toString();
        // A menu text carries its shortcut after a tab. "&Save\tCtrl+S" splits into the caption
        // "&Save" and the shortcut "Ctrl+S", which becomes "Strg+S" in German.
        const qsizetype tab = englishText.indexOf(u'\t');
        QString caption = tab < 0 ? englishText : englishText.left(tab);
        const QString shortcut = tab < 0 ? QString() : shortcutTextIn(language, englishText.mid(tab + 1));
        QString hint = englishHint;
        if (language == TInterfaceLanguage::GERMAN) {
            // Under German, a command without a table entry keeps its English caption and hint.
            if (const TCommandTexts* german = germanCommandTexts(name)) {
                if (!german->caption.isEmpty())
                    caption = german->caption;
                if (!german->hint.isEmpty())
                    hint = german->hint;
            }
        }
        // The shortcut from the English text is appended after the chosen caption. For example,
        // "&Save\tCtrl+S" with the caption "&Speichern" becomes "&Speichern\tStrg+S".
        action->setText(shortcut.isEmpty() ? caption : caption + u'\t' + shortcut);
        // Every '&' is removed from the icon text so mnemonic markers do not show, e.g.
        // "&Speichern" gives "Speichern".
        action->setIconText(QString(caption).remove(u'&'));
        // The tool tip is set on every visit from the stored English hint or the German one. Any
        // tool tip changed elsewhere since the first visit is therefore overwritten.
        action->setToolTip(hint);
    }
}
