// Renaming in place in the real program: a double click on a page tab or a category button opens the
// editor over it, the keys typed there name the page or the category, and the files keep the names.
#include "TypingSession.h"

#include "shared/LoadSaveColumn.h"

#include <gtest/gtest.h>

namespace {

using e2e::bytesOf;

constexpr int SHOWN_CATEGORY = 5; // empty after the first start: its page is named "-"

struct RenameEndToEnd : e2e::FirstStartedSession {
    RenameEndToEnd()
        : FirstStartedSession(SHOWN_CATEGORY)
    {
        withWindowManager = true;
    }
    bool doubleClickAt(QPoint onScreen) const
    {
        return mouse({moveTo(onScreen), QStringLiteral("click --repeat 2 --delay 80 1")});
    }
};

// The old name is selected when the editor opens, so the typed name replaces it.
TEST_F(RenameEndToEnd, ANameTypedIntoTheRenameEditorReplacesTheOldOne)
{
    window = startAndWait(*copy, cv);
    ASSERT_FALSE(window.isEmpty());
    const std::optional<e2e::WindowLayout> placed = layoutOf(window, folder);
    ASSERT_TRUE(placed);
    const TLayoutMetrics& layout = placed->layout;
    const QRect tabs = elementRect(layout, u"AdvTabSet");
    const QPoint firstTab(tabs.left() + getTabStartMargin(layout) + 12, tabs.center().y());
    ASSERT_TRUE(doubleClickAt(placed->windowOnScreen + firstTab));
    ASSERT_TRUE(type(window, {"P", "l", "a", "n", "Return"}));

    // The second button ("Examples"): the first click shows its category, the double click renames it.
    const QPoint secondButton(layout.categoryButtonLeft + layout.categoryButtonWidth / 2,
        layout.categoryButtonTop + layout.categoryButtonHeight + layout.categoryButtonGap
            + layout.categoryButtonHeight / 2);
    ASSERT_EQ(loadColumn(folder + "Column1.xml").columnCategories[1].categoryName, QStringLiteral("Examples"));
    ASSERT_TRUE(doubleClickAt(placed->windowOnScreen + secondButton));
    ASSERT_TRUE(type(window, {"G", "a", "r", "d", "e", "n", "Return"}));
    ASSERT_EQ(copy->close(cv, window), 0);

    const QByteArray page
        = bytesOf(folder + QStringLiteral("01-%1-Category.cvw").arg(SHOWN_CATEGORY, 2, 10, QLatin1Char('0')));
    EXPECT_TRUE(page.contains("\"Plan\" </PageName>")) << page.constData();
    EXPECT_EQ(loadColumn(folder + "Column1.xml").columnCategories[1].categoryName, QStringLiteral("Garden"));
}

} // namespace
