// RTF written by other programs: nothing of the text is lost, and a write and a read give back the
// same document.
#include "DocumentDescription.h"
#include "platform/rtf/RtfModel.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <gtest/gtest.h>

using namespace platform::rtf;

namespace {

// Each entry is a file name passed to readFixture and run through every TEST_P of Fixture, so a
// new file also needs its text from expectedPlainText for ReadsItsWholeText to pass.
const char* const kFixtures[] = {
    "rtfjs-colors.rtf",
    "rtfjs-hyperlink.rtf",
    "rtfjs-paragraph-properties.rtf",
    "rtfjs-simplepict.rtf",
    "rtfjs-superscript-subscript.rtf",
    "rtfpipe-Issue42.rtf",
    "rtfpipe-Issue53.rtf",
    "rtfpipe-RtfParserTest_4.rtf",
    "rtfpipe-RtfParserTest_8.rtf",
    "corvellum-footnote-number.rtf",
    "corvellum-western-font-in-japanese-document.rtf",
};

class Fixture : public ::testing::TestWithParam<const char*> { };

TEST_P(Fixture, ReadsItsWholeText)
{
    const QByteArray rtf = readFixture(GetParam());
    // An ASSERT here stops the test when the fixture could not be read, so a missing file fails
    // once and not as a text mismatch further down.
    ASSERT_FALSE(rtf.isEmpty());
    QTextDocument doc;
    EXPECT_EQ(loadRtf(doc, rtf), RTF_READ_OKAY);
    EXPECT_EQ(doc.toPlainText(), expectedPlainText(GetParam()));
}

TEST_P(Fixture, WriteAndReadGiveTheSameDocument)
{
    QTextDocument first;
    // The status of this first read is not checked here because ReadsItsWholeText already checks
    // it for the same file.
    loadRtf(first, readFixture(GetParam()));
    const QByteArray written = writeRtf(first);
    EXPECT_TRUE(isRtfOutputSafe(written));
    QTextDocument second;
    EXPECT_EQ(loadRtf(second, written), RTF_READ_OKAY);
    // describeDocument is compared rather than the plain text, so formats, lists and pictures must
    // come through the write and the second read as well.
    EXPECT_EQ(describeDocument(second), describeDocument(first));
    // and the writer is stable: writing the copy gives the same bytes
    EXPECT_EQ(writeRtf(second), written);
}

TEST_P(Fixture, ParagraphsReadWithoutADocumentAreTheDocumentsBlocks)
{
    // The same bytes go to loadRtf and to rtfParagraphs, so the two reading paths are compared on
    // identical input.
    const QByteArray rtf = readFixture(GetParam());
    QTextDocument doc;
    loadRtf(doc, rtf);
    QStringList blocks;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        blocks.append(b.text());
    // rtfParagraphs parses without building a QTextDocument, and its list must match the block
    // texts one for one, empty blocks included.
    EXPECT_EQ(rtfParagraphs(rtf), blocks);
}

// googletest allows only letters, digits and underscores in parameter names, so "rtfjs-colors.rtf"
// becomes "rtfjs_colors_rtf".
INSTANTIATE_TEST_SUITE_P(Rtf, Fixture, ::testing::ValuesIn(kFixtures), [](const auto& info) {
    QByteArray name(info.param);
    name.replace('-', '_').replace('.', '_');
    return std::string(name.constData());
});

// Formats that the fixtures show, checked at the characters that carry them.
QTextCharFormat formatAt(const QTextDocument& doc, const QString& text)
{
    const QTextCursor hit = doc.find(text);
    // A text that is not found gives a default format, so the property checks that follow see
    // default values instead of stopping the test.
    if (hit.isNull())
        return {};
    // QTextCursor only takes a non-const document; the cursor is only used to read a format.
    QTextCursor c(const_cast<QTextDocument*>(&doc));
    // A cursor's charFormat is the format of the character before its position, so one past the
    // match start reads the match's first character.
    c.setPosition(hit.selectionStart() + 1);
    return c.charFormat();
}

TEST(RtfFixtureFormats, CharacterFormatsAndColours)
{
    QTextDocument doc;
    loadRtf(doc, readFixture("rtfjs-colors.rtf"));
    EXPECT_EQ(formatAt(doc, "Colored Line").foreground().color(), QColor(0, 255, 0));
    EXPECT_EQ(formatAt(doc, "Highlighted Line").background().color(), QColor(255, 0, 0));
    EXPECT_FALSE(formatAt(doc, "Normal Line 1").hasProperty(QTextFormat::ForegroundBrush)); // \cf0: automatic
    EXPECT_EQ(formatAt(doc, "Normal Line 1").fontFamilies().toStringList(), QStringList{"Courier New"});
    EXPECT_DOUBLE_EQ(formatAt(doc, "Normal Line 1").fontPointSize(), 8.5);

    loadRtf(doc, readFixture("rtfjs-paragraph-properties.rtf"));
    // The same doc is reloaded for each fixture, so loadRtf is expected to replace the earlier
    // contents rather than append to them.
    EXPECT_DOUBLE_EQ(formatAt(doc, "is a").fontPointSize(), 22);
    EXPECT_EQ(formatAt(doc, "simple").fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatAt(doc, "five").fontUnderline());
    EXPECT_TRUE(formatAt(doc, "paragraph doc").fontItalic());
    EXPECT_FALSE(formatAt(doc, "document").fontUnderline());

    loadRtf(doc, readFixture("rtfjs-superscript-subscript.rtf"));
    EXPECT_EQ(formatAt(doc, "super").verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_EQ(formatAt(doc, "sub").verticalAlignment(), QTextCharFormat::AlignSubScript);
    EXPECT_EQ(formatAt(doc, "and normal").verticalAlignment(), QTextCharFormat::AlignNormal);
}

TEST(RtfFixtureFormats, ParagraphsListsAndLinks)
{
    QTextDocument doc;
    loadRtf(doc, readFixture("rtfjs-paragraph-properties.rtf"));
    const QTextBlock centred = doc.find("line break and it").block();
    // Masking with AlignHorizontal_Mask drops any vertical flags, so only the horizontal alignment
    // is compared.
    EXPECT_EQ(centred.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(doc.find("fourth").block().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // Twips are divided by 15 to get the stored value: 200 / 15 gives about 13.33.
    EXPECT_DOUBLE_EQ(centred.blockFormat().bottomMargin(), 200 / 15.0); // \sa200
    EXPECT_EQ(centred.blockFormat().lineHeightType(), QTextBlockFormat::ProportionalHeight);
    // With \slmult1 the \sl value counts in multiples of 240: 276 / 240 = 1.15, stored as a
    // proportional height of 115.
    EXPECT_DOUBLE_EQ(centred.blockFormat().lineHeight(), 115); // \sl276\slmult1

    loadRtf(doc, readFixture("rtfpipe-Issue53.rtf"));
    // Issue53 reads as four blocks: three in a disc bullet list and a last block in a decimal list
    // whose numbers end in ")".
    ASSERT_EQ(doc.blockCount(), 4);
    QTextList* bullets = doc.begin().textList();
    ASSERT_NE(bullets, nullptr);
    EXPECT_EQ(bullets->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(bullets->count(), 3);
    QTextList* numbers = doc.lastBlock().textList();
    ASSERT_NE(numbers, nullptr);
    EXPECT_EQ(numbers->format().style(), QTextListFormat::ListDecimal);
    EXPECT_EQ(numbers->format().numberSuffix(), ")");

    loadRtf(doc, readFixture("rtfpipe-RtfParserTest_8.rtf"));
    const QTextBlockFormat hanging = doc.find(QString::fromUtf8("加入代理服务器管理器")).block().blockFormat();
    // -360 / 15 = -24 and 360 / 15 = 24: the first line starts at the left edge and later lines
    // are indented.
    EXPECT_DOUBLE_EQ(hanging.textIndent(), -24); // \fi-360
    EXPECT_DOUBLE_EQ(hanging.leftMargin(), 24);  // \li360

    loadRtf(doc, readFixture("rtfjs-hyperlink.rtf"));
    const QTextCharFormat link = formatAt(doc, "this pro");
    EXPECT_TRUE(link.isAnchor());
    EXPECT_EQ(link.anchorHref(), "https://github.com/tbluemel/rtf.js");
    EXPECT_TRUE(link.fontUnderline());
    EXPECT_EQ(formatAt(doc, "ject").fontWeight(), QFont::Normal);
    EXPECT_FALSE(formatAt(doc, " link in a").isAnchor());
}

TEST(RtfFixtureFormats, MetafilesShowTheirBitmapAndAreKept)
{
    QTextDocument doc;
    const QByteArray rtf = readFixture("rtfjs-simplepict.rtf");
    loadRtf(doc, rtf);
    int pictures = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat())
                continue;
            ++pictures;
            const QTextImageFormat im = f.toImageFormat();
            // PICT_KEPT marks a picture that keeps its source group; PROP_RAW_RTF holds that group
            // byte for byte, which is why it must occur in the fixture unchanged.
            EXPECT_EQ(im.intProperty(PROP_PICT_KIND), PICT_KEPT);
            const QByteArray raw = im.property(PROP_RAW_RTF).toByteArray();
            EXPECT_TRUE(raw.startsWith("{\\pict\\wmetafile8"));
            EXPECT_TRUE(rtf.contains(raw));
            // 2010 / 15 = 134 pixels wide.
            EXPECT_NEAR(im.width(), 2010 / 15.0, 0.01); // \picwgoal
            const QImage shown = doc.resource(QTextDocument::ImageResource, QUrl(im.name())).value<QImage>();
            EXPECT_GT(shown.width(), 32) << "the bitmap inside the metafile, not the stand-in";
        }
    // Exactly three image characters are expected in the whole fixture.
    EXPECT_EQ(pictures, 3);
}
} // namespace

// Footnote marks: the automatic number shows, the footnote's text does not, and both are written back
// once each, also when the user typed right after the mark.
TEST(RtfFixtureFormats, FootnotesKeepTheirNumberAndText)
{
    QTextDocument doc;
    loadRtf(doc, readFixture("corvellum-footnote-number.rtf"));
    // The match's first character is the footnote number "1", which has to read as superscript.
    EXPECT_EQ(formatAt(doc, "1 and").verticalAlignment(), QTextCharFormat::AlignSuperScript);

    QTextCursor c = doc.find("note1");
    // After clearSelection the cursor sits at the end of the match, just after "1", so the
    // inserted "x" takes the format of the character before it.
    c.clearSelection();
    c.insertText("x"); // takes the mark's format
    ASSERT_EQ(doc.toPlainText().left(30), "Text with a note1x and more2.\n");

    const QByteArray written = writeRtf(doc);
    EXPECT_EQ(written.count("The note itself."), 1);
    EXPECT_EQ(written.count("Second."), 1);
    // Each number written as \chftn in the output counts here, including those inside the two
    // notes.
    EXPECT_EQ(written.count("\\chftn"), 4); // two marks and two in the notes; a number without a note is text

    QTextDocument again;
    loadRtf(again, written);
    EXPECT_EQ(again.toPlainText(), doc.toPlainText());
    // Writing the reread copy must give the same bytes, so the typed "x" does not change how the
    // marks are written.
    EXPECT_EQ(writeRtf(again), written);
}
