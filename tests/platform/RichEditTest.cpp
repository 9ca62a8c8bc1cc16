// The rich-text field as the pages use it: attributes through its own API survive stream out and in,
// protected text asks before an edit, links, lines as shown, find, zoom and the Tab key.
#include "DocumentDescription.h"
#include "common/PdfReading.h"
#include "platform/RichEdit.h"
#include "platform/rtf/LinkDetector.h"
#include "platform/rtf/RtfWriter.h"
#include <QApplication>
#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace platform;

namespace {

// Sends a press and then a release straight to the field, with the given text as the typed
// characters.
void key(RichEdit& edit, int k, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, k, mods, text);
    QApplication::sendEvent(&edit, &press);
    QKeyEvent release(QEvent::KeyRelease, k, mods, text);
    QApplication::sendEvent(&edit, &release);
}

void type(RichEdit& edit, const QString& text)
{
    // Letters map to their key codes, so 'c' becomes Key_A + 2, which is Key_C. Any other
    // character is sent as the Space key but still carries its own text.
    for (QChar c : text)
        key(edit, c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : Qt::Key_Space, Qt::NoModifier, QString(c));
}

// The clipboard's side of the field (copy, paste and drop go through these).
struct MimeEdit : RichEdit {
    using RichEdit::insertFromMimeData;
    // Exposes the protected creation of clipboard data so tests can inspect and paste it.
    QMimeData* mimeOfSelection() const { return createMimeDataFromSelection(); }
};

// A field with every character and paragraph attribute, built through the control.
void buildFormattedField(RichEdit& edit)
{
    edit.setFontFamily("DejaVu Sans");
    edit.insertPlainText("plain ");
    // Starts from the current attributes, changes one and applies only the bits in mask, then
    // types the text. It then sets plain 10-point attributes in full, so the next run starts
    // without the previous change.
    auto styled = [&](const QString& text, auto&& set, unsigned mask) {
        TTextAttributes a = edit.selAttributes();
        set(a);
        edit.setSelAttributes(a, mask);
        edit.insertPlainText(text);
        TTextAttributes normal;
        normal.name = "DejaVu Sans";
        normal.size = 10;
        edit.setSelAttributes(normal, ATTR_ALL);
    };
    styled(
        "bold ", [](TTextAttributes& a) { a.bold = true; }, ATTR_BOLD);
    styled(
        "italic ", [](TTextAttributes& a) { a.italic = true; }, ATTR_ITALIC);
    styled(
        "under ", [](TTextAttributes& a) { a.underline = true; }, ATTR_UNDERLINE);
    styled(
        "strike ", [](TTextAttributes& a) { a.strikeOut = true; }, ATTR_STRIKEOUT);
    styled(
        "red ", [](TTextAttributes& a) { a.color = QColor(0xFF, 0, 0); }, ATTR_COLOR);
    styled(
        "marked ", [](TTextAttributes& a) { a.backColor = QColor(0x66, 0xFF, 0xFF); }, ATTR_BACKCOLOR);
    styled(
        "big ", [](TTextAttributes& a) { a.size = 17; }, ATTR_SIZE);
    styled(
        "mono ", [](TTextAttributes& a) { a.name = "DejaVu Sans Mono"; }, ATTR_NAME);
    styled(
        "up", [](TTextAttributes& a) { a.vertical = 1; }, ATTR_VERTICAL);
    styled(
        "down ", [](TTextAttributes& a) { a.vertical = 2; }, ATTR_VERTICAL);
    styled(
        "locked", [](TTextAttributes& a) { a.protect = true; }, ATTR_PROTECTED);
    styled(
        QString::fromUtf8(" Привет"),
        [](TTextAttributes& a) {
            a.charset = 204;
            a.pitch = 2;
        },
        ATTR_CHARSET | ATTR_PITCH);
    // Mask 0 changes nothing; this run adds non-ASCII characters and a tab to the plain text.
    styled(
        QString::fromUtf8(" äöü€ 字\tend"), [](TTextAttributes&) {}, 0);

    // Paragraph attributes set next apply to the block that holds the caret, the new one.
    edit.textCursor().insertBlock();
    edit.insertPlainText("centred and indented");
    TParaAttributes p;
    p.alignment = Qt::AlignHCenter;
    p.firstIndent = 10;
    p.leftIndent = 20;
    p.rightIndent = 6;
    p.spaceBefore = 4;
    p.spaceAfter = 8;
    p.lineSpacing = 150;
    edit.setParaAttributes(p, PARA_ALL);

    edit.textCursor().insertBlock();
    // Resets paragraph attributes so the new block does not inherit centring and indents from the
    // one before.
    edit.setParaAttributes(TParaAttributes{}, PARA_ALL);
    edit.insertPlainText("first bullet");
    TParaAttributes bullets;
    bullets.numbering = true;
    // Numbering is set on the first bullet; the next insertBlock continues the list, so "second
    // bullet" is numbered as well.
    edit.setParaAttributes(bullets, PARA_NUMBERING);
    edit.textCursor().insertBlock();
    edit.insertPlainText("second bullet");

    edit.textCursor().insertBlock();
    edit.setParaAttributes(TParaAttributes{}, PARA_ALL);
    edit.insertPlainText("right");
    TParaAttributes right;
    right.alignment = Qt::AlignRight;
    edit.setParaAttributes(right, PARA_ALIGNMENT);
    edit.textCursor().insertBlock();
    edit.setParaAttributes(TParaAttributes{}, PARA_ALL);
    // A solid 12 by 9 picture becomes the object in the last block.
    QImage picture(12, 9, QImage::Format_RGB32);
    picture.fill(QColor(10, 200, 30));
    ASSERT_TRUE(edit.insertPicture(picture));
    edit.insertPlainText(" after the picture");
}

