#pragma once
// The window's texts in the user's interface language: one table of German captions and hints keyed
// by command name, laid over the actions of the command registry. The English texts are the ones the
// areas registered; switching back restores them.
#include <QString>

class TCommandRegistry;

enum class TInterfaceLanguage { ENGLISH, GERMAN };

// "DEUTSCH" gives German; any other word English.
TInterfaceLanguage interfaceLanguageFromWord(const QString& word);

struct TCommandTexts {
    QString caption; // with its & mnemonic; empty: the caption stays
    QString hint;    // empty: the hint stays
};
// The German texts of a command, or nullptr when it has none.
const TCommandTexts* germanCommandTexts(const QString& command);
// The shortcut text of a menu item in the language ("Ctrl+S" is "Strg+S" in German).
QString shortcutTextIn(TInterfaceLanguage language, const QString& englishShortcut);

// Gives every action of the registry its texts in the language.
void applyInterfaceLanguage(TCommandRegistry& commands, TInterfaceLanguage language);
