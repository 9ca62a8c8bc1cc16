/*
 * Tests the page print path: reducing a picture to sixteen greys, scaling it onto a page, printing
 * a bitmap, and the print commands that hide the window's overlay panels, capture the notes area,
 * put it on the clipboard and print it. Each test builds a PDF printer service and a memory
 * clipboard on its stack, then reads the outcome back from the PDF file and the clipboard object.
 * The window tests also check that the panels come back, both after success and after a failure
 * partway through.
 */
#include "common/PdfReading.h"
#include "categories/PagePrint.h"
#include "categories/PrintCommands.h"
#include "PrintHostStandIn.h"
#include "platform/Clipboard.h"
#include "platform/Printer.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(PagePrint, SixteenGreysKeepTheSizeAndUseOnlyTheirLevels)
{
    QImage picture(64, 32, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 64, 0);
    gradient.setColorAt(0, Qt::black);
    gradient.setColorAt(0.5, Qt::red);
    gradient.setColorAt(1, Qt::white);
    painter.fillRect(picture.rect(), gradient);
    painter.end();
    const QImage grey = sixteenGreys(picture);
    EXPECT_EQ(grey.size(), picture.size());
    EXPECT_EQ(grey.colorCount(), 16);
    QSet<QRgb> used;
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            used.insert(grey.pixel(x, y));
    // A black-red-white gradient across 64 pixels should fall into many levels, not collapse into
    // a few.
    EXPECT_GT(used.size(), 8);
    for (QRgb c : used) {
        EXPECT_EQ(qRed(c), qGreen(c));
        EXPECT_EQ(qRed(c), qBlue(c));
        // The sixteen levels are spaced 17 apart: 0, 17, …, 255 (15 × 17 = 255). Any other value
        // would be a grey that is not one of the sixteen levels.
        EXPECT_EQ(qRed(c) % 17, 0);
    }
    EXPECT_EQ(grey.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(grey.pixel(63, 0), qRgb(255, 255, 255));
}

TEST(PagePrint, PictureFillsThePageWidthOrHeight)
{
    struct Case {
        QSize picture, page, expected;
    };
    // The picture is scaled to touch the page width or height, whichever comes first. For 2000x500
    // on 1000x700 the factor is 0.5, giving 1000x250; 500x2000 takes 700/2000 = 0.35, giving
    // 175x700. 100x70 is scaled up to 1000x700, and a zero width gives an empty size.
    for (const Case& c : {Case{{2000, 500}, {1000, 700}, {1000, 250}}, Case{{500, 2000}, {1000, 700}, {175, 700}},
             Case{{100, 70}, {1000, 700}, {1000, 700}}, Case{{0, 10}, {1000, 700}, {}}})
        EXPECT_EQ(fitOnPage(c.picture, c.page), c.expected) << c.picture.width() << "x" << c.picture.height();
}

TEST(PagePrint, BitmapGoesOnOneLandscapePage)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("page.pdf");
    platform::PdfPrinterService printer(pdf);
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(PrintBitmap(picture, "Corvellum"));
    EXPECT_EQ(pdfPageCount(pdf), 1);
    EXPECT_EQ(pdfTitle(pdf), "Corvellum");
    const TPdfPageSize sheet = pdfPageSize(pdf);
    // A wider-than-tall PDF page is a landscape sheet.
    EXPECT_GT(sheet.width, sheet.height);
    EXPECT_EQ(pdfImageCount(pdf), 1);
}

namespace {

// A notes area with a panel over it, the scroll bar and what the page print asks of the window.
struct PageWindow {
    QWidget window;
    QLabel* notebook = new QLabel("page text", &window);
    QWidget* tabs = new QWidget(&window);
    QScrollBar* scrollBar = new QScrollBar(&window);
    QLabel* panel = new QLabel(&window);
    QWidget* hiddenPanel = new QWidget(&window);
    TPrintHostStandIn host;
    TMainWindowState state;
    TPrintCommands commands{host, state, QString()};
    TPrintBoxes boxes;
    // Written by the scroll bar callback, so it holds the panel's state at the moment the print
    // asks for the scroll bar.
    bool panelVisibleWhileCaptured = true;

