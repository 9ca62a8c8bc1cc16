// The window's keys typed into the real program, and the system-wide hot key pressed through the X server.
#include "TypingSession.h"

#include "common/SavedPages.h"
#include "shared/LoadSaveColumn.h"
#include "shared/LoadSaveUser.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

using e2e::bytesOf;

struct KeysEndToEnd : e2e::TypingSession {
    QString folder;

    // The saved pages once the file holds `wanted` of them (the keys reach the program a moment after
    // xdotool returns); what it holds at the timeout otherwise.
    std::vector<std::pair<QString, QString>> pagesOnceSaved(size_t wanted) const
    {
        std::vector<std::pair<QString, QString>> pages;
        e2e::waitUntil([&] { return (pages = savedPages(folder + "01-05-Category.cvw")).size() == wanted; },
            e2e::kStartLimitMs, 50);
        return pages;
    }
    bool changeUser(const std::function<void(TUser&)>& change) const
    {
        TUser user = loadUser(folder + "User.xml", folder);
        change(user);
        return saveUser(user, folder + "User.xml", true) == RESULT_LOADSAVEOKAY;
    }
};

TEST_F(KeysEndToEnd, PageAndCategoryKeysActAndTypeNothing)
{
    e2e::ProgramCopy copy(*display);
    ASSERT_TRUE(copy.valid());
    folder = copy.folder() + u'/';
    QProcess* cv = nullptr;
    QString window = startAndWait(copy, cv);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_EQ(copy.close(cv, window), 0);
    // Category 5 is empty after the first start; only named buttons show.
    ASSERT_TRUE(changeUser([](TUser& u) {
        u.userColumn1.columnLastSelectedCategory = 5;
        u.userCategoriesAutoHide = true;
    }));

    window = startAndWait(copy, cv);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(type(window, {"a", "b", "c", "alt+e", "alt+e", "ctrl+s"}));
    // Saved at once, while the program runs.
    // The empty category shows its two default pages; two more are inserted after the first.
    const std::vector<std::pair<QString, QString>> pages = pagesOnceSaved(4);
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_TRUE(pages[0].second.contains("abc"));
    EXPECT_FALSE(pages[0].second.contains("abce"));
    EXPECT_EQ(pages[1].first, "-");
    EXPECT_EQ(pages[2].first, "-");

    // Ctrl+W deletes the shown page (the second new one) and the page before shows.
    ASSERT_TRUE(type(window, {"ctrl+w", "alt+Left", "alt+Right", "alt+Left", "alt+Right", "ctrl+s"}));
    EXPECT_EQ(pagesOnceSaved(3).size(), 3u);
    ASSERT_EQ(copy.close(cv, window), 0);
    TUser user = loadUser(folder + "User.xml", folder);
    EXPECT_EQ(user.userColumn1.columnLastSelectedCategory, 5);
    EXPECT_EQ(user.userColumn1.columnLastSelectedPage, 2);

    // From 5 up past the hidden 4 to 3 and 2, down past the hidden 4..20 into column 2, and back up to
    // button 20 of column 1, which is chosen although it has no name.
    window = startAndWait(copy, cv);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(type(window, {"ctrl+Up", "ctrl+Up", "ctrl+Down", "ctrl+Down", "ctrl+Up"}));
    ASSERT_EQ(copy.close(cv, window), 0);
    user = loadUser(folder + "User.xml", folder);
    EXPECT_EQ(user.userSelectedColumn, 1);
    EXPECT_EQ(user.userColumn1.columnLastSelectedCategory, 20);

    // Ctrl+1 goes to button 1 of the shown column, also with Shift (which makes the key "!");
    // "Manual" (3) moves up one place.
    window = startAndWait(copy, cv);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(type(window, {"ctrl+shift+1", "ctrl+Down", "ctrl+Down", "ctrl+alt+Up"}));
    ASSERT_EQ(copy.close(cv, window), 0);
    const TColumn column = loadColumn(folder + "Column1.xml");
    EXPECT_EQ(column.columnCategories[1].categoryName, "Manual");
    EXPECT_EQ(column.columnCategories[2].categoryName, "Examples");
    EXPECT_TRUE(leftovers(folder).isEmpty());
}

// Minimizing needs a window manager; the hot key is pressed without naming a window, as a user would.
TEST(HotKeyEndToEnd, TheHotKeyHidesTheActiveWindowAndBringsItBack)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "DISPLAY is not set; end-to-end tests run under xvfb-run (scripts/test.sh)";
    QString whyNot;
    std::unique_ptr<e2e::XDisplay> managed = e2e::XDisplay::privateWithWindowManager(&whyNot);
    ASSERT_TRUE(managed) << whyNot.toStdString();
    e2e::ProgramCopy copy(*managed);
    ASSERT_TRUE(copy.valid());
    QProcess* cv = copy.start();
    const QString window = copy.waitForMainWindow(cv, e2e::kMainWindowTitle);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(copy.waitForStarted());
    ASSERT_TRUE(managed->waitForMapped(window, true));

    // The first start chose F11.
    const auto xdotool = [&](const QStringList& arguments) {
        return e2e::runTool(QStringLiteral("xdotool"), arguments, managed->name()).has_value();
    };
    ASSERT_TRUE(xdotool({"windowactivate", "--sync", window}));
    ASSERT_TRUE(xdotool({"key", "F11"}));
    EXPECT_TRUE(managed->waitForMapped(window, false));
    ASSERT_TRUE(xdotool({"key", "F11"}));
    EXPECT_TRUE(managed->waitForMapped(window, true));
    EXPECT_EQ(copy.close(cv, window), 0);
}

} // namespace
