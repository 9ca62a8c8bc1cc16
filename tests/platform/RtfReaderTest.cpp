// The reader on small pieces of RTF: characters, code pages, skipped groups, pictures, objects and
// damaged or hostile input.
#include "DocumentDescription.h"
#include "platform/rtf/RtfModel.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"
#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace platform::rtf;

namespace {

// The text with every paragraph and line end as "\n" (and no-break spaces kept).
QString read(const QByteArray& rtf)
{
    // A fresh document on each call, so no state from an earlier case carries over.
    QTextDocument doc;
    loadRtf(doc, rtf);
    // toRawText keeps no-break spaces and Unicode separators as they are; toPlainText would turn
    // no-break spaces into plain spaces and hide the \~ case.
    QString text = doc.toRawText();
    // Paragraph and line separators both become "\n", so "\par" and "\line" look alike in the
    // expected texts.
    text.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
    return text;
}

// One reader case: what names it in failures, rtf is the input bytes and text is the expected
// result of read.
struct TextCase {
    const char* what;
    const char* rtf;
    const char* text; // UTF-8
};

// Each case runs through read(), so the expected text is the raw document text with paragraph and
// line ends as "\n"; cases cover Unicode skip counts, code pages from the document and from fonts,
// skipped destinations, footnotes, fields, objects, binary data and broken input.
const TextCase kTextCases[] = {
    {"unicode with its stand-in", "{\\rtf1 a\\u8364?b}", "a€b"},
    {"two stand-in bytes", "{\\rtf1\\uc2 \\u8364\\'80\\'80b}", "€b"},
    {"stand-in count is group-local", "{\\rtf1{\\uc2 x}\\u233?y}", "xéy"},
    {"negative unicode", "{\\rtf1\\u-3913?}", "\xef\x82\xb7"},
    {"ansi code page", "{\\rtf1\\ansi\\ansicpg1251 \\'c0}", "А"},
    {"cp1252 by default", "{\\rtf1\\ansi \\'80\\'e9}", "€é"},
    {"font character set wins", "{\\rtf1\\ansicpg1252{\\fonttbl{\\f0\\fcharset204 X;}}\\f0\\'c0}", "А"},
    {"double-byte code page", "{\\rtf1{\\fonttbl{\\f0\\fcharset128 MS;}}\\f0\\'83\\'6f}", "バ"},
    {"ANSI font in a Japanese document is Western", "{\\rtf1\\ansicpg932{\\fonttbl{\\f0\\fcharset0 A;}}\\f0 J\\'e4rvi}",
        "Järvi"},
    {"default font takes the document's code page", "{\\rtf1\\ansicpg932{\\fonttbl{\\f0\\fcharset1 A;}}\\f0\\'83\\'6f}",
        "バ"},
    {"a font without a set takes it too", "{\\rtf1\\ansicpg1251{\\fonttbl{\\f0 A;}}\\f0\\'c0}", "А"},
    {"symbol font stays single-byte", "{\\rtf1\\ansicpg932{\\fonttbl{\\f0\\fcharset2 Symbol;}}\\f0\\'b7\\'41}", "·A"},
    {"Mac Roman font", "{\\rtf1{\\fonttbl{\\f0\\fcharset77 M;}}\\f0\\'8a}", "ä"},
    {"symbols", "{\\rtf1 a\\emdash b\\endash c\\lquote\\rquote\\ldblquote\\rdblquote\\bullet}", "a—b–c‘’“”•"},
    {"special spaces and hyphens", "{\\rtf1 a\\~b\\_c\\-d}",
        "a\xc2\xa0"
        "b\xe2\x80\x91"
        "c\xc2\xad"
        "d"},
    {"escaped braces", "{\\rtf1 \\{a\\}\\\\}", "{a}\\"},
    {"tab and line", "{\\rtf1 a\\tab b\\line c}", "a\tb\nc"},
    {"starred and known destinations skipped", "{\\rtf1{\\*\\unknown hidden}{\\info{\\title T}}{\\*\\generator G;}v}",
        "v"},
    {"list text skipped", "{\\rtf1{\\pntext\\'B7\\tab}A}", "A"},
    {"unicode alternative of upr", "{\\rtf1{\\upr{ansi}{\\*\\ud{uni}}}}", "uni"},
    {"hidden text is kept as text", "{\\rtf1 a{\\v hidden}b}", "ahiddenb"},
    {"footnote number shows, its text does not", "{\\rtf1 a{\\super\\chftn}{\\*\\footnote{\\super\\chftn} x}b}", "a1b"},
    {"footnotes count from ftnstart", "{\\rtf1\\ftnstart4 a\\chftn{\\footnote x}b\\chftn{\\footnote y}}", "a4b5"},
    {"a footnote with a mark of its own", "{\\rtf1 a*{\\footnote x}b}", "a*b"},
    {"a footnote with nothing before it is kept as an object", "{\\rtf1{\\footnote x}b}",
        "\xef\xbf\xbc"
        "b"},
    {"field result", "{\\rtf1{\\field{\\*\\fldinst PAGE}{\\fldrslt 3}}}", "3"},
    {"binary data is not RTF", "{\\rtf1 a{\\*\\x\\bin5 }}}}}}b}", "ab"},
    {"binary data past the end", "{\\rtf1 a\\bin999999999 xyz", "a"},
    {"negative binary length", "{\\rtf1 a\\bin-5 b}", "ab"},
    {"last paragraph mark opens no paragraph", "{\\rtf1 a\\par}", "a"},
    {"an empty last paragraph stays", "{\\rtf1 a\\par\\par}", "a\n"},
    {"a line end after a backslash is a paragraph", "{\\rtf1 a\\\r\nb}", "a\nb"},
    {"unclosed groups", "{\\rtf1 abc", "abc"},
    {"text after the root group", "{\\rtf1 abc}}}}def", "abc"},
    {"oversized parameter", "{\\rtf1\\fs99999999999999999 a\\li-99999999999 b}", "ab"},
    {"broken hex escape", "{\\rtf1 a\\'z}", "a?z"},
    {"lone backslash at the end", "{\\rtf1 a\\", "a"},
    {"an object's result adds no paragraph", "{\\rtf1 a{\\object{\\result x\\par y}}b}",
        "a\xef\xbf\xbc"
        "b"},
    {"nor text from a field in it", "{\\rtf1{\\object{\\result{\\field{\\*\\fldinst x}{\\fldrslt y}}}}}",
        "\xef\xbf\xbc"},
    {"an object in an object is part of it", "{\\rtf1 a{\\object{\\result{\\object{}}}}b}",
        "a\xef\xbf\xbc"
        "b"},
    {"an unclosed object shows nothing", "{\\rtf{\\object{\\result{\\object{}}", ""},
    {"nor from a field inside a table in it", "{\\rtf1{\\object{\\result{\\colortbl ;{\\field{\\fldrslt x}}}}}}",
        "\xef\xbf\xbc"},
    {"tables in a kept object change no text around it",
        "{\\rtf1\\ansicpg1252{\\fonttbl{\\f0\\fcharset0 "
        "A;}}\\f0{\\object{\\result{\\ansicpg1251{\\fonttbl{\\f0\\fcharset134 B;}}}}}\\'e9}",
        "\xef\xbf\xbc\xc3\xa9"},
    {"a nested row end ends the row", "{\\rtf1 a\\nestcell b\\nestcell\\nestrow c}", "a\tb\t\nc"},
    {"nested rows' plain form read when nothing nested was", "{\\rtf1 a{\\nonesttables\\par b}c}", "a\nbc"},
    {"control characters are no text", "{\\rtf1 a\x0e\\'01\\u0?\\u65532?b}", "ab"},
    {"not RTF: text in Windows-1252", "plain\r\ntext \x80", "plain\ntext €"},
};

// googletest calls this to print a parameter, so failures show the case's name instead of the
// struct's bytes.
void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.what;
}

