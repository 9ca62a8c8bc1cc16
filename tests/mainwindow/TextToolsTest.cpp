// The text tools in the real window: the formatting commands on the focused element, the colour
// button, the element menu's twins, date insertion, links, jump links and the play list.
#include "MainWindowFixture.h"
#include "common/RecordingLauncher.h"

#include "appointments/AppointmentsController.h"
#include "appointments/CalendarPanel.h"
#include "categories/CategoryStore.h"
#include "categories/ElementColors.h"
#include "categories/FontColorButton.h"
#include "categories/TextTools.h"
#include "mainwindow/CommandRegistry.h"
#include "pages/PagesAndTabs.h"
#include "platform/Clock.h"
#include "platform/ColorChooser.h"
#include "shell/CategoryBar.h"

#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include "platform/FileChoosers.h"
#include <QTextBlock>

using platform::FileOp;
using platform::MessageAnswer;

namespace {

struct TextToolsTest : MainWindowTest {
    std::unique_ptr<TForm1> form;

    // A started window showing category 5, which the tutorial leaves empty.
    void open()
    {
        form = start();
        form->show();
        form->activateWindow();
        QApplication::setActiveWindow(form.get());
        form->categoryBar()->CategorySelected(5);
        boxes.clear();
    }
    TTextFieldControl* field(int n = 1)
    {
        return form->pages()->elements().getTextFieldIfMissingCreate(form->pages()->shownPage(), n);
    }
    QLineEdit* title()
    {
        return form->pages()->elements().getTitleLineOfPageIfMissingCreate(form->pages()->shownPage());
    }
    // The focus moves to the element as a click gives it, also when it had the focus already.
    void focus(QWidget* element)
    {
        form->setFocus(Qt::OtherFocusReason);
        element->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
    }
    bool trigger(const char* command) { return form->commands()->trigger(QString::fromLatin1(command)); }
    QByteArray savedCategory()
    {
        form->ExitCorvellum(true);
        form.reset();
        return bytesOf(path("01-05-Category.cvw"));
    }
    // The element menu opened on an element, as a right click opens it.
    void popupOn(QWidget* element)
    {
        emit element->customContextMenuRequested(QPoint(3, 3));
        form->commands()->updateStates();
    }
    // A shell script with its execute bit in the data folder.
    QString writeScript()
    {
        const QString script = path("tool.sh");
        EXPECT_TRUE(writeBytes(script, "#!/bin/sh\ntouch ran\n"));
        QFile::setPermissions(script, QFile::permissions(script) | QFile::ExeOwner);
        return script;
    }
    // The boxes of a path that did not open: a file refused as a program, and a path that names nothing.
    static QString notADocument(const QString& file)
    {
        return "The file " + file
            + " is not a document and is not opened.\r\nCorvellum never starts a program or script named in a note.";
    }
    static QString cannotStart(const QString& path)
    {
        return "Cannot start the file or folder " + path
            + " \r\nPlease make sure that it is existing and the path is valid!";
    }
    // A double-click on the character at position of a field, as the mouse gives it.
    void doubleClickAt(TTextFieldControl* f, int position)
    {
        QTextCursor at(f->document());
        at.setPosition(position);
        const QPoint point = f->cursorRect(at).center() + QPoint(2, 0);
        QTest::mouseDClick(f->viewport(), Qt::LeftButton, Qt::NoModifier, point);
        QCoreApplication::processEvents();
    }
};

TEST_F(TextToolsTest, ToolBarFormatsTheFocusedFieldAndTheBoldIsSaved)
{
    open();
    TTextFieldControl* f = field();
    focus(f);
    ASSERT_EQ(form->textTools()->activeTextField(), f);
    typeText(f, QStringLiteral("plain bold"));
    f->setSelection(6, 4);
    ASSERT_TRUE(trigger("tbnBoldClick"));
    ASSERT_TRUE(trigger("tbnCenterClick"));
    ASSERT_TRUE(trigger("tbnFontBiggerClick"));
    EXPECT_TRUE(f->selAttributes().bold);
    EXPECT_EQ(f->paraAttributes().alignment & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

    // The title line is the target once it has the focus: the field's commands leave it alone.
    focus(title());
    EXPECT_EQ(form->textTools()->activeTextField(), nullptr);
    EXPECT_EQ(form->textTools()->activeEditLine(), title());
    f->setSelection(0, 5);
    trigger("tbnBoldClick");
    EXPECT_FALSE(f->selAttributes().bold);

    const QByteArray saved = savedCategory();
    EXPECT_TRUE(saved.contains("\\b bold") || saved.contains("\\b\\fs")) << saved.constData();
    EXPECT_TRUE(saved.contains("\\qc")) << saved.constData();
}

TEST_F(TextToolsTest, ColourButtonColoursALineUnderTheLockSoItIsSaved)
{
    open();
    focus(title());
    typeText(title(), QStringLiteral("Title"));
    form->store()->SaveCategory();
    ASSERT_FALSE(form->store()->categoryChanged);

    form->textTools()->fontColorButton()->click(); // red at start
    EXPECT_EQ(elementFontValue(title()), 0x0000FFu);
    EXPECT_TRUE(form->store()->categoryChanged);

    // A field's selection already red throughout takes no lock.
    focus(field());
    typeText(field(), QStringLiteral("red"));
    field()->selectAll();
    form->textTools()->fontColorButton()->click();
    form->store()->SaveCategory();
    ASSERT_FALSE(form->store()->categoryChanged);
    form->textTools()->fontColorButton()->click();
    EXPECT_FALSE(form->store()->categoryChanged);

    const QByteArray saved = savedCategory();
    EXPECT_TRUE(saved.contains("\"clRed\"")) << saved.constData();
}

TEST_F(TextToolsTest, OtherColourAsksTheChooserAndAppliesItsAnswerOrNothingOnCancel)
{
    open();
    focus(title());
    typeText(title(), QStringLiteral("Title"));
    TFontColorButton* button = form->textTools()->fontColorButton();
    QAction* other = button->cobFontColorButton()->actions().back();
    ASSERT_EQ(other->text(), QStringLiteral("&Other..."));

    platform::ScriptedColorChooser chooser;
    other->trigger(); // no answer: cancelled
    EXPECT_EQ(chooser.asked(), 1);
    EXPECT_EQ(button->colorValue(), 0x0000FFu);
    EXPECT_NE(elementFontValue(title()), 0x0000FFu);

    chooser.answerNext(QColor(0x12, 0x34, 0x56));
    focus(title());
    other->trigger();
    EXPECT_EQ(chooser.asked(), 2);
    EXPECT_EQ(button->colorValue(), 0x563412u);
    EXPECT_EQ(elementFontValue(title()), 0x563412u);
}

TEST_F(TextToolsTest, UndoAndRedoInATitleLine)
{
    open();
    focus(title());
    typeText(title(), QStringLiteral("ab"));
    trigger("tbnUndoClick");
    EXPECT_EQ(title()->text(), "");
    trigger("tbnRedoClick");
    EXPECT_EQ(title()->text(), "ab");
}

TEST_F(TextToolsTest, TypingOverASelectedProtectedRangeReplacesIt)
{
    open();
    TTextFieldControl* f = field();
    f->setPlainText(QStringLiteral("keep secret"));
    f->setSelection(5, 6);
    platform::TTextAttributes protect;
    protect.protect = true;
    f->setSelAttributes(protect, platform::ATTR_PROTECTED);
    f->setSelection(5, 6);
    typeText(f, QStringLiteral("x"));
    EXPECT_EQ(f->toPlainText(), "keep x");
    EXPECT_FALSE(f->isProtected(0, f->textLength()));
}

TEST_F(TextToolsTest, SortAndTheFormatBrushFromTheToolBar)
{
    open();
    TTextFieldControl* f = field();
    focus(f);
    f->setPlainText(QStringLiteral("b\n\na"));
    f->selectAll();
    trigger("tbnSortClick");
    EXPECT_EQ(f->toPlainText(), "a\nb");

    // The brush takes bold and centred from here and gives them once to the next clicked field.
    f->setSelection(0, 1);
    trigger("tbnBoldClick");
    trigger("tbnCenterClick");
    trigger("tbnCopyFormatClick");
    EXPECT_TRUE(form->textTools()->formatBrushArmed());
    TTextFieldControl* second = field(2);
    second->show();
    second->setPlainText(QStringLiteral("other"));
    focus(second);
    second->selectAll();
    QTest::mouseRelease(second->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_TRUE(second->selAttributes().bold);
    EXPECT_EQ(second->paraAttributes().alignment & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_FALSE(form->textTools()->formatBrushArmed());

    // A right press on the brush's tool button disarms it.
    QToolBar bar;
    QAction* brush = form->commands()->action("tbnCopyFormatClick");
    bar.addAction(brush);
    trigger("tbnCopyFormatClick");
    ASSERT_TRUE(form->textTools()->formatBrushArmed());
    form->commands()->updateStates();
    QTest::mousePress(bar.widgetForAction(brush), Qt::RightButton);
    EXPECT_FALSE(form->textTools()->formatBrushArmed());
}

TEST_F(TextToolsTest, PictureFromAFileGoesIntoTheFieldAndAnythingElseIsRefused)
{
    open();
    platform::ScriptedFileChooser chooser;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(path("green.png")));
    QFile text(path("not-a-picture.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("just text");
    text.close();

    focus(field());
    chooser.answerNext(path("green.png"));
    ASSERT_TRUE(trigger("tbnInsertImageClick"));
    EXPECT_TRUE(field()->areThereObjects());
    ASSERT_EQ(chooser.requests().size(), 1u);
    EXPECT_EQ(QDir(chooser.requests()[0].startFolder), QDir(dir.path()));

    chooser.answerNext(path("not-a-picture.png"));
    trigger("tbnInsertImageClick");
    EXPECT_TRUE(boxes.texts().join(u'|').contains("Cannot insert the image. It might be of a wrong format."));
    EXPECT_TRUE(form->commands()->action("tbnInsertImageClick")->isEnabled());
}

TEST_F(TextToolsTest, DateGoesIntoItsOwnParagraphOfTheFieldAndAtTheCaretOfALine)
{
    platform::setClock([] { return QDateTime(QDate(2024, 5, 14), QTime(9, 0)); });
    open();
    const QString date = TTextTools::insertionDateText(QDate(2024, 5, 14));
    if (QLocale::system().language() == QLocale::English || QLocale::system().language() == QLocale::C) {
        EXPECT_EQ(date, "Tue May.14");
    }

    struct Case {
        QString text;
        int caretParagraph;
        QString expected; // D stands for the date and its tab
    };
    const Case cases[] = {
        {"one\ntwo\nthree", 0, "one\nD\ntwo\nthree"},
        {"one\ntwo\nthree", 2, "one\ntwo\nD\nthree"}, // last line: before it
        {"one\n\nthree", 2, "one\nD\nthree"},         // the empty line there is replaced
        {"solo", 0, "D\nsolo"},                       // line 0 of a one-line field
        {"", 0, "D\n"},
    };
    TTextFieldControl* f = field();
    focus(f); // Alt+D is pressed in the field
    for (const Case& c : cases) {
        f->setPlainText(c.text);
        QTextCursor caret(f->document()->findBlockByNumber(c.caretParagraph));
        f->setTextCursor(caret);
        sendKey(f, Qt::Key_D, Qt::AltModifier); // Alt+D
        QString expected = c.expected;
        expected.replace(u'D', date + u'\t');
        EXPECT_EQ(f->toPlainText(), expected) << c.text.toStdString();
    }

    // A long paragraph that wraps is never split.
    f->resize(120, 200);
    const QString paragraph = QString(QStringLiteral("word ")).repeated(40).trimmed();
    f->setPlainText(paragraph + u'\n' + "next");
    f->setSelection(150, 0);
    ASSERT_GT(f->lineCount(), 3);
    focus(f);
    f->setSelection(150, 0);
    trigger("tbnInsertDateClick");
    EXPECT_EQ(f->toPlainText(), paragraph + u'\n' + date + u'\t' + u'\n' + "next");

    // The calendar's double-click gives its date to the field too, while the appointment panel is closed.
    TCalendarPanel& calendar = *form->appointmentsArea()->calendar;
    ASSERT_FALSE(form->appointmentsArea()->grid->reminderVisible());
    f->setPlainText(QStringLiteral("only"));
    calendar.cldCalendarDblClick();
    EXPECT_EQ(f->toPlainText(), date + u'\t' + u'\n' + "only");

    focus(title());
    title()->setText(QStringLiteral("Title "));
    trigger("tbnInsertDateClick");
    EXPECT_EQ(title()->text(), "Title " + date);
    platform::setClock({});
}

TEST_F(TextToolsTest, ElementMenuCommandsServeTheElementItOpenedFor)
{
    platform::setClock([] { return QDateTime(QDate(2024, 5, 14), QTime(9, 0)); });
    open();
    TTextFieldControl* f = field();
    f->setPlainText(QStringLiteral("menu"));
    f->selectAll();
    popupOn(f);
    EXPECT_TRUE(form->commands()->action("mnuBoldClick")->isVisible());
    EXPECT_TRUE(form->commands()->action("mnuAllesSpielenClick")->isVisible());
    EXPECT_TRUE(form->commands()->action("mnuDeleteTextClick")->isEnabled());
    EXPECT_EQ(form->commands()->action("mnuDatumEinfuegenClick")->text(),
        "&Insert Date: \"" + TTextTools::insertionDateText(QDate(2024, 5, 14)) + "\"");
    ASSERT_TRUE(trigger("mnuColorBlueClick"));
    f->setSelection(1, 1);
    EXPECT_EQ(f->selAttributes().color, QColor(0, 0, 255));

    title()->setText(QStringLiteral("line"));
    popupOn(title());
    EXPECT_FALSE(form->commands()->action("mnuBoldClick")->isVisible());
    EXPECT_FALSE(form->commands()->action("mnuRedoClick")->isVisible());
    EXPECT_FALSE(form->commands()->action("mnuDeleteTextClick")->isEnabled());
    ASSERT_TRUE(trigger("mnuAllesmarkierenClick"));
    EXPECT_EQ(title()->selectedText(), "line");
    platform::setClock({});
}

TEST_F(TextToolsTest, JumpLinkShowsTheCategoryAndPageThroughTheGuardedSwitch)
{
    open();
    TTextFieldControl* f = field();
    f->setPlainText(QStringLiteral("see (2/1) and [3/9]"));

    // A category that cannot be saved is not left: the jump is refused.
    platform::injectFileFault(FileOp::Write, QStringLiteral("01-05-Category.cvw_*"));
    boxes.answerNext(MessageAnswer::NO);
    doubleClickAt(f, 5);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->categoryBar()->getLinearCategoryNumber(), 5);
    EXPECT_EQ(f->toPlainText(), "see (2/1) and [3/9]");
    platform::clearFileFaults();

    doubleClickAt(f, 5);
    EXPECT_EQ(form->categoryBar()->getLinearCategoryNumber(), 2);
    EXPECT_EQ(form->pages()->selectedTab(), 0);
    // The link was marked red before the jump and saved with the category it left.
    const QByteArray left = bytesOf(path("01-05-Category.cvw"));
    EXPECT_TRUE(left.contains("(2/1)")) << left.constData();

    // Category 3 of the tutorial has four pages: page 9 shows its last one.
    form->categoryBar()->CategorySelected(5);
    doubleClickAt(field(), 15);
    EXPECT_EQ(form->categoryBar()->getLinearCategoryNumber(), 3);
    EXPECT_EQ(form->pages()->selectedTab(), form->pages()->numberOfPages() - 1);
}

TEST_F(TextToolsTest, NothingFromANoteEverRunsAProgram)
{
    platform::ScopedRecordingLauncher shell;
    open();
    const QString script = writeScript();
    // A Windows program without execute bits: the desktop would hand it to wine.
    const QString windowsProgram = path("setup.exe");
    QFile exe(windowsProgram);
    ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    exe.write("MZ\x90");
    exe.close();

    const QStringList words = {"ftp", "www", script, "#!/bin/sh", "sh", windowsProgram};
    TTextFieldControl* f = field();
    f->setPlainText(words.join(u'\n'));
    for (const QString& word : words) {
        doubleClickAt(f, int(f->toPlainText().indexOf(word)) + 1);
        title()->setText(word);
        QTest::mouseDClick(title(), Qt::LeftButton, Qt::NoModifier, QPoint(4, title()->height() / 2));
    }
    // The script is a path that exists, but is a program: the box says so, and nothing starts.
    for (const QString& program : {script, windowsProgram})
        EXPECT_TRUE(boxes.texts().contains(notADocument(program))) << boxes.texts().join(u'|').toStdString();
    EXPECT_FALSE(boxes.texts().join(u'|').contains(u"Cannot start")) << boxes.texts().join(u'|').toStdString();

    popupOn(f);
    ASSERT_TRUE(trigger("mnuAllesSpielenClick"));
    EXPECT_FALSE(shell.anyProgram());
    ASSERT_EQ(shell.launches.size(), 1u);
    const QString playList = form->dataPath + form->textTools()->outListFile();
    EXPECT_EQ(shell.launches[0],
        (platform::Launch{"url", QUrl::fromLocalFile(playList).toString(QUrl::FullyEncoded), {}}));
    EXPECT_EQ(bytesOf(playList), words.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
    EXPECT_TRUE(f->wordWrap());
    EXPECT_EQ(f->selLength(), f->textLength());

    // A web address in a line opens as a URL; the play list is gone after leaving.
    title()->setText(QStringLiteral("www.example.org"));
    QTest::mouseDClick(title(), Qt::LeftButton, Qt::NoModifier, QPoint(4, title()->height() / 2));
    EXPECT_EQ(shell.launches.back(), (platform::Launch{"url", "http://www.example.org", {}}));
    form->ExitCorvellum(true);
    EXPECT_FALSE(QFile::exists(playList));
}

// A wrapped paragraph goes on in the next screen line; a typed line or paragraph break ends the address or
// path, so that the lines below never join it.
TEST_F(TextToolsTest, AddressesAndPathsEndAtATypedLineBreak)
{
    platform::ScopedRecordingLauncher shell;
    open();
    const QString document = path("plan.txt");
    const QString wrapped = path("minutes of the meeting of the planning group about the new wing, the garden, the "
                                 "roof, the heating and the parking places behind the house.txt");
    for (const QString& name : {document, wrapped})
        ASSERT_TRUE(writeBytes(name, {})) << name.toStdString();
    const QString url = QUrl::fromLocalFile(document).toString(QUrl::FullyEncoded);
    struct Case {
        QString text;
        QString clicked;
        QString opened;
    };
    const Case cases[] = {
        {"mail me@example.org\npath /some/file\ngone /x", "me@", "mailto:me@example.org"},
        {"path " + document + "\ngone /x", document, url},
        {"path " + document + QChar::LineSeparator + "gone /x", document, url},
        {"path " + wrapped + "\nnext /x", wrapped, QUrl::fromLocalFile(wrapped).toString(QUrl::FullyEncoded)},
    };
    TTextFieldControl* f = field();
    for (const Case& c : cases) {
        f->clear();
        f->textCursor().insertText(c.text);
        shell.launches.clear();
        doubleClickAt(f, int(f->toPlainText().indexOf(c.clicked)) + 1);
        EXPECT_EQ(shell.launches, (std::vector<platform::Launch>{{"url", c.opened, {}}})) << c.text.toStdString();
    }
    // The long name took more than one screen line, and no path was reported missing.
    EXPECT_GT(f->lineCount(), 2);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

// A link in a note to a file that may not open says so, as a typed path does.
TEST_F(TextToolsTest, ClickedFileLinkThatCannotOpenShowsTheBox)
{
    platform::ScopedRecordingLauncher shell;
    open();
    const QString script = writeScript();
    const QString document = path("plan.txt");
    ASSERT_TRUE(writeBytes(document, {}));
    const QString missing = path("gone.txt");
    auto link = [](const QString& target, const char* text) {
        return "{\\field{\\*\\fldinst HYPERLINK \"" + QUrl::fromLocalFile(target).toString(QUrl::FullyEncoded).toUtf8()
            + "\"}{\\fldrslt " + text + "}}";
    };
    TTextFieldControl* f = field();
    f->streamIn(
        "{\\rtf1 " + link(script, "script") + " and " + link(missing, "gone") + " and " + link(document, "plan") + "}");
    auto clickOn = [&](const QString& word) {
        QTextCursor at(f->document());
        at.setPosition(int(f->toPlainText().indexOf(word)) + 1);
        QTest::mouseClick(f->viewport(), Qt::LeftButton, Qt::NoModifier, f->cursorRect(at).center() + QPoint(2, 0));
        QCoreApplication::processEvents();
    };
    clickOn("script");
    clickOn("gone");
    EXPECT_TRUE(shell.launches.empty());
    EXPECT_EQ(boxes.texts(), (QStringList{notADocument(script), cannotStart(missing)}))
        << boxes.texts().join(u'|').toStdString();

    clickOn("plan");
    EXPECT_EQ(shell.launches,
        (std::vector<platform::Launch>{{"url", QUrl::fromLocalFile(document).toString(QUrl::FullyEncoded), {}}}));
    EXPECT_EQ(boxes.texts().size(), 2);
    EXPECT_FALSE(shell.anyProgram());
}

// On a shared drive every file carries the run bit: a letter or a drawing named in a note opens by its
// content, a script that only bears a document's name does not.
TEST_F(TextToolsTest, DocumentsWithTheRunBitOpenFromANote)
{
    platform::ScopedRecordingLauncher shell;
    open();
    struct Case {
        const char* name;
        QByteArray content;
        bool opens;
    };
    const Case cases[] = {
        {"letter.rtf", "{\\rtf1\\ansi Dear Anna}", true},
        {"plan.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>", true},
        {"scan.pdf", "%PDF-1.4\n%%EOF\n", true},
        {"trick.rtf", "touch ran\n", false},
        {"trick.svg", "touch ran # <svg xmlns=\"http://www.w3.org/2000/svg\"/>\n", false},
    };
    TTextFieldControl* f = field();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QLatin1String(c.name));
        ASSERT_TRUE(writeBytes(file, c.content));
        QFile::setPermissions(file, QFile::permissions(file) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
        f->clear();
        f->textCursor().insertText("see " + file);
        shell.launches.clear();
        boxes.clear();
        doubleClickAt(f, int(f->toPlainText().indexOf(file)) + 1);
        const std::vector<platform::Launch> opened{{"url", QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded), {}}};
        EXPECT_EQ(shell.launches, c.opens ? opened : std::vector<platform::Launch>{});
        EXPECT_EQ(boxes.texts(), c.opens ? QStringList() : QStringList{notADocument(file)});
    }
    EXPECT_FALSE(QFile::exists(path("ran")));
}

TEST_F(TextToolsTest, OpenFolderHereShowsTheShownCategorysFileSelected)
{
    platform::ScopedRecordingLauncher shell;
    open();
    form->categoryBar()->mnuOpenFolderHere->trigger();
    ASSERT_EQ(shell.launches.size(), 1u);
    EXPECT_EQ(shell.launches[0],
        (platform::Launch{"select", QUrl::fromLocalFile(path("01-05-Category.cvw")).toString(QUrl::FullyEncoded), {}}));
}

} // namespace
