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

    QPoint firstTab() const
    {
        const QRect tabs = elementRect(placed.layout, u"AdvTabSet");
        return placed.windowOnScreen + QPoint(tabs.left() + getTabStartMargin(placed.layout) + 12, tabs.center().y());
    }
    // The category button n (1..20) of the shown column.
    QPoint button(int n, bool selected) const { return e2e::categoryButtonCentre(placed, n, selected); }
    bool doubleClickAt(QPoint onScreen) const
    {
        return mouse({moveTo(onScreen), QStringLiteral("click --repeat 2 --delay 80 1")});
    }
    // A right click opens the popup there; its first item (Rename) is chosen with the keys.
    bool renameFromMenuAt(QPoint onScreen) const
    {
        if (!mouse({QStringLiteral("mousemove 0 0"), moveTo(onScreen), QStringLiteral("click 3")}))
            return false;
        return !display->waitForPopup(cv->processId(), window).isEmpty() && xdotool({"key", "Down", "Return"});
    }
    QByteArray shownCategoryFile() const
    {
        return bytesOf(folder + QStringLiteral("01-%1-Category.cvw").arg(SHOWN_CATEGORY, 2, 10, QLatin1Char('0')));
    }
};

// The old name is selected when the editor opens, so the typed name replaces it.
TEST_F(RenameEndToEnd, ANameTypedIntoTheRenameEditorReplacesTheOldOne)
{
    startPlaced();
    ASSERT_TRUE(doubleClickAt(firstTab()));
    ASSERT_TRUE(type(window, {"P", "l", "a", "n", "Return"}));

    // The second button ("Examples"): the first click shows its category, the double click renames it.
    ASSERT_EQ(loadColumn(folder + "Column1.xml").columnCategories[1].categoryName, QStringLiteral("Examples"));
    ASSERT_TRUE(doubleClickAt(button(2, false)));
    ASSERT_TRUE(type(window, {"G", "a", "r", "d", "e", "n", "Return"}));
    ASSERT_EQ(copy->close(cv, window), 0);

    const QByteArray page = shownCategoryFile();
    EXPECT_TRUE(page.contains("\"Plan\" </PageName>")) << page.constData();
    EXPECT_EQ(loadColumn(folder + "Column1.xml").columnCategories[1].categoryName, QStringLiteral("Garden"));
}

// However a rename opened and ended, the page's title gets the focus with the caret after its text and
// nothing selected, so the next key adds to the title instead of replacing it.
TEST_F(RenameEndToEnd, KeysAfterARenameAddToThePageTitle)
{
    startPlaced();
    // The tab's menu and Enter: the empty title takes the name, then the key.
    ASSERT_TRUE(renameFromMenuAt(firstTab()));
    ASSERT_TRUE(type(window, {"P", "l", "a", "n", "Return", "Z"}));
    // F2 and Escape keep the name; the key goes after the title's text.
    ASSERT_TRUE(type(window, {"F2", "x", "Escape", "Y"}));
    // The shown category renamed from its menu; its page is named already.
    ASSERT_TRUE(renameFromMenuAt(button(SHOWN_CATEGORY, true)));
    ASSERT_TRUE(type(window, {"G", "a", "r", "d", "e", "n", "Return", "V"}));
    ASSERT_EQ(copy->close(cv, window), 0);

    const QByteArray page = shownCategoryFile();
    EXPECT_TRUE(page.contains("\"Plan\" </PageName>")) << page.constData();
    EXPECT_TRUE(page.contains("\"PlanZYV\" </PageDescriptionLineText>")) << page.constData();
    EXPECT_EQ(loadColumn(folder + "Column1.xml").columnCategories[SHOWN_CATEGORY - 1].categoryName,
        QStringLiteral("Garden"));
}

} // namespace
