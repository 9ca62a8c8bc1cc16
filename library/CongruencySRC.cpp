/*
 * Maps a language index to fixed German and English language names and builds the reply of the
 * version check. Each later failed check replaces the message of the one before, so the last check
 * that fails decides the text; an empty reply means every check passed.
 */
#include "library/CongruencySRC.h"

namespace {
const char* const germanNames[] = {"DEUTSCH", "ENGLISCH", "HOLLAENDISCH", "FRANZOESISCH", "ITALIENISCH",
    "PORTUGIESISCHSTANDARD", "RUSSISCH", "SLOWAKISCH", "SPANISCH", "UKRAINISCH", "T\u00dcRKISCH", "RUM\u00c4NISCH"};
const char* const englishNames[] = {"DEUTSCH", "ENGLISH", "DUTCH", "FRENCH", "ITALIAN", "PORTUGUESESTANDARD", "RUSSIAN",
    "SLOVAK", "SPANISH", "UKRAINIAN", "TURKISH", "ROMANIAN"};
// Must equal the length of both tables; indexes outside 0 to 11 give an empty string.
constexpr int languageCount = 12;
} // namespace

QString languageNameGermanOf(int index)
{
    return index >= 0 && index < languageCount ? QString::fromUtf8(germanNames[index]) : QString();
}

QString languageNameEnglishOf(int index)
{
    return index >= 0 && index < languageCount ? QString::fromUtf8(englishNames[index]) : QString();
}

QString getLanguageNameGerman()
{
    return languageNameGermanOf(languageIndex);
}
QString getLanguageNameEnglish()
{
    return languageNameEnglishOf(languageIndex);
}

QString congruencyReply(const QString& version, const QString& language)
{
    QString reply;
    if (version != QLatin1String(CV_VERSION_TEXT) || language != getLanguageNameGerman())
        reply = QStringLiteral(
            "Attention! The used DLL is not compatible!\r\nThis can happen when the installation has been "
            "incomplete.\r\nTo solve this error, please close Corvellum with the menu\r\nentry \"Exit\" and "
            "execute the setup again.");
    // Runs after the version check and overwrites its message; with languageIndex 1 the English
    // name is ENGLISH, so this branch adds nothing.
    if (getLanguageNameEnglish() != QLatin1String("ENGLISH"))
        reply = QStringLiteral("DLL - Wrong language! \r\n\r\nExpected:  ") + getLanguageNameEnglish()
            + QStringLiteral("\r\nFound:  ") + QStringLiteral("ENGLISH");
    // A version containing the lowercase word beta wins over both earlier messages.
    if (version.contains(QLatin1String("beta"), Qt::CaseSensitive))
        reply = QStringLiteral("DLL - BETA NOT active in beta version! \r\nVersion:  ") + version;
    return reply;
}

QString shortenTextWithEllipsis(const QString& text, int maxLength)
{
    if (text.size() <= maxLength)
        return text;
    // k characters stay on the left and k + 1 on the right, so with the three dots the result is
    // 2k + 4 long: maxLength 10 gives k 3 and 3 + 3 + 4 = 10 characters, and maxLength 11 gives
    // the same 10.
    const int k = maxLength / 2 - 2;
    // A maxLength below 4 leaves no room for the dots, so the text is only cut, and a negative
    // maxLength yields an empty string.
    if (k < 0)
        return text.left(qMax(0, maxLength));
    return text.left(k) + QStringLiteral("...") + text.right(k + 1);
}
