// Right clicks in the real program: a text field opens its own menu and nothing else. Every menu that
// opens is recorded (CV_MENU_RECORD).
#include "TypingSession.h"

#include "categories/CategoryContent.h"
#include "pages/DesignTables.h"
#include "shared/DesignGeometry.h"

#include <QRect>
#include <gtest/gtest.h>
#include <memory>

namespace {

using e2e::bytesOf;
using e2e::ScopedEnvironment;

constexpr int SHOWN_CATEGORY = 5; // empty after the first start

QRect rectOf(const TBounds& b)
{
    return {b.left, b.top, b.width, b.height};
}

struct PopupMenusEndToEnd : e2e::FirstStartedSession {
    PopupMenusEndToEnd() : FirstStartedSession(SHOWN_CATEGORY) {}

    QString record;
    std::unique_ptr<ScopedEnvironment> recording;
    e2e::WindowLayout placed;
    TPageDesignLayout page;

    void start()
    {
        record = copy->runtimeDir() + "/menus.txt";
        recording = std::make_unique<ScopedEnvironment>("CV_MENU_RECORD", record);
        window = startAndWait(*copy, cv);
        ASSERT_FALSE(window.isEmpty());
        const std::optional<e2e::WindowLayout> layout = layoutOf(window, folder);
        ASSERT_TRUE(layout);
        placed = *layout;
        page = fixedPageDesignLayout(placed.layout.grid, getCategoryDesignPages(EMPTY_CATEGORY_DESIGN)[0]);
    }
    QPoint inFirstField() const
    {
        for (const TFieldPlacement& p : page.fields)
            if (p.field == 1)
                return placed.notebookOnScreen + rectOf(p.fieldBounds).center();
        return {};
    }
    bool rightClick(QPoint at) const
    {
        return mouse({QStringLiteral("mousemove 0 0"), moveTo(at), QStringLiteral("click 3")});
    }
    // The menus opened so far, each with its items.
    QStringList menus() const
    {
        return QString::fromUtf8(bytesOf(record)).split(QStringLiteral("menu\t"), Qt::SkipEmptyParts);
    }
    // Waits for the popup of a right click and for its record.
    QString popupAfterRightClick(QPoint at, int menusBefore)
    {
        if (!rightClick(at))
            return {};
        const QString popup = display->waitForPopup(cv->processId(), window);
        e2e::waitUntil([&] { return menus().size() > menusBefore; });
        return popup;
    }
};

TEST_F(PopupMenusEndToEnd, RightClickOnATextFieldOpensItsOwnMenuOnce)
{
    start();
    const QPoint field = inFirstField();
    ASSERT_FALSE(field.isNull());
    const QString popup = popupAfterRightClick(field, 0);
    ASSERT_FALSE(popup.isEmpty()) << "no menu";
    ASSERT_FALSE(menus().isEmpty());
    EXPECT_TRUE(menus().front().startsWith("pmnRichTextMenu\n")) << menus().front().toStdString();

    // Closed with Escape, no other menu follows it.
    ASSERT_TRUE(xdotool({"key", "Escape"}));
    ASSERT_TRUE(display->waitForMapped(popup, false));
    const QString second = display->waitForPopup(cv->processId(), window, 1500);
    EXPECT_TRUE(second.isEmpty()) << "a second menu opened";
    EXPECT_EQ(menus().size(), 1) << bytesOf(record).constData();
    ASSERT_EQ(copy->close(cv, window), 0);
}

} // namespace
