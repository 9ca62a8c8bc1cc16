/*
 * Tests the congruency check behind the TestCongruency export, the language-name lookups and the
 * text shortener. An empty reply means the version and language match exactly. Any other pair gets
 * the incompatibility message. Shortened text keeps both ends around "...".
 */
#include "library/CongruencySRC.h"
#include "library/CvExports.h"

#include <gtest/gtest.h>

namespace {
const QString incompatible = QStringLiteral(
    "Attention! The used DLL is not compatible!\r\nThis can happen when the installation has been incomplete.\r\n"
    "To solve this error, please close Corvellum with the menu\r\nentry \"Exit\" and execute the setup again.");

// Turns the export's UTF-16 reply into a QString, so the compatible case can be compared with an
// empty QString.
QString congruency(const char16_t* version, const char16_t* language)
{
    return QString::fromUtf16(TestCongruency(version, language));
}
} // namespace

TEST(Congruency, RepliesThroughTheExport)
{
    struct Case {
        const char16_t* version;
        const char16_t* language;
        QString reply;
    };
    // Only "1.9.6 (64bit)" with "ENGLISCH" passes. A doubled space, a changed letter case, the
    // English language name or empty input each get the incompatibility message. The exact beta
    // version gets its own notice that repeats the version.
    const Case cases[] = {
        {u"1.9.6 (64bit)", u"ENGLISCH", QString()},
        {u"1.9.6 (64bit)", u"ENGLISH", incompatible},
        {u"1.9.6  (64bit)", u"ENGLISCH", incompatible},
        {u"1.9.6 (64BIT)", u"ENGLISCH", incompatible},
        {u"1.9.6 beta", u"ENGLISCH", QStringLiteral("DLL - BETA NOT active in beta version! \r\nVersion:  1.9.6 beta")},
        {u"1.9.6 BETA", u"ENGLISCH", incompatible},
        {u"", u"", incompatible},
    };
    for (const Case& c : cases)
        EXPECT_EQ(congruency(c.version, c.language), c.reply) << QString::fromUtf16(c.version).toStdString();
}

TEST(Congruency, LanguageNames)
{
    EXPECT_EQ(getLanguageNameGerman(), QStringLiteral("ENGLISCH"));
    EXPECT_EQ(getLanguageNameEnglish(), QStringLiteral("ENGLISH"));
    // Index 10 is looked up in the German name table. Index 12 and -1 fall outside both tables and
    // give empty names.
    EXPECT_EQ(languageNameGermanOf(10), QString::fromUtf8("T\u00dcRKISCH"));
    EXPECT_EQ(languageNameEnglishOf(0), QStringLiteral("DEUTSCH"));
    EXPECT_TRUE(languageNameGermanOf(12).isEmpty());
    EXPECT_TRUE(languageNameEnglishOf(12).isEmpty());
    EXPECT_TRUE(languageNameEnglishOf(-1).isEmpty());
}

TEST(Congruency, ShortenTextWithEllipsis)
{
    const QString t41 = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789ABCDE");
    ASSERT_EQ(t41.size(), 41);
    const QString s = shortenTextWithEllipsis(t41, 40);
    // Cutting 41 characters to 40 keeps the first 18 and the last 19 characters around the three
    // dots: 18 + 3 + 19 = 40.
    EXPECT_EQ(s, t41.left(18) + "..." + t41.right(19));
    EXPECT_EQ(s.size(), 40);
    EXPECT_EQ(shortenTextWithEllipsis(t41.left(40), 40), t41.left(40));
    // With a limit of 31 the result has 30 characters, one below the limit.
    EXPECT_EQ(shortenTextWithEllipsis(t41, 31).size(), 30);
}
