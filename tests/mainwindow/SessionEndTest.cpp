// The session manager's requests reach the window: its request for the data saves and the program goes
// on; its quit ends the event loop, and the leave follows without a question, taking the emergency exit
// for a category that cannot be saved.
#include "MainWindowFixture.h"
#include "categories/CategoryStore.h"
#include "categories/TextTools.h"
#include "pages/PagesAndTabs.h"
#include "platform/FileSystem.h"

#include <QSessionManager>

using platform::FileOp;

namespace {

struct SessionEnd : MainWindowTest { };

QSessionManager* sessionManager()
{
    return QCoreApplication::instance()->findChild<QSessionManager*>();
}

// What the session manager's end of the session sends the application: a quit once the loop runs.
void quitOnceTheLoopRuns()
{
    QTimer::singleShot(0, [] {
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
    });
}

TEST_F(SessionEnd, TheSessionManagersRequestForTheDataSavesAndItsQuitLeaves)
{
    std::unique_ptr<TForm1> form = start();
    TTextFieldControl* field = form->pages()->elements().findTextField(1, 1);
    ASSERT_NE(field, nullptr);
    ASSERT_NE(sessionManager(), nullptr);
    typeText(field, QStringLiteral("committed"));
    ASSERT_TRUE(platform::isReadOnly(path("01-01-Category.cvw")));

    emit qGuiApp->commitDataRequest(*sessionManager());
    EXPECT_TRUE(bytesOf(path("01-01-Category.cvw")).contains("committed"));
    EXPECT_FALSE(platform::isReadOnly(path("01-01-Category.cvw")));
    EXPECT_EQ(terminations, 0);
    EXPECT_FALSE(form->hasLeft());

    typeText(field, QStringLiteral("quitting"));
    quitOnceTheLoopRuns();
    EXPECT_EQ(form->runEventLoop(), 0);
    EXPECT_TRUE(form->hasLeft());
    EXPECT_EQ(terminations, 1);
    EXPECT_TRUE(bytesOf(path("01-01-Category.cvw")).contains("quitting"));
    EXPECT_FALSE(platform::isReadOnly(path("01-01-Category.cvw")));
    EXPECT_FALSE(form->emergencyExit());
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
}

TEST_F(SessionEnd, ACategoryThatCannotBeSavedAtTheEndOfTheSessionKeepsItsLock)
{
    std::unique_ptr<TForm1> form = start();
    typeText(form->pages()->elements().findTextField(1, 1), QStringLiteral("unsavable"));
    platform::injectFileFault(FileOp::Write, QStringLiteral("01-01-Category.cvw_*"));

    quitOnceTheLoopRuns();
    EXPECT_EQ(form->runEventLoop(), 0);
    EXPECT_EQ(terminations, 1);
    EXPECT_TRUE(form->emergencyExit());
    EXPECT_FALSE(bytesOf(path("01-01-Category.cvw")).contains("unsavable"));
    // The next start on this computer takes the lock of a copy that ended without saving over.
    EXPECT_TRUE(platform::isReadOnly(path("01-01-Category.cvw")));
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
}

// When the display has gone, the platform ends the process after this save: the shown category is written
// and unlocked, and this run's own files go.
TEST_F(SessionEnd, WithoutTheDisplayTheCategoryIsSavedAndTheRunFilesGo)
{
    std::unique_ptr<TForm1> form = start();
    typeText(form->pages()->elements().findTextField(1, 1), QStringLiteral("unseen"));
    const QString playList = path(form->textTools()->GetOutListFileName());
    ASSERT_TRUE(writeBytes(playList, "#EXTM3U\r\n"));

    form->saveWithoutDisplay();
    EXPECT_TRUE(bytesOf(path("01-01-Category.cvw")).contains("unseen"));
    EXPECT_FALSE(platform::isReadOnly(path("01-01-Category.cvw")));
    EXPECT_FALSE(QFile::exists(playList));
    EXPECT_EQ(terminations, 0);
}

// A program that has left ends its loop with the quit it asked for; nothing is saved a second time.
TEST_F(SessionEnd, AQuitAfterLeavingEndsTheLoopWithoutASecondLeave)
{
    std::unique_ptr<TForm1> form = start();
    typeText(form->pages()->elements().findTextField(1, 1), QStringLiteral("left"));
    leave(*form);
    ASSERT_EQ(terminations, 1);
    const platform::FileTime saved = *platform::fileTime(path("01-01-Category.cvw"));

    quitOnceTheLoopRuns();
    EXPECT_EQ(form->runEventLoop(), 0);
    EXPECT_EQ(terminations, 1);
    EXPECT_EQ(platform::fileTime(path("01-01-Category.cvw")), saved);
}

} // namespace
