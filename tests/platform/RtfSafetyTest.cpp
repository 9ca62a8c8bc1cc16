// The writer's output stands between the tag lines of the category files: it is 7-bit ASCII, ends
// with "}" CR LF, and no line of it can ever equal a tag line that the readers search for.
#include "DocumentDescription.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"
#include <QRandomGenerator>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace platform::rtf;

namespace {

// Lines that the category, search, preview and clipboard readers look for.
const char* const kMarkerLines[] = {
    "                </FieldContent>",
    "                <FieldPositon>",
    "        <Page id = \"1\" >",
    "            <Field id = \"1\" >",
    "</CorvellumCategory>",
    "<CorvellumCategoryIsEmpty> = \"TRUE\" </CorvellumCategoryIsEmpty>",
    "        <CategoryInformation>",
};

QList<QByteArray> linesOf(const QByteArray& rtf)
{
    QByteArray normal = rtf;
    normal.replace("\r\n", "\n").replace('\r', '\n');
    return normal.split('\n');
}

void expectSafe(const QByteArray& rtf)
{
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0"));
    EXPECT_TRUE(isRtfOutputSafe(rtf)) << rtf.constData();
    for (const QByteArray& line : linesOf(rtf))
        for (const char* marker : kMarkerLines)
            EXPECT_NE(line.trimmed().toLower(), QByteArray(marker).trimmed().toLower()) << line.constData();
}

QString rawText(const QTextDocument& doc)
{
    QString text = doc.toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

TEST(RtfSafety, LineRule)
{
    struct {
        const char* line;
        bool safe;
    } cases[] = {
        {"{\\rtf1\\ansi", true},
        {"\\par", true},
        {"0a1b2c", true},
        {"text with <tags> inside", true},
        {"", false},
        {" leading blank", false},
        {"<FieldContent>", false},
        {"                </FieldContent>", false},
        {"\t<tab first", false},
        {"bad\x80"
         "byte",
            false},
        {"nul\x01", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isRtfLineSafe(c.line), c.safe) << c.line;
    EXPECT_TRUE(isRtfOutputSafe("{\\rtf1 a}\r\n"));
    EXPECT_FALSE(isRtfOutputSafe("{\\rtf1 a}"));
    EXPECT_FALSE(isRtfOutputSafe("{\\rtf1\r\n <b}\r\n"));
}

TEST(RtfSafety, MarkerLinesInNotesAreWrittenSafely)
{
    for (const char* marker : kMarkerLines) {
        QTextDocument doc;
        const QString text = QStringLiteral("before\n") + QString::fromLatin1(marker) + QStringLiteral("\nafter");
        doc.setPlainText(text);
        const QByteArray rtf = writeRtf(doc);
        expectSafe(rtf);
        QTextDocument back;
        loadRtf(back, rtf);
        EXPECT_EQ(back.toPlainText(), text);
    }
}

TEST(RtfSafety, HostileTextOfEveryKindRoundTrips)
{
    // Blanks, "<", RTF's own characters, line ends, tabs and characters beyond ASCII, in long runs
    // so that the writer's line breaks fall on them.
    const QString alphabet = QString::fromUtf8(" <<>  \\{}\n\t/aZé字€\xc2\xa0");
    QRandomGenerator random(20261214);
    for (int round = 0; round < 300; ++round) {
        QString text;
        const int length = random.bounded(1, 900);
        for (int i = 0; i < length; ++i)
            text += alphabet[random.bounded(alphabet.size())];
        QTextDocument doc;
        QTextCursor c(&doc);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        const int split = random.bounded(text.size() + 1);
        c.insertText(text.left(split));
        c.insertText(text.mid(split), bold);
        const QByteArray rtf = writeRtf(doc);
        expectSafe(rtf);
        QTextDocument back;
        loadRtf(back, rtf);
        ASSERT_EQ(rawText(back), rawText(doc)) << "round " << round;
    }
}

TEST(RtfSafety, KeptGroupsAndNamesAreWrittenSafely)
{
    // An object whose text holds tag lines, a font whose name starts with a blank, a link to "<Page".
    const QByteArray rtf = "{\\rtf1{\\fonttbl{\\f0\\fnil  <Odd Font;}}\\f0 x"
                           "{\\object\\objemb{\\*\\objclass\r\n        <Page id = \"1\" >\r\n}{\\*\\objdata\r\n"
                           "                </FieldContent>\r\n}{\\result{\\pict\\wmetafile8\\bin4 \r\n <\xff}}}"
                           "{\\field{\\*\\fldinst{HYPERLINK \"http://x/\r\n<Page id\"}}{\\fldrslt{ <Page id}}}"
                           "\\par}";
    QTextDocument doc;
    loadRtf(doc, rtf);
    const QByteArray written = writeRtf(doc);
    expectSafe(written);
    QTextDocument back;
    loadRtf(back, written);
    EXPECT_EQ(describeDocument(back), describeDocument(doc));
}
} // namespace