class ReaderText : public ::testing::TestWithParam<TextCase> { };

TEST_P(ReaderText, GivesTheText)
{
    EXPECT_EQ(read(GetParam().rtf), QString::fromUtf8(GetParam().text)) << GetParam().what;
}

// No name generator is given, so the instances are numbered in array order and PrintTo's text
// identifies the case.
INSTANTIATE_TEST_SUITE_P(Rtf, ReaderText, ::testing::ValuesIn(kTextCases));

TEST(RtfReader, PlainTextAndStatus)
{
    QTextDocument doc;
    // Input without an RTF header reads as plain text and reports RTF_READ_PLAIN.
    EXPECT_EQ(loadRtf(doc, "just text"), RTF_READ_PLAIN);
    // Whitespace and line ends before "{\rtf" still count as RTF.
    EXPECT_EQ(loadRtf(doc, "  \r\n{\\rtf1 x}"), RTF_READ_OKAY);
    EXPECT_EQ(doc.toPlainText(), "x");
    // Empty input also reports plain text and leaves the document empty.
    EXPECT_EQ(loadRtf(doc, ""), RTF_READ_PLAIN);
    EXPECT_TRUE(doc.isEmpty());
}

TEST(RtfReader, HyperlinkTargets)
{
    // Cases: a quoted target; the HYPERLINK keyword and target split across formatting groups; a
    // \l part added after "#" while the \o tip does not enter the href; a lower-case keyword with
    // an unquoted target.
    struct {
        const char* rtf;
        const char* href;
    } cases[] = {
        {"{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"http://a/\"}{\\fldrslt t}}}", "http://a/"},
        {"{\\rtf1{\\field{\\*\\fldinst{\\b HYPERLINK}{\\i  \"u\"}}{\\fldrslt t}}}", "u"},
        {"{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"f.htm\" \\\\l \"part\" \\\\o \"tip\"}{\\fldrslt t}}}", "f.htm#part"},
        {"{\\rtf1{\\field{\\*\\fldinst hyperlink www.x.org}{\\fldrslt t}}}", "www.x.org"},
    };
    for (const auto& c : cases) {
        QTextDocument doc;
        loadRtf(doc, c.rtf);
        QTextCursor at(&doc);
        // Position 1 reads the format of the first character of the field result "t", which
        // carries the link.
        at.setPosition(1);
        EXPECT_EQ(at.charFormat().anchorHref(), c.href) << c.rtf;
    }
}

// A table nested in a cell, in the form word processors write it: the nested row's end in its properties,
// then a plain form of the row for readers that skip nested tables.
TEST(RtfReader, NestedTableCellsKeepTheirWordsApart)
{
    const QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Calibri;}}\r\n"
                           "\\trowd\\cellx4000\\cellx8000\r\n"
                           "\\pard\\intbl\\itap1 Outer A\\cell\r\n"
                           "\\pard\\intbl\\itap2 Deep A\\nestcell Deep B\\nestcell\r\n"
                           "\\pard\\intbl\\itap2{\\*\\nesttableprops\\trowd\\irow0\\trgaph108\\cellx1800\\cellx3600"
                           "\\nestrow}{\\nonesttables\\par}\r\n"
                           "\\pard\\intbl\\itap1 \\cell\r\n"
                           "{\\trowd\\irow0\\trgaph108\\cellx4000\\cellx8000\\row}\r\n"
                           "\\pard After\\par}";
    // The nested cells end in tabs and \nestrow ends the nested row, so the {\nonesttables\par}
    // plain form adds no second paragraph; \row gives the "\n" before "After".
    EXPECT_EQ(read(rtf), "Outer A\tDeep A\tDeep B\t\n\t\nAfter");
    // The search reads the same words: none glued to the next cell's.
    const QStringList paragraphs = rtfParagraphs(rtf);
    // -1 means "ADeep" is found in no paragraph: the tab at \nestcell keeps "Outer A" and "Deep A"
    // apart for a search too.
    EXPECT_EQ(findInParagraphs(paragraphs, "ADeep"), -1);
    EXPECT_EQ(paragraphs, (QStringList{"Outer A\tDeep A\tDeep B\t", "\t", "After"}));
}

