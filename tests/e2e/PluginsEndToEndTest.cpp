// Plugins and design pickers in the real program: a right press on the window's background opens the
// symbol menu whose plugin starts through the launcher with an argument list (recorded by CV_SHELL_RECORD);
// a page design picked in the real picker changes the page and is still there after a restart.
#include "TypingSession.h"
#include "library/DialogFrame.h"

#include "shared/DesignGeometry.h"
#include "shared/LoadSavePlugins.h"
#include "shared/LoadSaveUser.h"
#include "shared/PageDesigns.h"
#include "shared/ZoomHelper.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using e2e::bytesOf;
using e2e::ScopedEnvironment;

struct PluginsEndToEnd : e2e::FirstStartedSession {
    QPoint windowAt;
    TLayoutMetrics layout;

    void SetUp() override
    {
        FirstStartedSession::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(QFileInfo::exists(folder + "Plugins.xml")) << "the first start writes the plugin defaults";
    }

    void start()
    {
        window = startAndWait(*copy, cv);
        ASSERT_FALSE(window.isEmpty());
        const std::optional<e2e::WindowLayout> placed = layoutOf(window, folder);
        ASSERT_TRUE(placed);
        windowAt = placed->windowOnScreen;
        layout = placed->layout;
    }
    bool pressAt(QPoint onScreen, const char* button) const
    {
        return xdotool({"mousemove", "--sync", QString::number(onScreen.x()), QString::number(onScreen.y())})
            && xdotool({"click", button});
    }
};

TEST_F(PluginsEndToEnd, ASymbolMenuPluginStartsWithItsOptionAsSeparateArgumentsNeverThroughAShell)
{
    const QString record = folder + "launches.txt";
    const QString marker = folder + "X";
    TPluginList list;
    clearPluginList(list);
    for (TPlugin& slot : list.pluginList)
        slot = {" ", " - ", ""};
    list.pluginList[0] = {"&Qplugin", "/bin/echo", "a; touch " + marker};
    ASSERT_EQ(savePluginList(list, folder + "Plugins.xml", true), 0);
    ScopedEnvironment recording("CV_SHELL_RECORD", record);
    start();
    // The band above the notes is the window's own background.
    ASSERT_TRUE(pressAt(windowAt + QPoint(layout.layoutClientWidth / 2, 8), "3"));
    ASSERT_FALSE(display->waitForPopup(cv->processId(), window).isEmpty()) << "no symbol menu";
    ASSERT_TRUE(xdotool({"key", "q"}));
    e2e::waitUntil([&] { return QFileInfo::exists(record); });
    EXPECT_EQ(bytesOf(record), ("program\t/bin/echo\ta;\ttouch\t" + marker + "\n").toUtf8());
    EXPECT_FALSE(QFileInfo::exists(marker));
    EXPECT_EQ(copy->close(cv, window), 0);
}

// The symbol menu's opening writes a missing Plugins.xml; when it cannot, one right click tells it once.
TEST_F(PluginsEndToEnd, ARightClickOnTheFrameReportsAnUnwritablePluginFileOnce)
{
    ASSERT_TRUE(QFile::remove(folder + "Plugins.xml"));
    const QString record = copy->runtimeDir() + "/boxes.txt";
    ScopedEnvironment boxes("CV_MESSAGE_RECORD", record);
    ScopedEnvironment faults("CV_FILE_FAULTS", "Write:Plugins.xml_*");
    const auto saveErrors = [&] { return QString::fromUtf8(bytesOf(record)).count("Save Error! File "); };
    start();
    const qsizetype atStart = saveErrors();

    ASSERT_TRUE(pressAt(windowAt + QPoint(layout.layoutClientWidth / 2, 8), "3"));
    const QString menu = display->waitForPopup(cv->processId(), window);
    ASSERT_FALSE(menu.isEmpty()) << "no symbol menu";
    ASSERT_TRUE(xdotool({"key", "Escape"}));
    ASSERT_TRUE(display->waitForMapped(menu, false));
    // The main menu opens at a click after it: everything the right click started has run.
    ASSERT_TRUE(opensItsMainMenu(cv, window));
    EXPECT_EQ(saveErrors(), atStart + 1) << bytesOf(record).constData();
    EXPECT_EQ(copy->close(cv, window), 0);
}

TEST_F(PluginsEndToEnd, APageDesignPickedInTheRunningProgramChangesThePageAndSurvivesARestart)
{
    // Category 5 is empty after the first start.
    TUser user = loadUser(folder + "User.xml", folder);
    user.userColumn1.columnLastSelectedCategory = 5;
    ASSERT_EQ(saveUser(user, folder + "User.xml", true), RESULT_LOADSAVEOKAY);
    start();
    const QString category = folder + "01-05-Category.cvw";
    ASSERT_FALSE(bytesOf(category).contains("FIVE_FIELDS_TWO_LEFT_TOP_BIG"));
    const QRect tabs = elementRect(layout, u"AdvTabSet");
    ASSERT_TRUE(pressAt(windowAt + QPoint(tabs.left() + getTabStartMargin(layout) + 12, tabs.center().y()), "3"));
    ASSERT_FALSE(display->waitForPopup(cv->processId(), window).isEmpty()) << "no tab menu";
    ASSERT_TRUE(xdotool({"key", "Up", "Return"})); // the last item: "Page Design"
    const QString picker = display->waitForWindow(cv->processId(), "Please choose a new Design for the Page:");
    ASSERT_FALSE(picker.isEmpty()) << "no page design picker";
    ASSERT_TRUE(display->waitForMapped(picker, true));
    // Row C, column 4: FIVE_FIELDS_TWO_LEFT_TOP_BIG; a double click chooses it at once.
    const QPoint thumbnail = kClientOrigin + QPoint(294 + 42, 223 + 38);
    ASSERT_TRUE(
        xdotool({"mousemove", "--window", picker, QString::number(thumbnail.x()), QString::number(thumbnail.y())}));
    ASSERT_TRUE(xdotool({"click", "--repeat", "2", "--delay", "80", "1"}));
    ASSERT_TRUE(display->waitForMapped(picker, false));
    // An empty category is stored without pages: give the new page's first field a text.
    const QRect notebook = elementRect(layout, u"ntbNotebook");
    const TFieldPlacement first = fixedPageDesignLayout(layout.grid, FIVE_FIELDS_TWO_LEFT_TOP_BIG).fields.front();
    const QPoint inField = windowAt + notebook.topLeft()
        + QPoint(first.fieldBounds.left + first.fieldBounds.width / 2,
            first.fieldBounds.top + first.fieldBounds.height / 2);
    ASSERT_TRUE(pressAt(inField, "1"));
    ASSERT_TRUE(type(window, {"h", "i"}));
    ASSERT_EQ(copy->close(cv, window), 0);
    EXPECT_TRUE(bytesOf(category).contains("FIVE_FIELDS_TWO_LEFT_TOP_BIG"));

    start();
    ASSERT_EQ(copy->close(cv, window), 0);
    EXPECT_TRUE(bytesOf(category).contains("FIVE_FIELDS_TWO_LEFT_TOP_BIG"));
}

} // namespace