TEST(RichEditRoundTrip, EveryAttributeSurvivesStreamOutAndIn)
{
    RichEdit edit;
    buildFormattedField(edit);
    const QByteArray rtf = edit.streamOut();
    EXPECT_TRUE(rtf::isRtfOutputSafe(rtf));

    RichEdit copy;
    EXPECT_TRUE(copy.streamIn(rtf));
    // The full descriptions must match, so any attribute lost or changed in stream out and in
    // shows up as a differing line.
    EXPECT_EQ(describeDocument(*copy.document()), describeDocument(*edit.document()));
    EXPECT_TRUE(copy.areThereObjects());

    // spot checks through the control's own reading of the attributes
    copy.setSelection(copy.findText("big", 0), 3);
    EXPECT_DOUBLE_EQ(copy.selAttributes().size, 17);
    copy.setSelection(copy.findText("red", 0), 3);
    EXPECT_EQ(copy.selAttributes().color, QColor(0xFF, 0, 0));
    copy.setSelection(copy.findText("locked", 0), 6);
    EXPECT_TRUE(copy.selAttributes().protect);
    copy.setSelection(copy.findText(QString::fromUtf8("Привет"), 0), 2);
    EXPECT_EQ(copy.selAttributes().charset, 204);
    // A zero-length selection at "centred" makes paraAttributes read that paragraph.
    copy.setSelection(copy.findText("centred", 0), 0);
    const TParaAttributes p = copy.paraAttributes();
    EXPECT_EQ(p.alignment, Qt::AlignHCenter);
    EXPECT_DOUBLE_EQ(p.firstIndent, 10);
    EXPECT_DOUBLE_EQ(p.leftIndent, 20);
    EXPECT_DOUBLE_EQ(p.lineSpacing, 150);
    copy.setSelection(copy.findText("second bullet", 0), 0);
    EXPECT_TRUE(copy.paraAttributes().numbering);
}