TEST(RtfReader, DeepNestingNeitherCrashesNorRecurses)
{
    QByteArray rtf = "{\\rtf1 a";
    // 200000 opening braces before "deep" and as many closing ones after; only the text around
    // them is checked, not whether "deep" is kept.
    rtf += QByteArray(200000, '{') + "deep" + QByteArray(200000, '}') + "b}";
    QTextDocument doc;
    EXPECT_EQ(loadRtf(doc, rtf), RTF_READ_OKAY);
    EXPECT_TRUE(doc.toPlainText().startsWith('a'));
    EXPECT_TRUE(doc.toPlainText().endsWith('b'));
    // groups within the limit keep their text
    QByteArray shallow = "{\\rtf1 " + QByteArray(500, '{') + "kept" + QByteArray(500, '}') + "}";
    // 500 levels are expected to be within the reader's limit, so the inner text must survive
    // whole.
    EXPECT_EQ(read(shallow), "kept");
}

TEST(RtfReader, InsertingReplacesTheSelectionOnly)
{
    QTextDocument doc;
    doc.setPlainText("Hello World");
    QTextCursor c(&doc);
    c.setPosition(6);
    // Positions 6 to 11 select "World", the only part that is replaced.
    c.setPosition(11, QTextCursor::KeepAnchor);
    insertRtf(c, "{\\rtf1 \\b Earth}");
    EXPECT_EQ(doc.toPlainText(), "Hello Earth");
    QTextCursor at(&doc);
    at.setPosition(3);
    // Position 3 reads "l" in "Hello", which must stay normal; position 8 reads inside "Earth",
    // which takes the inserted \b.
    EXPECT_EQ(at.charFormat().fontWeight(), QFont::Normal);
    at.setPosition(8);
    EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);

    // paragraphs go in between, the rest of the paragraph stays behind them
    doc.setPlainText("XY");
    QTextCursor mid(&doc);
    mid.setPosition(1);
    insertRtf(mid, "{\\rtf1 a\\par b}");
    EXPECT_EQ(doc.toPlainText(), "Xa\nbY");
    // "Xa\nbY": X, a, the paragraph break and b fill positions 0 to 3, so the cursor ends at 4,
    // after the inserted text and before "Y".
    EXPECT_EQ(mid.position(), 4);
}

QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Saving as PNG to the buffer, so the bytes can be put into RTF as hex or after \bin.
    image.save(&buffer, "PNG");
    return bytes;
}

QImage testImage()
{
    // A 7 by 5 RGB32 image whose pixels differ by position, so a mirrored or shifted decode would
    // not compare equal.
    QImage image(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            image.setPixel(x, y, qRgb(x * 30, y * 50, 90));
    return image;
}

QTextImageFormat onlyPicture(const QTextDocument& doc)
{
    QTextImageFormat found;
    int count = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                found = it.fragment().charFormat().toImageFormat();
                // Fragment lengths are added, not fragments, so two image characters in one
                // fragment still count as two.
                count += static_cast<int>(it.fragment().length());
            }
    // The check does not stop the test; with several pictures the last one found is returned.
    EXPECT_EQ(count, 1);
    return found;
}

QImage shownImage(const QTextDocument& doc, const QTextImageFormat& f)
{
    // Looks up the image the document has for the format's name, as a renderer would.
    return doc.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
}

TEST(RtfReaderPictures, PngJpegDibAndBinaryData)
{
    const QImage image = testImage();
    const QByteArray pngBytes = png(image);
    // hexadecimal PNG with size and scaling
    {
        QTextDocument doc;
        loadRtf(doc,
            "{\\rtf1 {\\pict\\pngblip\\picw7\\pich5\\picwgoal1500\\pichgoal750\\picscalex50 " + pngBytes.toHex()
                + "}}");
        const QTextImageFormat f = onlyPicture(doc);
        EXPECT_EQ(f.intProperty(PROP_PICT_KIND), PICT_PNG);
        EXPECT_EQ(f.property(PROP_PICT_DATA).toByteArray(), pngBytes);
        // 1500 twips / 15 = 100, halved by \picscalex50 to 50.
        EXPECT_DOUBLE_EQ(f.width(), 50);  // 1500 twips at 50 %
        // There is no \picscaley, so height stays 750 / 15 = 50.
        EXPECT_DOUBLE_EQ(f.height(), 50); // 750 twips
        // Both sides go to RGB32 first so the pixels are compared, not the format the decoder
        // chose.
        EXPECT_EQ(shownImage(doc, f).convertToFormat(QImage::Format_RGB32), image);
    }
    // the same data after \bin
    {
        QTextDocument doc;
        // \bin takes its byte count as parameter, then one space, then the PNG bytes raw, so the
        // reader must not parse braces or backslashes inside them.
        loadRtf(doc, "{\\rtf1 {\\pict\\pngblip\\bin" + QByteArray::number(pngBytes.size()) + " " + pngBytes + "}}");
        const QTextImageFormat f = onlyPicture(doc);
        EXPECT_EQ(f.property(PROP_PICT_DATA).toByteArray(), pngBytes);
        const QByteArray written = writeRtf(doc);
        EXPECT_TRUE(isRtfOutputSafe(written));
        // The writer turns the binary data into hex, so the first 32 bytes appear as 64 hex
        // digits.
        EXPECT_TRUE(written.contains(pngBytes.toHex().left(64)));
    }
    // a DIB: BMP without its 14-byte file header
    {
        QByteArray bmp;
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "BMP");
        QTextDocument doc;
        // bmp.mid(14) drops the file header, leaving the bitmap info header and pixels as a DIB.
        loadRtf(doc, "{\\rtf1 {\\pict\\dibitmap0 " + bmp.mid(14).toHex() + "}}");
        const QTextImageFormat f = onlyPicture(doc);
        EXPECT_EQ(f.intProperty(PROP_PICT_KIND), PICT_DIB);
        EXPECT_EQ(shownImage(doc, f).convertToFormat(QImage::Format_RGB32), image);
        QTextDocument again;
        loadRtf(again, writeRtf(doc));
        // A DIB must come through write and reread with the same description.
        EXPECT_EQ(describeDocument(again), describeDocument(doc));
    }
}

