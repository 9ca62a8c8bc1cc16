/*
 * Checks the conversion between QString and single-byte text, and how that text is split into
 * lines and read from a file. fromAnsi and toAnsi carry all 256 byte values there and back without
 * loss. Code points the table cannot hold become one '?' per character. splitLines treats CR, LF
 * and CRLF each as one line end, and a final line end adds no empty line. readAnsiLines returns
 * false and leaves its output list unchanged when a file is missing or cannot be read.
 */
#include "common/FilesTestSupport.h"
#include "platform/AnsiText.h"

using namespace platform;

TEST(AnsiText, EveryByteSurvivesARoundTrip)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // This holds even for bytes the table leaves undefined, because those decode to the C1 code
    // point of the same value.
    EXPECT_EQ(toAnsi(fromAnsi(all)), all);
}

TEST(AnsiText, MapsTheWindowsRangeAndReplacesWhatItCannotHold)
{
    struct Case {
        QString text;
        QByteArray bytes;
    };
    const Case cases[] = {
        {QStringLiteral("\u20ac \u2122 \u0178"), QByteArray("\x80 \x99 \x9f")}, // euro, trade mark, Y diaeresis
        {QStringLiteral("\u00e4\u00ff"), QByteArray("\xe4\xff")},               // Latin-1 as itself
        {QString(QChar(0x81)) + QChar(0x9d), QByteArray("\x81\x9d")},           // undefined bytes as C1
        {QStringLiteral("\u0080\u0099"), QByteArray("??")},                     // C1 code points the table reassigns
        {QStringLiteral("\u4e2d\u0416"), QByteArray("??")},
        {QStringLiteral("a\U0001F600b"), QByteArray("a?b")}, // one '?' per character, not per UTF-16 unit
    };
    // C1 code points whose byte values the table gives to other characters cannot be written back,
    // so they become '?'.
    for (const auto& c : cases)
        EXPECT_EQ(toAnsi(c.text), c.bytes) << c.text.toStdString();
    EXPECT_EQ(fromAnsi(QByteArray("\x80\x8a\x9c")), QStringLiteral("\u20ac\u0160\u0153"));
}

TEST(AnsiText, EachLineEndEndsOneLineAndAFinalOneAddsNone)
{
    struct Case {
        QString text;
        QStringList lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\n\rb", {"a", "", "b"}}, // LF then CR are two line ends
        {"a\r\n\r\n", {"a", ""}},
        {"\r\n", {""}},
        {"a\r\r\nb", {"a", "", "b"}},
    };
    // In "a\r\r\nb" the first CR ends "a" and the CRLF after it ends an empty line.
    for (const auto& c : cases)
        EXPECT_EQ(splitLines(c.text), c.lines) << c.text.toStdString();
}

// Provides put, path and injectFileFault for the file cases.
class AnsiFile : public FolderTest { };

TEST_F(AnsiFile, ReadsLinesAndReportsAnUnreadableFile)
{
    put("a.xml", QByteArray("one\r\n\x80two\r\n"));
    QStringList lines;
    ASSERT_TRUE(readAnsiLines(path("a.xml"), lines));
    EXPECT_EQ(lines, QStringList({"one", QStringLiteral("\u20actwo")}));

    // Preset so that a failed read can be seen leaving the list untouched.
    lines = {"kept"};
    EXPECT_FALSE(readAnsiLines(path("missing.xml"), lines));
    // The file exists, but the read is made to fail, so the result must be the same as for a
    // missing file.
    injectFileFault(FileOp::Read, "a.xml");
    EXPECT_FALSE(readAnsiLines(path("a.xml"), lines));
    EXPECT_EQ(lines, QStringList({"kept"}));
}