TEST(RichEditRoundTrip, SelectionStreamsAndThePasteFormat)
{
    MimeEdit edit;
    buildFormattedField(edit);
    // Eleven characters from "bold" cover "bold italic", which spans two differently styled runs.
    edit.setSelection(edit.findText("bold", 0), 11); // "bold italic"
    const QByteArray part = edit.streamOutSelection();
    RichEdit target;
    target.setPlainText("[]");
    // The caret sits between the brackets, so the streamed part lands inside them.
    target.setSelection(1, 0);
    target.streamInSelection(part);
    EXPECT_EQ(target.toPlainText(), "[bold italic]");
    // "bold" is at positions 1 to 4 and "italic" at 6 to 11 of the target.
    target.setSelection(1, 4);
    EXPECT_TRUE(target.selAttributes().bold);
    target.setSelection(6, 6);
    EXPECT_TRUE(target.selAttributes().italic);

    // copy and paste carry RTF, so pictures and kept objects survive them
    edit.selectAll();
    // The test owns the returned clipboard data.
    std::unique_ptr<QMimeData> data(edit.mimeOfSelection());
    ASSERT_TRUE(data->hasFormat("text/rtf"));
    MimeEdit pasted;
    // Pasting the whole field keeps its picture and its text.
    pasted.insertFromMimeData(data.get());
    EXPECT_TRUE(pasted.areThereObjects());
    EXPECT_EQ(pasted.toPlainText(), edit.toPlainText());
}

TEST(RichEditProtection, EditsOfProtectedTextAskFirst)
{
    MimeEdit edit;
    edit.setPlainText("open ");
    edit.moveCursor(QTextCursor::End);
    TTextAttributes locked = edit.selAttributes();
    locked.protect = true;
    edit.setSelAttributes(locked, ATTR_PROTECTED);
    // "open " is unprotected at 0 to 4 and "locked" is protected at 5 to 10.
    edit.insertPlainText("locked");
    QList<std::pair<int, int>> asked;
    bool allow = false;
    // The receiver gets the start and end of the change and a flag; leaving the flag false refuses
    // the edit.
    QObject::connect(&edit, &RichEdit::protectChange, [&](int s, int e, bool* ok) {
        asked.append({s, e});
        *ok = allow;
    });

    // typing inside, deleting, cutting and pasting over protected text are refused
    edit.setSelection(7, 0);
    type(edit, "x");
    key(edit, Qt::Key_Backspace);
    key(edit, Qt::Key_Delete);
    edit.setSelection(3, 4);
    key(edit, Qt::Key_X, Qt::ControlModifier);
    QMimeData pastedText;
    pastedText.setText("pasted");
    edit.insertFromMimeData(&pastedText);
    EXPECT_EQ(edit.toPlainText(), "open locked");
    EXPECT_EQ(asked.size(), 5);
    EXPECT_EQ(asked.last(), std::make_pair(3, 7));

    // unprotected text is edited without a question
    edit.setSelection(1, 0);
    type(edit, "p");
    EXPECT_EQ(edit.toPlainText(), "oppen locked");
    EXPECT_EQ(asked.size(), 5);

    // a receiver that allows the change lets it through
    allow = true;
    // Position 9 is inside the moved "locked", so the allowed edit gives "loczked".
    edit.setSelection(9, 0);
    type(edit, "z");
    EXPECT_EQ(edit.toPlainText(), "oppen loczked");
}

