// The page tabs in the real window under a window manager: pages inserted while the window is narrow (the
// tabs scroll behind their arrows), then the window dragged wide enough for every tab. The tab row shows
// them all from the first again: a click at its start selects the first page.
#include "TypingSession.h"
#include "shared/LoadSaveUser.h"
#include "shared/ZoomHelper.h"

#include <gtest/gtest.h>

namespace {

struct PageTabsEndToEnd : e2e::FirstStartedSession {
    PageTabsEndToEnd() { withWindowManager = true; }
};

TEST_F(PageTabsEndToEnd, TabsInsertedInANarrowWindowAllShowOnceItIsWidened)
{
    startPlaced();
    const int height = placed.layout.layoutClientHeight;
    ASSERT_TRUE(sizeWindowByItsCorner(window, folder, {542, height})) << "the window was not narrowed";
    QStringList inserts;
    for (int i = 0; i < 7; ++i)
        inserts << QStringLiteral("alt+e");
    ASSERT_TRUE(type(window, inserts));
    ASSERT_TRUE(opensItsMainMenu(cv, window)); // every page inserted
    ASSERT_TRUE(sizeWindowByItsCorner(window, folder, {1082, height})) << "the window was not widened";

    const std::optional<e2e::WindowLayout> wide = layoutOf(window, folder);
    ASSERT_TRUE(wide);
    const QRect strip = elementRect(wide->layout, u"AdvTabSet");
    const QPoint firstTab(strip.left() + getTabStartMargin(wide->layout) + 12, strip.top() + 8);
    ASSERT_TRUE(mouse({moveTo(wide->windowOnScreen + firstTab), QStringLiteral("click 1")}));
    ASSERT_TRUE(opensItsMainMenu(cv, window));
    ASSERT_EQ(copy->close(cv, window), 0);
    EXPECT_EQ(int(loadUser(folder + "User.xml", folder).userColumn1.columnLastSelectedPage), 1)
        << "the tab row's start shows another page than the first";
}

} // namespace
