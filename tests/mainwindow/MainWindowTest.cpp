// The main window on a data folder of its own: the start stages, the first start, the states of
// User.xml, the save question and the leave path, with waits recorded and boxes scripted.
#include "mainwindow/CVMainSRC.h"
#include "MainWindowFixture.h"
#include "categories/CategoryFileWriter.h"
#include "pages/DesignTables.h"
#include "categories/CategoryStore.h"
#include "pages/PagesAndTabs.h"
#include "platform/FileFaults.h"
#include "platform/FileSystem.h"
#include "platform/Hourglass.h"
#include "platform/MessageBoxes.h"
#include "shell/CategoryBar.h"
#include "shell/ColumnFiles.h"
#include "shell/MessageRoutines.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using platform::FileOp;
using platform::MessageAnswer;

namespace {

TEST_F(MainWindowTest, FirstStartWritesTheDataFilesAndComesUpWhereUserXmlSays)
{
    std::unique_ptr<TForm1> form = start();
    EXPECT_TRUE(form->state->firstStart());
    EXPECT_FALSE(form->state->startingUp());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(terminations, 0);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();

    // User.xml missing twice: at the creation parameters and in loadUserData, each with its wait.
    EXPECT_EQ(std::count(waits.begin(), waits.end(), 1000), 2);

    const TUser saved = loadUser(path("User.xml"), dir.path() + u'/');
    ASSERT_EQ(saved.userInternalLoadSaveState, RESULT_LOADSAVEOKAY);
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_EQ(form->pos(), QPoint(20, 20));
    EXPECT_EQ(form->size(), QSize(int(std::nearbyint(screen.width() * 0.9)), int(std::nearbyint(screen.height() * 0.9))));
    EXPECT_EQ(QPoint(saved.userFormPositionLeft, saved.userFormPositionTop), QPoint(20, 20));
    EXPECT_EQ(saved.userZoomWindowHorizontal, form->width() * 10000 / screen.width());

    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(loadColumn(path(QStringLiteral("Column%1.xml").arg(n))), defaultColumn(n)) << n;
    EXPECT_EQ(form->categoryBar->buttons[0]->caption(), "Tutorial");
    for (int n = 1; n <= 60; ++n)
        EXPECT_TRUE(QFile::exists(path(getCategoryFilenameFromIndex1to60(n)))) << n;
    EXPECT_EQ(bytesOf(path("02-05-Category.cvw")), newEmptyCategoryFile());

    leave(*form);
    EXPECT_EQ(terminations, 1);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
    EXPECT_EQ(loadUser(path("User.xml"), dir.path() + u'/').userInternalLoadSaveState, RESULT_LOADSAVEOKAY);
}

TEST_F(MainWindowTest, SecondStartIsNoFirstStartAndReadsUserXmlOnce)
{
    leave(*start());
    waits.clear();
    TUser user = loadUser(path("User.xml"), dir.path() + u'/');
    user.userFormPositionLeft = 33;
    user.userSelectedColumn = 3;
    ASSERT_EQ(saveUser(user, path("User.xml"), true), RESULT_LOADSAVEOKAY);

    std::unique_ptr<TForm1> form = start();
    EXPECT_FALSE(form->state->firstStart());
    EXPECT_TRUE(waits.empty());
    EXPECT_EQ(form->x(), 33);
    EXPECT_EQ(form->categoryBar->buttons[0]->caption(), "Column three");
    EXPECT_TRUE(form->categoryBar->imgArrowDown->isHidden());
    EXPECT_FALSE(form->categoryBar->imgArrowUp->isHidden());
}

// A locked or damaged User.xml that the user does not repair ends the start before anything is written.
TEST_F(MainWindowTest, UnreadableOrDeclinedUserXmlEndsTheStartWithoutWriting)
{
    struct Case {
        const char* name;
        QByteArray content;
        bool locked;
        QString firstText;
    };
    const QByteArray damaged = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<CorvellumUser>\r\n<Layout>\r\n";
    const Case cases[] = {
        {"locked", "anything", true,
            QStringLiteral("Load Error! File %1 is in use and locked. Close the program that uses the file and try "
                           "again. Corvellum exists now.")},
        {"damaged", damaged, false, QStringLiteral("Load Error! File damaged:\r\n%1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& name : files())
            QFile::remove(path(name));
        QFile file(path("User.xml"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        file.close();
        if (c.locked)
            platform::injectFileFault(FileOp::Read, QStringLiteral("User.xml"));
        boxes.clear();
        terminations = 0;
        boxes.answerNext(MessageAnswer::OK);
        boxes.answerNext(MessageAnswer::OK);
        boxes.answerNext(MessageAnswer::NO); // no repair
        boxes.answerNext(MessageAnswer::NO); // no file manager

        std::unique_ptr<TForm1> form = create();
        ASSERT_FALSE(boxes.texts().isEmpty());
        EXPECT_TRUE(boxes.texts().first().startsWith(c.firstText.arg(path("User.xml"))))
            << boxes.texts().first().toStdString();
        if (!c.locked)
            EXPECT_TRUE(boxes.texts().contains(QStringLiteral(
                "Do you want to repair the file \"User.xml\" automatically? The file will be recreated with standard "
                "values. The old file will be renamed.\r\n\r\nRepair now?")));
        EXPECT_TRUE(form->emergencyExit());
        EXPECT_FALSE(form->tmrAnwendungsStart->isActive());
        EXPECT_EQ(terminations, 1);

        // Closing now must not save either.
        form->close();
        form.reset();
        EXPECT_EQ(files(), QStringList{"User.xml"});
        EXPECT_EQ(bytesOf(path("User.xml")), c.content);
        platform::clearFileFaults();
    }
}

TEST_F(MainWindowTest, RepairedUserXmlIsMovedAsideAndWrittenFromDefaults)
{
    const QByteArray damaged = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<CorvellumUser>\r\n<Layout>\r\n";
    QFile file(path("User.xml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(damaged);
    file.close();
    boxes.onShow([](const platform::MessageRequest& r) {
        return r.buttons == platform::MessageButtons::YES_NO ? MessageAnswer::YES : MessageAnswer::OK;
    });

    std::unique_ptr<TForm1> form = start();
    EXPECT_FALSE(form->emergencyExit());
    EXPECT_FALSE(form->state->firstStart());
    QStringList moved = QDir(dir.path()).entryList({QStringLiteral("User_*.tmp")}, QDir::Files);
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(bytesOf(path(moved.first())), damaged);
    EXPECT_EQ(loadUser(path("User.xml"), dir.path() + u'/').userInternalLoadSaveState, RESULT_LOADSAVEOKAY);
}

TEST_F(MainWindowTest, FolderWithoutRightsOnFirstStartShowsTheStepAndLeavesNothing)
{
    platform::injectFileFault(FileOp::Create, QStringLiteral("*"));
    boxes.answerNext(MessageAnswer::OK);
    boxes.answerNext(MessageAnswer::NO); // no tips
    std::unique_ptr<TForm1> form = create();
    ASSERT_GE(boxes.texts().size(), 2);
    EXPECT_EQ(boxes.texts()[0], fileRightsErrorText(1, dir.path() + u'/'));
    EXPECT_TRUE(form->emergencyExit());
    EXPECT_EQ(terminations, 1);
    form.reset();
    EXPECT_TRUE(files().isEmpty()) << files().join(u' ').toStdString();
}

TEST_F(MainWindowTest, FailingUserXmlSaveAsksOnceUntilASaveSucceeds)
{
    std::unique_ptr<TForm1> form = start();
    boxes.clear();
    platform::injectFileFault(FileOp::Write, QStringLiteral("*"));
    platform::injectFileFault(FileOp::Create, QStringLiteral("*"));
    boxes.answerNext(MessageAnswer::NO);
    form->userDataChanged = true;
    form->saveUserData();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(boxes.lastText(), categorySaveRetryQuestion(path("User.xml")));
    EXPECT_FALSE(form->userDataChanged);
    EXPECT_TRUE(form->saveErrorReported());

    form->userDataChanged = true;
    form->saveUserData();
    EXPECT_EQ(boxes.texts().size(), 1);

    platform::clearFileFaults();
    form->userDataChanged = true;
    form->saveUserData();
    EXPECT_FALSE(form->saveErrorReported());
}

// The shown category, its column and page survive leaving and starting again; a category whose save
// fails is never replaced by another one.
TEST_F(MainWindowTest, EditsAndTheShownPlaceSurviveARestart)
{
    {
        std::unique_ptr<TForm1> form = start();
        form->categoryBar->selectColumn(2);
        form->categoryBar->CategorySelected(4);
        TTextFieldControl* field = form->pages->elements().findTextField(1, 1);
        ASSERT_NE(field, nullptr);
        field->setFocus();
        typeText(field, QStringLiteral("kept"));
        EXPECT_TRUE(form->store->categoryChanged);
        leave(*form);
    }
    EXPECT_TRUE(leftovers().isEmpty());
    EXPECT_FALSE(platform::isReadOnly(path("02-04-Category.cvw")));

    std::unique_ptr<TForm1> form = start();
    EXPECT_EQ(form->userData.userSelectedColumn, 2);
    EXPECT_EQ(form->actualCategory(), 4);
    EXPECT_EQ(form->pages->elements().findTextField(1, 1)->toPlainText(), "kept");
}

TEST_F(MainWindowTest, CategoryWhoseSaveFailedIsNotReplacedBySwitching)
{
    std::unique_ptr<TForm1> form = start();
    TTextFieldControl* field = form->pages->elements().findTextField(1, 1);
    typeText(field, QStringLiteral("unsaved"));
    platform::injectFileFault(FileOp::Write, QStringLiteral("01-01-Category.cvw_*"));
    boxes.clear();
    boxes.answerNext(MessageAnswer::NO);

    form->categoryBar->CategorySelected(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(form->actualCategory(), 1);
    EXPECT_EQ(form->pages->elements().findTextField(1, 1)->toPlainText(), "unsaved");

    boxes.answerNext(MessageAnswer::NO);
    form->categoryBar->selectColumn(3);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->userData.userSelectedColumn, 1);
    EXPECT_EQ(form->categoryBar->buttons[0]->caption(), "Tutorial");
    EXPECT_TRUE(form->categoryBar->imgArrowUp->isHidden());
    EXPECT_TRUE(form->store->categoryChanged);

    platform::clearFileFaults();
    form->categoryBar->CategorySelected(2);
    EXPECT_EQ(form->actualCategory(), 2);
    EXPECT_TRUE(bytesOf(path("01-01-Category.cvw")).contains("unsaved"));
}

// A category's pages are read when they are first shown; pages never shown are saved as they came,
// byte for byte, while a shown and edited page is saved from its field.
TEST_F(MainWindowTest, PagesAreReadWhenShownAndUnseenPagesAreSavedAsTheyCame)
{
    leave(*start());
    TCategoryContent content;
    for (int p = 1; p <= 3; ++p) {
        TCategoryPage& page = content.pages.emplace_back();
        page.tabName = QStringLiteral("Page %1").arg(p);
        page.designCode = ONE_FIELD;
        TCategoryField& field = page.fields.emplace_back();
        field.isEmpty = false;
        // Not the form this program writes: a rewritten field would not keep these lines.
        field.rtfLines = {QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}"), QStringLiteral("\\f0 Text of page %1}").arg(p)};
    }
    QFile file(path("01-02-Category.cvw"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(writeCategoryFile(content));
    file.close();
    const auto linesOfPage = [](int p) {
        return QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\r\n\\f0 Text of page %1}\r\n").arg(p).toLatin1();
    };

    std::unique_ptr<TForm1> form = start();
    form->categoryBar->CategorySelected(2);
    QCoreApplication::processEvents();
    TElementModel& elements = form->pages->elements();
    EXPECT_FALSE(elements.findTextField(1, 1)->hasDeferredRtf());
    EXPECT_TRUE(elements.findTextField(2, 1)->hasDeferredRtf());
    EXPECT_TRUE(elements.findTextField(3, 1)->hasDeferredRtf());

    form->pages->selectTab(1);
    TTextFieldControl* second = elements.findTextField(2, 1);
    EXPECT_FALSE(second->hasDeferredRtf()); // shown, so read
    EXPECT_FALSE(form->store->categoryChanged); // and reading is no edit
    second->setFocus();
    second->moveCursor(QTextCursor::End);
    typeText(second, QStringLiteral("typed"));
    EXPECT_TRUE(elements.findTextField(3, 1)->hasDeferredRtf());

    form->categoryBar->CategorySelected(1);
    const QByteArray saved = bytesOf(path("01-02-Category.cvw"));
    EXPECT_TRUE(saved.contains(linesOfPage(3))) << saved.toStdString();
    EXPECT_FALSE(saved.contains(linesOfPage(2)));
    EXPECT_TRUE(saved.contains("Text of page 2typed"));

    // Back again: every page shows its own text, not one of the category shown in between.
    form->categoryBar->CategorySelected(2);
    for (int p = 1; p <= 3; ++p) {
        form->pages->selectTab(p - 1);
        EXPECT_EQ(elements.findTextField(p, 1)->QTextEdit::toPlainText(), QStringLiteral("Text of page %1").arg(p) + (p == 2 ? "typed" : ""));
    }
}

} // namespace
