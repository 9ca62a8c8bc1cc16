/*
 * Drives the print preview dialog end to end. The fixture makes a temporary data folder and writes
 * the category or field files the preview reads. Each test puts a PDF printer service in place of
 * the printer, runs printDialog, and acts on the form through a polling timer once it is built.
 * Results are checked by reading the PDF's text, word positions, page size and title. Scripted
 * message boxes and a recording shell launcher stand in for the real ones while each test runs.
 */
#include "common/PdfReading.h"
#include "PrintTestSupport.h"
#include "library/DialogEntries.h"
#include "library/PrintSRC.h"
#include "platform/FileSystem.h"
#include "platform/MessageBoxes.h"
#include "platform/Printer.h"
#include "platform/RichEdit.h"
#include "platform/ShellLauncher.h"
#include "platform/WindowTopmost.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The one box expected when printing fails; the line break is CR LF.
const QString kPrintProblem
    = QStringLiteral("Problem while trying to print.\r\nPlease make sure that your printer is ready and try again.");

class RecordingLauncher : public platform::ShellLauncher {
public:
    // Registers itself for its whole lifetime and unregisters on destruction, so it must outlive
    // the dialog run that uses it.
    RecordingLauncher() { platform::setShellLauncher(this); }
    ~RecordingLauncher() override { platform::setShellLauncher(nullptr); }
    QStringList launches;
    bool openUrl(const QUrl& url) override
    {
        // Only the URL or program name is recorded, and every launch reports success.
        launches << url.toString();
        return true;
    }
    bool startProgram(const QString& program, const QStringList&, const QString&) override
    {
        launches << program;
        return true;
    }
    bool showInFileManager(const QUrl&, bool) override { return true; }
};

void press(QWidget* widget, int key)
{
    // Only a key press is sent, with no release. sendEvent delivers it at once, so its handler has
    // run before press returns.
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

class PrintPreview : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Trailing slash: file names are appended to it directly.
        data = dir.path() + "/data/";
        ASSERT_TRUE(QDir().mkpath(data));
        pdf = dir.path() + "/out.pdf";
    }

    TPrintArguments arguments(uint8_t mode = PRINTMODE_CATEGORY) const
    {
        TPrintArguments a;
        // With a 400-pixel preview height, the form test below expects the text area to be 360
        // high, leaving 40 pixels for the buttons.
        a.PreviewWidth = 600;
        a.PreviewHeight = 400;
        a.DatabasePath = data;
        // Category 5 named "Name" gives the job title checked below, "... Name (Category 5)".
        a.CategoryNumber = 5;
        a.CategoryName = "Name";
        a.PrintMode = mode;
        a.FontName = "DejaVu Sans";
        return a;
    }

    // Runs PrintIt's dialog; action gets the form once its preview is built and must close it (a form still
    // open after 20 s is closed and fails the test).
    void run(const TPrintArguments& a, const std::function<void(TPrintForm*)>& action)
    {
        // Polling every millisecond, acted makes sure the action runs only once even though the
        // timer keeps firing. Both timers fire only while printDialog runs an event loop.
        bool acted = false;
        QTimer poll;
        poll.setInterval(1);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!acted && PrintForm && PrintForm->isBuilt()) {
                acted = true;
                action(PrintForm.data());
            }
        });
        poll.start();
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            ADD_FAILURE() << "the preview stayed open";
            if (PrintForm)
                PrintForm->reject();
        });
        // After 20 s the guard fails the test and rejects the form, so a stuck action cannot hang
        // the suite.
        guard.start(20000);
        printDialog(a.PreviewWidth, a.PreviewHeight, a.DatabasePath, a.FieldFile, a.CategoryNumber, a.CategoryName,
            a.PrintMode, a.FontName, a.StayOnTop, a.FieldTitle, a.MainHandle);
        EXPECT_TRUE(acted);
        // The form must be gone by the time printDialog has returned.
        EXPECT_TRUE(PrintForm.isNull());
    }

    void writeCategory(int file, const TCategoryContent& content)
    {
        // previewCategoryFileName turns the number into the file name the preview looks for.
        ASSERT_TRUE(writeBytes(data + previewCategoryFileName(file), writeCategoryFile(content)));
    }

    QTemporaryDir dir;
    QString data;
    QString pdf;
};

} // namespace