TEST(RtfReaderPictures, ShapePictureIsPreferredAndObjectsShowTheirResult)
{
    const QByteArray hex = png(testImage()).toHex();
    QTextDocument doc;
    // A \shppict picture is chosen over the \nonshppict one for the same place, so only the PNG is
    // read.
    loadRtf(doc, "{\\rtf1 {\\*\\shppict{\\pict\\pngblip " + hex + "}}{\\nonshppict{\\pict\\wmetafile8 0100}}}");
    EXPECT_EQ(onlyPicture(doc).intProperty(PROP_PICT_KIND), PICT_PNG);

    const QByteArray object = "{\\object\\objemb{\\*\\objclass Paint.Picture}\\objw100\\objh50{\\*\\objdata 01050000}"
                              "{\\result{\\pict\\pngblip\\picwgoal1500\\pichgoal750 "
        + hex + "}}}";
    loadRtf(doc, "{\\rtf1 a" + object + "b}");
    // The object becomes a single object replacement character between "a" and "b".
    EXPECT_EQ(doc.toPlainText(), QString("a") + QChar::ObjectReplacementCharacter + "b");
    const QTextImageFormat f = onlyPicture(doc);
    EXPECT_EQ(f.intProperty(PROP_PICT_KIND), PICT_KEPT);
    // The object group is kept byte for byte, so the writer can put back its data along with its
    // result.
    EXPECT_EQ(f.property(PROP_RAW_RTF).toByteArray(), object);
    // The image shown is the PNG from \result, at its 7 by 5 pixels.
    EXPECT_EQ(shownImage(doc, f).size(), QSize(7, 5));
    // 100 is what the result picture's \picwgoal1500 gives at 1500 / 15.
    EXPECT_DOUBLE_EQ(f.width(), 100);
    // written back whole: the object's data and its result
    const QByteArray written = writeRtf(doc);
    EXPECT_TRUE(written.contains("{\\object\\objemb{\\*\\objclass Paint.Picture}"));
    // The writer may put a line break after \objdata, so both forms are accepted.
    EXPECT_TRUE(written.contains("{\\*\\objdata 01050000}") || written.contains("{\\*\\objdata\r\n01050000"));
    QTextDocument again;
    loadRtf(again, written);
    EXPECT_EQ(describeDocument(again), describeDocument(doc));
}

TEST(RtfReaderPictures, UndecodablePicturesAreKept)
{
    // The hex is too short to be a full PNG, so decoding fails and the group is kept as it is.
    const QByteArray broken = "{\\pict\\pngblip\\picwgoal300\\pichgoal300 89504e470d0a1a0a0000}";
    QTextDocument doc;
    loadRtf(doc, "{\\rtf1 x" + broken + "y}");
    const QTextImageFormat f = onlyPicture(doc);
    EXPECT_EQ(f.intProperty(PROP_PICT_KIND), PICT_KEPT);
    EXPECT_EQ(f.property(PROP_RAW_RTF).toByteArray(), broken);
    // 300 twips / 15 = 20, taken from \picwgoal even though nothing was decoded.
    EXPECT_DOUBLE_EQ(f.width(), 20);
    EXPECT_FALSE(shownImage(doc, f).isNull()); // a stand-in
    // The undecodable bytes are written back as they were read.
    EXPECT_TRUE(writeRtf(doc).contains("89504e470d0a1a0a0000"));

    // a bitmap that claims to be enormous is not decoded
    QByteArray dib(40, '\0');
    dib[0] = 40;
    dib[4] = char(0xff);
    dib[5] = char(0xff);
    dib[6] = char(0xff);
    dib[7] = 0x7f; // width 2^31-1
    dib[8] = 1;
    dib[12] = 1;
    dib[14] = 24;
    loadRtf(doc, "{\\rtf1 {\\pict\\dibitmap0 " + dib.toHex() + "}}");
    // The oversized bitmap is kept as raw RTF and not decoded.
    EXPECT_EQ(onlyPicture(doc).intProperty(PROP_PICT_KIND), PICT_KEPT);
}
} // namespace