TEST(RichEditLinks, DetectionAndClicks)
{
    struct {
        const char* text;
        QList<rtf::TLinkSpan> spans;
    } cases[] = {
        {"see www.example.com.", {{4, 15}}},
        {"(http://a.b/c?d=1) and mailto:x@y.z", {{1, 16}, {23, 12}}},
        {"http: alone, www. alone", {}},
        {"no link in awww.example.com", {}},
        {"FTP://UPPER.case/x", {{0, 18}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rtf::findLinks(QString::fromLatin1(c.text)), c.spans) << c.text;

    RichEdit edit;
    edit.resize(400, 200);
    edit.show();
    // Holds a HYPERLINK field with the result "here" and a plain web address that only auto
    // detection finds.
    edit.streamIn(
        "{\\rtf1 go {\\field{\\*\\fldinst HYPERLINK \"https://corvellum.example/\"}{\\fldrslt here}} or www.x.org}");
    EXPECT_EQ(edit.linkAt(edit.findText("here", 0) + 1), "https://corvellum.example/");
    EXPECT_EQ(edit.linkAt(edit.findText("www", 0) + 2), "www.x.org");
    // Position 0 is in no link and gives an empty string.
    EXPECT_EQ(edit.linkAt(0), "");
    // With detection off, the plain address no longer reports a link.
    edit.setAutoUrlDetect(false);
    EXPECT_EQ(edit.linkAt(edit.findText("www", 0) + 2), "");
    edit.setAutoUrlDetect(true);

    QStringList clicks;
    QObject::connect(&edit, &RichEdit::linkClicked, [&](const QString& url) { clicks.append(url); });
    // Clicks at the middle of the caret inside "here". The press and release on the viewport must
    // give exactly one linkClicked with the field's address.
    QTextCursor at(edit.document());
    at.setPosition(edit.findText("here", 0) + 2);
    const QPoint point = edit.cursorRect(at).center();
    QMouseEvent press(QEvent::MouseButtonPress, point, edit.viewport()->mapToGlobal(point), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, point, edit.viewport()->mapToGlobal(point), Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(edit.viewport(), &release);
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks.first(), "https://corvellum.example/");
}

TEST(RichEditLines, LinesAsShownCaretAndCharIndex)
{
    RichEdit edit;
    edit.resize(220, 300);
    edit.show();
    // Without word wrap, each paragraph or \line break is one line: first, second, soft, an empty
    // line, last, which makes 5.
    edit.setWordWrap(false);
    edit.streamIn("{\\rtf1 first\\par second\\line soft\\par\\par last}");
    EXPECT_EQ(edit.lineCount(), 5);
    EXPECT_EQ(edit.lineText(1), "second");
    EXPECT_EQ(edit.lineText(2), "soft");
    EXPECT_EQ(edit.lineText(3), "");
    EXPECT_EQ(edit.lineStart(4), edit.findText("last", 0));
    edit.setSelection(edit.findText("cond", 0), 0);
    EXPECT_EQ(edit.caretLine(), 1);
    EXPECT_EQ(edit.caretColumn(), 2);

    // word wrap splits a long paragraph into lines that together give it back
    const QString longText = QString("word ").repeated(60).trimmed();
    edit.setPlainText(longText);
    edit.setWordWrap(true);
    const int lines = edit.lineCount();
    EXPECT_GT(lines, 3);
    QString joined;
    for (int i = 0; i < lines; ++i)
        joined += edit.lineText(i);
    EXPECT_EQ(joined, longText);
    edit.setWordWrap(false);
    EXPECT_EQ(edit.lineCount(), 1);

    QTextCursor at(edit.document());
    // charIndexAt reverses cursorRect: the centre of the caret at 7 maps back to 7.
    at.setPosition(7);
    EXPECT_EQ(edit.charIndexAt(edit.cursorRect(at).center()), 7);
}

TEST(RichEditEditing, FindUndoTabsAndPictures)
{
    RichEdit edit;
    edit.setPlainText("Alpha beta alphabet\nBETA");
    // Search ignores case by default. The first "beta" is at 6; searching from 7, the next match
    // is "BETA" at 20.
    EXPECT_EQ(edit.findText("BETA", 0), 6);
    EXPECT_EQ(edit.findText("BETA", 7), 20);
    EXPECT_EQ(edit.findText("BETA", 0, -1, FIND_MATCHCASE), 20);
    // From 1 on, the only "alpha" is the start of "alphabet" at 11, which is not a whole word, so
    // the result is -1.
    EXPECT_EQ(edit.findText("alpha", 1, -1, FIND_WHOLEWORD), -1);
    EXPECT_EQ(edit.findText("alpha", 1), 11);
    // The third argument ends the search range. With 5, the match at 6 is outside it, while -1 in
    // the lines above searches to the end.
    EXPECT_EQ(edit.findText("beta", 0, 5), -1); // outside the range

    edit.setSelection(0, 0);
    EXPECT_FALSE(edit.canUndo());
    // Tab inserts a tab character rather than moving focus, and it counts as an undoable edit.
    key(edit, Qt::Key_Tab, Qt::NoModifier, "\t");
    EXPECT_TRUE(edit.toPlainText().startsWith('\t'));
    EXPECT_TRUE(edit.canUndo());
    edit.undo();
    EXPECT_TRUE(edit.toPlainText().startsWith('A'));
    EXPECT_TRUE(edit.canRedo());

    EXPECT_FALSE(edit.areThereObjects());
    QTemporaryDir dir;
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString jpeg = dir.filePath("p.jpg");
    ASSERT_TRUE(image.save(jpeg, "JPEG"));
    EXPECT_TRUE(edit.insertPictureFile(jpeg));
    // A missing file and a file that is not a picture both fail; only the JPEG becomes an object.
    EXPECT_FALSE(edit.insertPictureFile(dir.filePath("missing.png")));
    QFile bad(dir.filePath("bad.png"));
    bad.open(QIODevice::WriteOnly);
    bad.write("not a picture");
    bad.close();
    EXPECT_FALSE(edit.insertPictureFile(bad.fileName()));
    EXPECT_TRUE(edit.areThereObjects());
    // The inserted JPEG is written out as JPEG data in the RTF.
    EXPECT_TRUE(edit.streamOut().contains("\\jpegblip"));
}

TEST(RichEditZoom, ScalesTextIndentsAndPictures)
{
    RichEdit edit;
    edit.resize(600, 400);
    edit.setWordWrap(false);
    // Holds an indent of 600, text at two font sizes and a picture with a goal size of 1500 by
    // 1500, so zoom must scale text, indent and picture together.
    edit.streamIn("{\\rtf1\\li600 {\\fs20 small}{\\fs40 large}{\\pict\\dibitmap0\\picwgoal1500\\pichgoal1500 "
                  "28000000010000000100000001001800000000000400000000000000000000000000000000000000ffffff00}\\par}");
    auto size = [&] { return edit.document()->documentLayout()->documentSize(); };
    const QSizeF normal = size();
    edit.setZoom(200);
    EXPECT_EQ(edit.zoom(), 200);
    const QSizeF zoomed = size();
    // The ratio may differ from 2 by up to 0.25.
    EXPECT_NEAR(zoomed.height() / normal.height(), 2.0, 0.25);
    EXPECT_NEAR(zoomed.width() / normal.width(), 2.0, 0.25);
    edit.setZoom(100);
    // Returning to 100 restores the height to within half a unit.
    EXPECT_NEAR(size().height(), normal.height(), 0.5);
    // zoom is for the eye only: the RTF does not change
    const QByteArray before = edit.streamOut();
    edit.setZoom(50);
    EXPECT_EQ(edit.streamOut(), before);
}
} // namespace

TEST(RichEditPrinting, PrintsTheFieldWithItsPicturesInsideThePageRectangle)
{
    RichEdit edit;
    // Two hundred lines and a 40 by 30 picture must print as three pages, one image and every line
    // exactly once.
    edit.setPlainText(QString("line of the field\n").repeated(200));
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    edit.insertPicture(picture);
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("field.pdf"));
    // The resolution is in pixels per inch, so half of it is half an inch; the page is inset by
    // that on each side.
    const int margin = printer.resolution() / 2; // half an inch
    const QRect printable = printer.pageRect(QPrinter::DevicePixel).toRect();
    const QRect page(margin, margin, printable.width() - 2 * margin, printable.height() - 2 * margin);
    ASSERT_TRUE(edit.print(printer, page, "Corvellum test"));
    EXPECT_EQ(pdfPageCount(dir.filePath("field.pdf")), 3);
    EXPECT_EQ(pdfImageCount(dir.filePath("field.pdf")), 1);
    const QStringList lines = pdfLines(dir.filePath("field.pdf"));
    EXPECT_EQ(lines.count("line of the field"), 200); // no line cut in two, none printed twice
}