// Each page's title and text in order, the job title, and the text half an inch from the sheet's edge.
TEST_F(PrintPreview, CategoryPrintsItsPagesInOrderIntoThePdf)
{
    TCategoryContent content;
    content.pages.push_back(page("t1", "Alpha title", 2, {textField("", "alpha words")}));
    content.pages.push_back(page("t2", "Beta title", 2, {textField("", "beta words")}));
    content.pages.push_back(page("t3", "Gamma title", 2, {textField("", "gamma words")}));
    writeCategory(5, content);
    platform::PdfPrinterService printer(pdf);
    run(arguments(), [](TPrintForm* form) {
        EXPECT_TRUE(form->rtfPrintPreview->isVisible());
        EXPECT_TRUE(form->rtfPrintPreview->plainText().contains("Page 2 Beta title"));
        // Printing from the form is what creates the PDF read below.
        form->xpbPrint->click();
    });
    // In order, whatever the line breaks and blanks of the text extraction.
    const QString text = pdfLines(pdf).join(' ').simplified();
    const QStringList order{"Name [Category 5]", "Page 1 Alpha title", "alpha words", "Page 2 Beta title", "beta words",
        "Page 3 Gamma title", "gamma words"};
    // Starting at -1 makes the first search begin at position 0. Each later text must be found
    // after the previous one, and max keeps a failed find (-1) from moving the search back.
    qsizetype at = -1;
    for (const QString& expected : order) {
        const qsizetype found = text.indexOf(expected, at + 1);
        EXPECT_GT(found, at) << expected.toStdString() << " in " << text.toStdString();
        at = std::max(at, found);
    }
    EXPECT_EQ(pdfPageCount(pdf), 1);
    EXPECT_EQ(pdfTitle(pdf), "Corvellum Name (Category 5)");
    const auto words = pdfWords(pdf);
    ASSERT_FALSE(words.empty());
    // The smallest x and y over all words give the text's left and top edges.
    double left = 1e9, top = 1e9;
    for (const TPdfWord& w : words) {
        left = std::min(left, w.xMin);
        top = std::min(top, w.yMin);
    }
    // 36 points is half an inch at 72 points per inch; the top may be lower, since the first line
    // sits below the margin.
    EXPECT_NEAR(left, 36, 2);
    EXPECT_GE(top, 36);
}

// A field longer than a sheet goes on over several pages, each inside the margins.
TEST_F(PrintPreview, LongFieldFillsSeveralPagesInsideTheMargins)
{
    QStringList text;
    for (int i = 1; i <= 150; ++i)
        text << QStringLiteral("line%1").arg(i);
    // 150 numbered lines joined by \par into a single RTF field file, long enough to need at least
    // three sheets.
    ASSERT_TRUE(writeBytes(data + "OutText_{1}.tmp", ("{\\rtf1\\ansi " + text.join("\\par ") + "}").toLatin1()));
    platform::PdfPrinterService printer(pdf);
    TPrintArguments a = arguments(PRINTMODE_FIELD);
    a.FieldFile = "OutText_{1}.tmp";
    // F6 must end the form with a print, since the PDF checks below need the file.
    run(a, [](TPrintForm* form) { press(form, Qt::Key_F6); });
    const int pages = pdfPageCount(pdf);
    EXPECT_GE(pages, 3);
    const TPdfPageSize sheet = pdfPageSize(pdf);
    for (const TPdfWord& w : pdfWords(pdf)) {
        // 35 leaves one point of rounding below the 36-point margin, on both sides and at the
        // bottom.
        EXPECT_GE(w.xMin, 35) << w.text.toStdString();
        EXPECT_GE(w.yMin, 35) << w.text.toStdString();
        EXPECT_LE(w.yMax, sheet.height - 35) << w.text.toStdString();
    }
    const QStringList lines = pdfLines(pdf);
    EXPECT_EQ(lines.first(), "line1");
    EXPECT_EQ(lines.last(), "line150");
    // Exactly 150 lines, first and last in place: no line lost or repeated at a page break.
    EXPECT_EQ(lines.size(), 150);
}

TEST_F(PrintPreview, FailingPrinterIsReportedAndThePreviewStays)
{
    TCategoryContent content;
    content.pages.push_back(page("t1", "Alpha", 2, {textField("", "words")}));
    writeCategory(5, content);
    // The folder does not exist, so writing the PDF fails and the print problem box must appear.
    platform::PdfPrinterService printer(dir.path() + "/missing folder/out.pdf");
    platform::ScriptedMessageBoxes boxes;
    run(arguments(), [&](TPrintForm* form) {
        form->xpbPrint->click();
        // The scripted boxes record the text, so it can be checked as soon as click returns.
        EXPECT_EQ(boxes.texts(), QStringList{kPrintProblem});
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(form->rtfPrintPreview->plainText().contains("words"));
        // Escape must close the form, as run requires, after the failed print.
        press(form, Qt::Key_Escape);
    });
}

