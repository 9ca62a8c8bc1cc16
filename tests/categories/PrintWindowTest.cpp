// The main window's printing entries, each driven as the user would: the element menu's field preview,
// the pages menu's page print and the category popup's preview, printed into a PDF file.
#include "mainwindow/CVMainSRC.h"
#include "common/LibraryDialogStandIns.h"
#include "appointments/AppointmentGridPanel.h"
#include "appointments/AppointmentsController.h"
#include "common/PdfReading.h"
#include "categories/ElementMenu.h"
#include "categories/PrintCommands.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MainWindowState.h"
#include "pages/PagesAndTabs.h"
#include "platform/Clipboard.h"
#include "platform/FileSystem.h"
#include "platform/MessageBoxes.h"
#include "platform/Printer.h"
#include "platform/RichEdit.h"
#include "shell/CategoryBar.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The library's preview, once it shows its content.
QWidget* shownPreview()
{
    // Every top-level window is scanned for a visible one named PrintForm whose rtfPrintPreview
    // child is also visible, so a form that exists but has not yet shown its content is skipped.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == u"PrintForm" && w->isVisible()) {
            auto* preview = w->findChild<QWidget*>(QStringLiteral("rtfPrintPreview"));
            if (preview && preview->isVisible())
                return w;
        }
    }
    // Null means no preview is on screen yet; the polling timer simply looks again on its next
    // tick.
    return nullptr;
}

// Presses F6 in the preview as soon as it shows; returns the preview's text.
struct PreviewPrinter {
    // Ticks every 5 ms while the object lives; the tests check printed right after the trigger
    // returns, so these ticks must run while the triggered command is still showing the preview.
    QTimer poll;
    QString text;
    // Set on the first tick that finds the preview, so F6 is sent only once although the timer
    // keeps running.
    bool printed = false;
    PreviewPrinter()
    {
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [this] {
            QWidget* form = shownPreview();
            if (!form || printed)
                return;
            printed = true;
            // The text is taken before the key press, so it is what the preview showed.
            text = form->findChild<platform::RichEdit*>(QStringLiteral("rtfPrintPreview"))->plainText();
            // F6 sent to the form prints the preview; the tests then read the result from the PDF
            // file.
            QKeyEvent f6(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier);
            QApplication::sendEvent(form, &f6);
        });
        poll.start();
    }
};

// Each test gets a fresh window over an empty data folder in a temporary directory, with scripted
// message boxes, an in-memory clipboard and a printer service that writes printed.pdf.
struct PrintWindow : ::testing::Test {
    platform::ScriptedMessageBoxes boxes;
    platform::MemoryClipboard clipboard;
    QTemporaryDir dir;
    QString pdf;
    std::unique_ptr<platform::PdfPrinterService> printer;
    std::unique_ptr<TForm1> form;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The data folder must exist before the window is built with it as its data path.
        ASSERT_TRUE(QDir().mkpath(dir.filePath("data")));
        pdf = dir.filePath("printed.pdf");
        printer = std::make_unique<platform::PdfPrinterService>(pdf);
        TStartOptions options;
        options.dataPath = dir.filePath("data");
        // An empty terminate means a request to end the program has no effect on the test process.
        options.terminate = [] {};
        form = std::make_unique<TForm1>(options);
        standInForLibraryDialogs(*form);
        // The two start-up timer handlers are called directly, in this order, instead of waiting
        // for their timers to fire.
        form->tmrAnwendungsStartOnTimer();
        form->tmrAnwendungStartOneSecondTimer();
        form->show();
    }
    void TearDown() override
    {
        // Form is null when a test has already exited and reset it, so the exit is not run a
        // second time.
        if (form)
            form->ExitCorvellum(true);
    }
    QString data(const QString& name) const { return dir.filePath("data/" + name); }
    // Only files matching OutText_* are listed; the field print test expects none to be left.
    QStringList outTextFiles() const
    {
        return QDir(dir.filePath("data")).entryList({QStringLiteral("OutText_*")}, QDir::Files);
    }
};

} // namespace