// A change over several differently formatted runs touches only what the mask names in each run.
TEST(RichEditEditing, MaskedChangeOverMixedRunsKeepsTheRest)
{
    RichEdit edit;
    QTextCursor c(edit.document());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat italic;
    italic.setFontItalic(true);
    c.insertText(QStringLiteral("one "), bold);
    c.insertText(QStringLiteral("two "), italic);
    c.insertText(QStringLiteral("three"), bold);
    edit.selectAll();
    TTextAttributes a;
    a.color = QColor(Qt::red);
    // Only ATTR_COLOR is in the mask, so every run keeps its bold or italic.
    edit.setSelAttributes(a, ATTR_COLOR);

    auto formatAt = [&](int pos) {
        QTextCursor at(edit.document());
        // A cursor's charFormat is that of the character before it, so pos + 1 reads the character
        // at pos. Positions 0 and 9 are in the bold runs, 4 in the italic one.
        at.setPosition(pos + 1);
        return at.charFormat();
    };
    for (int pos : {0, 9}) {
        EXPECT_EQ(formatAt(pos).fontWeight(), QFont::Bold) << pos;
        EXPECT_FALSE(formatAt(pos).fontItalic()) << pos;
        EXPECT_EQ(formatAt(pos).foreground().color(), QColor(Qt::red)) << pos;
    }
    EXPECT_TRUE(formatAt(4).fontItalic());
    EXPECT_NE(formatAt(4).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatAt(4).foreground().color(), QColor(Qt::red));
}