TEST_F(PrintPreview, FieldPreviewReadsAndDeletesTheFieldFileUnderItsTitle)
{
    const QString file = "OutText_{ABC}.tmp";
    ASSERT_TRUE(writeBytes(data + file, "{\\rtf1\\ansi field \\b words\\b0\\par}"));
    platform::PdfPrinterService printer(pdf);
    TPrintArguments a = arguments(PRINTMODE_FIELD);
    a.FieldFile = file;
    a.FieldTitle = "The heading";
    run(a, [&](TPrintForm* form) {
        // The field file is already deleted by the time the preview is built.
        EXPECT_FALSE(platform::fileExists(data + file));
        QTextBlock block = form->rtfPrintPreview->document()->begin();
        // Expected layout: a blank line, the title in bold, a blank line, then the field text.
        EXPECT_EQ(block.text(), " ");
        block = block.next();
        EXPECT_TRUE(block.text().startsWith("The heading"));
        EXPECT_EQ(block.begin().fragment().charFormat().fontWeight(), QFont::Bold);
        EXPECT_EQ(block.next().text(), " ");
        EXPECT_TRUE(block.next().next().text().startsWith("field words"));
        // Sent to the editor rather than the form, so F6 must also work while the editor has
        // focus.
        press(form->rtfPrintPreview, Qt::Key_F6);
    });
    EXPECT_EQ(pdfLines(pdf).join(' ').simplified(), "The heading field words");
}

// Only a bare name inside the data folder is read and deleted.
TEST_F(PrintPreview, FieldFileOutsideTheDataFolderIsRefused)
{
    ASSERT_TRUE(writeBytes(dir.path() + "/outside.tmp", "{\\rtf1 secret}"));
    // A parent-relative name, an absolute path and a bare ".." must each be refused.
    for (const QString& name : QStringList{"../outside.tmp", dir.path() + "/outside.tmp", ".."}) {
        TPrintArguments a = arguments(PRINTMODE_FIELD);
        a.FieldFile = name;
        a.FieldTitle = "Title";
        run(a, [](TPrintForm* form) {
            // A refused field file gives an empty preview; F12 must still close the form.
            EXPECT_TRUE(form->rtfPrintPreview->document()->isEmpty());
            press(form, Qt::Key_F12);
        });
        // The file outside the data folder must survive each of the three names.
        EXPECT_TRUE(platform::fileExists(dir.path() + "/outside.tmp")) << name.toStdString();
    }
}

TEST_F(PrintPreview, SetupDropsTopmostMeanwhileAndHelpOpensTheManual)
{
    platform::PdfPrinterService printer(pdf);
    RecordingLauncher shell;
    TPrintArguments a = arguments();
    a.StayOnTop = true;
    bool topmostDuringSetup = true;
    // Replaces the setup dialog. It notes whether the parent was topmost while setup was open,
    // switches to landscape and accepts.
    printer.onSetup = [&](QPrinter& p, QWidget* parent) {
        topmostDuringSetup = platform::isTopmost(parent);
        p.setPageOrientation(QPageLayout::Landscape);
        return true;
    };
    run(a, [&](TPrintForm* form) {
        EXPECT_TRUE(platform::isTopmost(form));
        form->xpbSetup->click();
        EXPECT_EQ(printer.setupCalls, 1);
        // Topmost is dropped while setup is open and restored afterwards.
        EXPECT_FALSE(topmostDuringSetup);
        EXPECT_TRUE(platform::isTopmost(form));
        press(form, Qt::Key_F1);
        // F1 leads to exactly one launch through the shell launcher.
        EXPECT_EQ(shell.launches.size(), 1);
        form->xpbPrint->click();
    });
    // The set-up's choice applies to the print that follows.
    const TPdfPageSize sheet = pdfPageSize(pdf);
    EXPECT_GT(sheet.width, sheet.height);
}

TEST_F(PrintPreview, FormPlacesItsControlsByThePreviewSize)
{
    // Built directly, without printDialog, so only the layout from the arguments is checked.
    TPrintForm form(arguments());
    EXPECT_EQ(form.windowTitle(), "Corvellum print preview");
    // The text area takes the full 600 width and 400 - 40 = 360 of the height.
    EXPECT_EQ(form.rtfPrintPreview->geometry(), QRect(5, 5, 600, 360));
    EXPECT_EQ(form.xpbPrint->geometry(), QRect(6, 370, 105, 23));
    EXPECT_EQ(form.xpbSetup->geometry(), QRect(146, 370, 105, 23));
    // The abort button ends at 485 + 105 = 590, ten pixels short of the preview's width.
    EXPECT_EQ(form.xpbPrintAbort->geometry(), QRect(485, 370, 105, 23));
    EXPECT_EQ(form.jobTitle(), "Corvellum Name (Category 5)");
}