TEST_F(PrintWindow, ElementMenuPreviewsTheFieldUnderItsTitleAndPrintsIt)
{
    TElementModel& elements = form->pages()->elements();
    const int page = form->pages()->shownPage();
    // Field 1 of the shown page is created if missing, so the test does not depend on the starting
    // layout.
    platform::RichEdit* field = elements.getTextFieldIfMissingCreate(page, 1);
    ASSERT_TRUE(field);
    field->setPlainText(QStringLiteral("field to print"));
    QLineEdit* title = elements.getTitleLineOfPageIfMissingCreate(page);
    title->setText(QStringLiteral("Page heading"));
    QLineEdit* description = elements.findDescriptionLine(page, 1);
    const bool descriptionShown = TElementModel::isElementVisible(description);
    // The expected heading is the field's description when visible, otherwise the title set above;
    // then the PDF should read "Page heading field to print".
    const QString heading = descriptionShown ? description->text() : QStringLiteral("Page heading");

    // Emitting the signal opens the element menu as a right click at (5,5) would, which decides
    // the visible entries.
    emit field->customContextMenuRequested(QPoint(5, 5));
    ASSERT_TRUE(form->elementMenu()->pmnRichTextMenu->isVisible());
    EXPECT_TRUE(form->commands()->action(QStringLiteral("mnuFeldDruckenClick"))->isVisible());
    // The menu is closed before the action is triggered on its own.
    form->elementMenu()->pmnRichTextMenu->close();
    // Created right before the trigger so polling already runs when the preview appears.
    PreviewPrinter preview;
    form->commands()->action(QStringLiteral("mnuFeldDruckenClick"))->trigger();
    ASSERT_TRUE(preview.printed);
    EXPECT_TRUE(preview.text.contains("field to print"));
    // Lines are joined and whitespace collapsed, so line breaks in the printout do not matter.
    EXPECT_EQ(pdfLines(pdf).join(' ').simplified(), (heading + " field to print").simplified());
    EXPECT_TRUE(outTextFiles().isEmpty());

    // The title line has no such entry.
    emit title->customContextMenuRequested(QPoint(5, 5));
    // Opened over the title line, the same menu hides the field print entry.
    EXPECT_FALSE(form->commands()->action(QStringLiteral("mnuFeldDruckenClick"))->isVisible());
    form->elementMenu()->pmnRichTextMenu->close();
}

TEST_F(PrintWindow, PagesMenuPrintsThePagePictureAfterAYes)
{
    // The answer is queued first because the question box appears during the trigger.
    boxes.answerNext(platform::MessageAnswer::YES);
    form->pages()->mnuPrintPageGreyscale->trigger();
    EXPECT_EQ(boxes.texts(),
        QStringList{"Do you want to print this Corvellum Page now?\r\nIt is no print preview possible!"});
    // The page goes to the printer as a picture through the clipboard, of the notebook's size.
    ASSERT_TRUE(clipboard.image.has_value());
    EXPECT_EQ(clipboard.image->size(), form->pages()->ntbNotebook->size());
    EXPECT_EQ(pdfPageCount(pdf), 1);
    EXPECT_EQ(pdfImageCount(pdf), 1);
    // Fails only if the scroll bar is left hidden while the category has more than one page.
    EXPECT_FALSE(form->pages()->scbScrollBar->isHidden() && form->pages()->numberOfPages() > 1);

    // The colour item asks the same; No prints nothing.
    boxes.clear();
    boxes.answerNext(platform::MessageAnswer::NO);
    form->pages()->mnuPrintPageColor->trigger();
    EXPECT_EQ(boxes.texts(),
        QStringList{"Do you want to print this Corvellum Page now?\r\nIt is no print preview possible!"});
    // Still one page: after No the file from the first print is unchanged.
    EXPECT_EQ(pdfPageCount(pdf), 1);
}

