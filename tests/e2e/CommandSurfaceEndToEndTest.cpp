// The real program's command surface: the main menu opened with the mouse, Ctrl+F2 hiding and
// showing the tool bars, and the font sizes of User.xml in the text fields.
#include "TypingSession.h"

#include "shared/LoadSaveUser.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

using e2e::bytesOf;
using e2e::ScopedEnvironment;

struct CommandSurfaceEndToEnd : e2e::TypingSession { };

TEST_F(CommandSurfaceEndToEnd, MainMenuOpensWithTheMouseListsItsEntriesAndExitLeaves)
{
    e2e::ProgramCopy copy(*display);
    ASSERT_TRUE(copy.valid());
    const QString record = copy.folder() + "/menus.txt";
    ScopedEnvironment menus("CV_MENU_RECORD", record);
    QProcess* cv = nullptr;
    const QString window = startAndWait(copy, cv);
    ASSERT_FALSE(window.isEmpty());

    // The menu's tool button is the first of the big tool bar, 30 pixels in from the window's corner.
    ASSERT_TRUE(xdotool({"mousemove", "--window", window, "52", "52", "click", "1"}));
    ASSERT_TRUE(e2e::waitForFileText(record, "E&xit")) << bytesOf(record).constData();
    EXPECT_EQ(QString::fromUtf8(bytesOf(record)),
        "menu\tpmnMainMenu\n"
        "+\tStay On &Top\tAlt+T\n-\n+\t&Help\tF1\n+\t&About\n-\n+\t&Find\tF4\n+\tFind &Next\tF3\n-\n"
        "+\tH&ide Menu\tCtrl+F2\n-\n+\t&Configuration\tF10\n+\t&Print Preview\tF6\n+\t&Backup Now\tF9\n-\n"
        "+\t&Minimize\tF12\n-\n+\tExit (N&o! Save)\n+\tE&xit\tAlt+F4\n");

    // The open menu takes the key of its item's mnemonic: Exit leaves the program.
    ASSERT_TRUE(xdotool({"key", "x"}));
    ASSERT_TRUE(cv->waitForFinished(e2e::kStartLimitMs));
    EXPECT_EQ(cv->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(cv->exitCode(), 0);
}

TEST_F(CommandSurfaceEndToEnd, CtrlF2HidesAndShowsTheToolBarsAcrossRestarts)
{
    e2e::ProgramCopy copy(*display);
    ASSERT_TRUE(copy.valid());
    const QString folder = copy.folder() + u'/';
    QProcess* cv = nullptr;
    QString window = startAndWait(copy, cv);
    ASSERT_FALSE(window.isEmpty());
    const QString shown = folder + "shown.png";
    const QString hidden = folder + "hidden.png";
    ASSERT_TRUE(display->screenshot(window, shown)) << "imagemagick's import is needed (scripts/packages.txt)";
    ASSERT_TRUE(type(window, {"ctrl+F2"}));
    // The window is drawn anew a moment after the key.
    EXPECT_TRUE(e2e::waitUntil([&] {
        return display->screenshot(window, hidden) && bytesOf(shown) != bytesOf(hidden);
    })) << "the window looks the same with and without its tool bars";
    ASSERT_EQ(copy.close(cv, window), 0);
    EXPECT_FALSE(loadUser(folder + "User.xml", folder).userMenuBarVisible);

    window = startAndWait(copy, cv);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(type(window, {"ctrl+F2"}));
    ASSERT_EQ(copy.close(cv, window), 0);
    EXPECT_TRUE(loadUser(folder + "User.xml", folder).userMenuBarVisible);
}

TEST_F(CommandSurfaceEndToEnd, FontSizeOfUserXmlIsTheSizeOfTypedText)
{
    e2e::ProgramCopy copy(*display);
    ASSERT_TRUE(copy.valid());
    const QString folder = copy.folder() + u'/';
    QProcess* cv = nullptr;
    // Category 5 is empty after the first start; size choice 10 gives text fields 15 points.
    const QString window = startWithSettings(copy, cv, [](TUser& user) {
        user.userColumn1.columnLastSelectedCategory = 5;
        user.userFontSizeTextFields = 10;
    });
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(type(window, {"s", "i", "z", "e", "d"}));
    ASSERT_EQ(copy.close(cv, window), 0);
    const QByteArray saved = bytesOf(folder + "01-05-Category.cvw");
    EXPECT_TRUE(saved.contains("sized")) << saved.constData();
    EXPECT_TRUE(saved.contains("\\fs30")) << saved.constData();
}

} // namespace