// Deferred RTF is read when the field is shown or its content is looked at, without reporting an
// edit; new content given before that replaces it.
TEST(RichEditDeferred, ReadOnShowOrLookAndDroppedByNewContent)
{
    RichEdit edit;
    int changes = 0;
    QObject::connect(&edit, &QTextEdit::textChanged, [&] { ++changes; });
    const QByteArray rtf = "{\\rtf1\\ansi {\\b bold} text}";

    edit.setDeferredRtf(rtf);
    EXPECT_TRUE(edit.hasDeferredRtf());
    EXPECT_EQ(edit.deferredRtf(), rtf);
    // The counter is reset after setting the content, so only reading on show is counted. That
    // reading must emit no textChanged and leave nothing to undo.
    changes = 0;
    edit.show();
    EXPECT_FALSE(edit.hasDeferredRtf());
    // The base-class call reads the document as it stands, without the RichEdit access that the
    // cases below show reads pending content.
    EXPECT_EQ(edit.QTextEdit::toPlainText(), "bold text");
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(edit.canUndo());
    edit.hide();

    // Each case sets deferred RTF and makes one access. Looking at the content reads it, while
    // calls that give new content drop it for their own.
    const struct {
        const char* what;
        std::function<void(RichEdit&)> look;
        QString text;
    } cases[] = {
        {"document", [](RichEdit& e) { e.document(); }, "bold text"},
        {"plain text", [](RichEdit& e) { e.toPlainText(); }, "bold text"},
        {"caret", [](RichEdit& e) { e.textCursor(); }, "bold text"},
        {"stream out", [](RichEdit& e) { e.streamOut(); }, "bold text"},
        {"typing attributes", [](RichEdit& e) { e.setSelAttributes({}, ATTR_BOLD); }, "bold text"},
        {"clear", [](RichEdit& e) { e.clear(); }, ""},
        {"plain text set", [](RichEdit& e) { e.setPlainText("new"); }, "new"},
        {"stream in", [](RichEdit& e) { e.streamIn("{\\rtf1 other}"); }, "other"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        edit.setDeferredRtf(rtf);
        c.look(edit);
        EXPECT_FALSE(edit.hasDeferredRtf());
        EXPECT_EQ(edit.QTextEdit::toPlainText(), c.text);
    }

    edit.show();
    edit.setDeferredRtf("{\\rtf1 shown at once}"); // a shown field gets no show event
    EXPECT_EQ(edit.QTextEdit::toPlainText(), "shown at once");
}

// While a walk over pages runs, a shown field stays unread until it is painted, gets input or holds what
// is searched for; when the walk ends, the fields still shown are read and the hidden ones stay unread.
TEST(RichEditDeferred, ShownDuringAWalkReadWhenSeenFoundOrAtItsEnd)
{
    QWidget page;
    page.resize(400, 300);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // Five fields stacked 50 pixels apart, all with the same deferred RTF.
    auto* passed = new RichEdit(&page);
    auto* found = new RichEdit(&page);
    auto* painted = new RichEdit(&page);
    auto* typedInto = new RichEdit(&page);
    auto* hiddenAgain = new RichEdit(&page);
    const QList<RichEdit*> fields{passed, found, painted, typedInto, hiddenAgain};
    for (int i = 0; i < fields.size(); ++i) {
        fields[i]->setGeometry(0, i * 50, 200, 40);
        fields[i]->setDeferredRtf("{\\rtf1\\ansi hay and {\\b nee}dle}");
    }
    {
        // While walk lives, showing a field does not read it.
        const RichEdit::ReadWhenSeen walk;
        for (RichEdit* edit : fields) {
            edit->show();
            EXPECT_TRUE(edit->hasDeferredRtf());
        }
        // A search for text that is not there leaves the field unread.
        EXPECT_EQ(passed->findText(QStringLiteral("straw"), 0), -1);
        EXPECT_TRUE(passed->hasDeferredRtf());
        // "NEEDLE" matches across the bold split at 8, case ignored, and finding it reads the
        // field.
        EXPECT_EQ(found->findText(QStringLiteral("NEEDLE"), 0), 8);
        EXPECT_FALSE(found->hasDeferredRtf());
        // Painting reads the field, and so does the key event below.
        painted->viewport()->repaint();
        EXPECT_FALSE(painted->hasDeferredRtf());
        QKeyEvent key(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
        QApplication::sendEvent(typedInto, &key);
        EXPECT_FALSE(typedInto->hasDeferredRtf());
        // Hidden before the walk ends, so this field stays unread.
        hiddenAgain->hide();
    }
    // The walk ends at the block's close; "passed" is still shown and is read then.
    EXPECT_FALSE(passed->hasDeferredRtf());
    EXPECT_EQ(passed->QTextEdit::toPlainText(), "hay and needle");
    EXPECT_TRUE(hiddenAgain->hasDeferredRtf());
}

// What is known of content not read yet does not read it: its caret is at the start, and a field that
// goes away unread is not read on its way out.
TEST(RichEditDeferred, CaretAtTheStartAndDestructionLeaveItUnread)
{
    auto edit = std::make_unique<RichEdit>();
    edit->setDeferredRtf("{\\rtf1\\ansi some text}");
    // The caret and an empty selection at the start are known without reading.
    EXPECT_EQ(edit->selStart(), 0);
    EXPECT_EQ(edit->selLength(), 0);
    edit->setSelection(0, 0);
    EXPECT_TRUE(edit->hasDeferredRtf());
    edit->setSelection(2, 3); // a real selection needs the text
    EXPECT_FALSE(edit->hasDeferredRtf());
    // Positions 2 to 4 of "some text" are "me ".
    EXPECT_EQ(edit->selText(), "me ");

    edit->setDeferredRtf("{\\rtf1\\ansi other}");
    // Zoom does not read the content either.
    edit->setZoom(150);
    EXPECT_TRUE(edit->hasDeferredRtf());
    const QTextDocument* document = edit->QTextEdit::document();
    bool read = false;
    // A read during destruction would change the document and set read.
    QObject::connect(document, &QTextDocument::contentsChange, [&] { read = true; });
    edit.reset();
    EXPECT_FALSE(read);
}