TEST_F(PrintWindow, CategoryPopupPreviewsTheSavedCategoryAndPrintsIt)
{
    TElementModel& elements = form->pages()->elements();
    // Typed but not saved; the test expects it in the printout all the same.
    elements.getTextFieldIfMissingCreate(form->pages()->shownPage(), 1)->setPlainText(QStringLiteral("unsaved words"));
    // The popup's entry acts on popupButton, so it is pointed at the current category's button
    // first.
    form->categoryBar()->popupButton = form->categoryBar()->button(form->categoryBar()->actualCategory);
    PreviewPrinter preview;
    form->categoryBar()->mnuPrintPreviewCategory->trigger();
    ASSERT_TRUE(preview.printed);
    const QString text = pdfText(pdf).simplified();
    // The printout must carry "[Category N]", N being the category's linear number.
    EXPECT_TRUE(text.contains(QStringLiteral("[Category %1]").arg(form->categoryBar()->getLinearCategoryNumber())))
        << text.toStdString();
    EXPECT_TRUE(text.contains("unsaved words")) << text.toStdString();
}

TEST_F(PrintWindow, FieldFileLeftByTheRunIsDeletedAtExit)
{
    const QString name = form->printing()->GetOutTextFileName();
    // A second call returns the same name, so the name stays fixed for the run.
    EXPECT_EQ(name, form->printing()->GetOutTextFileName());
    EXPECT_TRUE(name.startsWith("OutText_{") && name.endsWith("}.tmp")) << name.toStdString();
    ASSERT_TRUE(platform::writeFileBytes(data(name), "{\\rtf1 x}"));
    // After exit and reset the file must be gone; TearDown then skips its exit since form is null.
    form->ExitCorvellum(true);
    form.reset();
    EXPECT_FALSE(platform::fileExists(data(name)));
}

// F6 (with any modifiers) and Ctrl+P preview the shown category; not while the program starts.
TEST_F(PrintWindow, F6AndCtrlPPreviewTheShownCategory)
{
    platform::RichEdit* field = form->pages()->elements().getTextFieldIfMissingCreate(form->pages()->shownPage(), 1);
    field->setPlainText(QStringLiteral("keyed words"));
    field->setFocus();
    // Plain F6, Shift+F6 and Ctrl+P are each tried; the PDF is removed first so its text comes
    // from this press.
    for (const QKeyCombination key : {QKeyCombination(Qt::Key_F6), Qt::SHIFT | Qt::Key_F6, Qt::CTRL | Qt::Key_P}) {
        QFile::remove(pdf);
        PreviewPrinter preview;
        QKeyEvent press(QEvent::KeyPress, key.key(), key.keyboardModifiers());
        QApplication::sendEvent(field, &press);
        ASSERT_TRUE(preview.printed) << key.toCombined();
        EXPECT_TRUE(pdfText(pdf).contains("keyed words")) << key.toCombined();
    }
    // While starting up, F6 must print nothing, shown by no PDF file appearing; no PreviewPrinter
    // is made since no preview is expected.
    form->state()->setStartingUp(true);
    QFile::remove(pdf);
    QKeyEvent f6(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier);
    QApplication::sendEvent(field, &f6);
    EXPECT_FALSE(QFile::exists(pdf));
    form->state()->setStartingUp(false);
}

TEST_F(PrintWindow, AppointmentPanelOfTheWindowPrintsItsGrid)
{
    // F8 in field 1 of page 1 opens the appointment area, whose reminder panel must then be shown.
    QKeyEvent f8(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
    QApplication::sendEvent(form->pages()->elements().findTextField(1, 1), &f8);
    TAppointmentGrid* grid = form->appointmentsArea()->grid;
    ASSERT_FALSE(grid->pnlReminder->isHidden());
    boxes.answerNext(platform::MessageAnswer::YES);
    grid->mnuPrintLandscape->trigger();
    EXPECT_EQ(boxes.texts(),
        QStringList{"Do you want to print the reminder dates now?\r\nIt is no print preview possible!"});
    EXPECT_TRUE(pdfText(pdf).contains("Corvellum Reminder")) << pdfText(pdf).toStdString();
    // The landscape entry gives a page wider than it is tall.
    EXPECT_GT(pdfPageSize(pdf).width, pdfPageSize(pdf).height);
}