    PageWindow()
    {
        window.resize(500, 400);
        notebook->setGeometry(0, 0, 400, 300);
        // A solid red background lets the colour print be checked at a single pixel.
        notebook->setAutoFillBackground(true);
        QPalette palette = notebook->palette();
        palette.setColor(QPalette::Window, QColor(200, 40, 40));
        notebook->setPalette(palette);
        panel->setGeometry(10, 10, 100, 100);
        hiddenPanel->hide();
        host.notebookWidget = [this] { return static_cast<QWidget*>(notebook); };
        host.tabs = tabs;
        // The print asks for the scroll bar during its capture. Recording the panel here shows
        // whether the panels were hidden at that moment.
        host.scrollBarWidget = [this] {
            panelVisibleWhileCaptured = !panel->isHidden();
            return static_cast<QWidget*>(scrollBar);
        };
        // The hidden panel is hidden from the start, so the tests can check that restoring the
        // panels does not show it.
        host.panels = {panel, hiddenPanel};
        window.show();
    }
};

} // namespace

TEST(PagePrint, PageGoesToClipboardAndPrinterAndThePanelsComeBack)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("page.pdf");
    platform::PdfPrinterService printer(pdf);
    platform::MemoryClipboard clipboard;
    PageWindow w;
    w.commands.mnuPrintPageGreyscaleClick();
    EXPECT_EQ(w.boxes.questions(),
        QStringList{"Do you want to print this Corvellum Page now?\r\nIt is no print preview possible!"});
    // The overlay panel was hidden while the page was captured.
    EXPECT_FALSE(w.panelVisibleWhileCaptured);
    EXPECT_TRUE(w.boxes.errors().isEmpty());
    ASSERT_TRUE(clipboard.image.has_value());
    // The clipboard image has the notebook's size, 400x300, not the window's size.
    EXPECT_EQ(clipboard.image->size(), QSize(400, 300));
    EXPECT_EQ(clipboard.image->colorCount(), 16);
    EXPECT_EQ(pdfPageCount(pdf), 1);
    EXPECT_FALSE(w.panel->isHidden());
    EXPECT_FALSE(w.scrollBar->isHidden());
    // Only panels that were visible before are shown again.
    EXPECT_TRUE(w.hiddenPanel->isHidden());

    w.commands.mnuPrintPageColorClick();
    ASSERT_TRUE(clipboard.image.has_value());
    EXPECT_EQ(clipboard.image->pixelColor(200, 200), QColor(200, 40, 40));

    // No: nothing printed, nothing on the clipboard.
    clipboard.image.reset();
    // The boxes now answer NO to the print question.
    w.boxes.answer = false;
    w.commands.mnuPrintPageColorClick();
    EXPECT_FALSE(clipboard.image.has_value());
}

TEST(PagePrint, FailingPrinterIsReportedAndThePanelsComeBack)
{
    QTemporaryDir dir;
    // The PDF goes into a folder that does not exist, so printing fails.
    platform::PdfPrinterService printer(dir.filePath("missing/page.pdf"));
    platform::MemoryClipboard clipboard;
    PageWindow w;
    EXPECT_FALSE(w.commands.PrintPage(false));
    EXPECT_EQ(w.boxes.errors(), QStringList{TPrintCommands::printProblemText()});
    EXPECT_FALSE(w.panel->isHidden());
    EXPECT_FALSE(w.scrollBar->isHidden());

    // A capture that fails half-way brings them back too.
    w.boxes.boxes.clear();
    // A host call that throws still ends in false and the same problem text, and the panels must
    // already be shown again.
    w.host.notebookWidget = []() -> QWidget* { throw std::runtime_error("no notebook"); };
    EXPECT_FALSE(w.commands.PrintPage(false));
    EXPECT_EQ(w.boxes.errors(), QStringList{TPrintCommands::printProblemText()});
    EXPECT_FALSE(w.panel->isHidden());
    EXPECT_FALSE(w.scrollBar->isHidden());
}
