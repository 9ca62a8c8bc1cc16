/*
 * Tests TabStrip by recording each signal it emits as a short string in events: "changeN" and
 * "clickN" carry the selected index at the moment of emission, "movedF-T" a reported drag, and
 * "[dbl]downL/R" a mouse press. The pagestest helpers send the clicks, drags and presses. Because
 * the strings are appended in emission order, comparing lists checks order as well as content. The
 * tests cover selection in code, hit testing around the margins, when tabsChanged fires, drag
 * reporting, popups, removal, and scrolling when the tabs outgrow the strip.
 */
#include "common/PagesTestSupport.h"
#include "platform/TabStrip.h"

#include <QMenu>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <functional>

using platform::TabStrip;
using namespace pagestest;

namespace {

struct TabStripTest : ::testing::Test {
    TabStrip strip;
    QStringList events;

    void SetUp() override
    {
        // At 600 pixels wide, the five tabs fit without scrolling.
        strip.resize(600, 30);
        for (const char* c : {"Alpha", "Beta", "Gamma", "Delta", "Epsilon"})
            strip.addTab(QString::fromLatin1(c));
        QObject::connect(&strip, &TabStrip::changed,
            [this] { events << QStringLiteral("change%1").arg(strip.selectedIndex()); });
        QObject::connect(&strip, &TabStrip::clicked,
            [this] { events << QStringLiteral("click%1").arg(strip.selectedIndex()); });
        QObject::connect(&strip, &TabStrip::tabMoved,
            [this](int f, int t) { events << QStringLiteral("moved%1-%2").arg(f).arg(t); });
        QObject::connect(&strip, &TabStrip::mouseDown,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint, bool dbl) {
                events << QStringLiteral("%1down%2").arg(dbl ? "dbl" : "").arg(b == Qt::RightButton ? "R" : "L");
            });
    }
    QPoint centre(int tab) const { return strip.tabRect(tab).center(); }
};

TEST_F(TabStripTest, SelectingInCodeRaisesChangeThenClickOnlyForAnotherValidTab)
{
    // The first call emits change and then click. Selecting the same index again emits nothing.
    // Index 5 (one past the end) and -1 are ignored, so the selection stays 2.
    strip.setSelectedIndex(2);
    strip.setSelectedIndex(2);
    strip.setSelectedIndex(5);
    strip.setSelectedIndex(-1);
    EXPECT_EQ(events, QStringList({"change2", "click2"}));
    EXPECT_EQ(strip.selectedIndex(), 2);
}

TEST_F(TabStripTest, HitTestsFollowTheMarginsAndMissBesideTheTabs)
{
    strip.setStartMargin(7);
    const QRect first = strip.tabRect(0);
    // The start margin moves the first tab's left edge to exactly 7, and a larger tab margin
    // widens each tab.
    EXPECT_EQ(first.left(), 7);
    strip.setTabMarginLeft(30);
    EXPECT_GT(strip.tabRect(0).width(), first.width());
    for (int i = 0; i < strip.count(); ++i)
        EXPECT_EQ(strip.tabAt(centre(i)), i);
    EXPECT_EQ(strip.tabAt(QPoint(3, 5)), -1);                                 // inside the start margin
    EXPECT_EQ(strip.tabAt(QPoint(strip.tabRect(4).right() + 20, 5)), -1);     // beyond the last tab
    EXPECT_EQ(strip.tabAt(QPoint(centre(0).x(), strip.tabHeight() + 1)), -1); // below the tabs
}

TEST_F(TabStripTest, EveryChangeOfWhereTheTabsLieIsReported)
{
    // reports is reset before each step, so each step is judged on its own signals.
    int reports = 0;
    QObject::connect(&strip, &TabStrip::tabsChanged, [&] { ++reports; });
    struct Step {
        const char* what;
        std::function<void()> run;
        bool reported;
    };
    const Step steps[] = {
        {"a tab added", [&] { strip.addTab(QStringLiteral("Zeta")); }, true},
        {"a tab renamed", [&] { strip.setTabCaption(0, QStringLiteral("Alpha and more")); }, true},
        {"the same caption again", [&] { strip.setTabCaption(0, QStringLiteral("Alpha and more")); }, false},
        {"a shown tab selected", [&] { strip.setSelectedIndex(1); }, false},
        {"a tab removed", [&] { strip.removeTab(5); }, true},
        {"the margins changed", [&] { strip.setStartMargin(12); }, true},
        {"more tabs than the strip shows",
            [&] {
                // Thirty more tabs overflow the 600-pixel strip, which forces scrolling.
                for (int i = 0; i < 30; ++i)
                    strip.addTab(QStringLiteral("Tab number %1").arg(i));
            },
            true},
        {"scrolled to the last tab", [&] { strip.setSelectedIndex(strip.count() - 1); }, true},
        {"the last tab selected again", [&] { strip.ensureTabVisible(strip.count() - 1); }, false},
    };
    for (const Step& step : steps) {
        reports = 0;
        step.run();
        EXPECT_EQ(reports > 0, step.reported) << step.what;
    }
}

TEST_F(TabStripTest, ClickSelectsAndDragReportsTheMoveWithoutReordering)
{
    strip.setTabRearranging(true);
    click(&strip, centre(1));
    drag(&strip, centre(0), centre(3));
    // The press on tab 0 selects it before mouseDown fires. The release on tab 3 selects tab 3 and
    // reports moved0-3, yet the captions stay in their old order, so reordering is left to whoever
    // handles tabMoved.
    EXPECT_EQ(events,
        QStringList({"change1", "click1", "downL", "change0", "click0", "downL", "change3", "click3", "moved0-3"}));
    EXPECT_EQ(strip.captions(), QStringList({"Alpha", "Beta", "Gamma", "Delta", "Epsilon"}));
    EXPECT_EQ(strip.selectedIndex(), 3);

    // Dropped beyond the last tab: onto the last one.
    events.clear();
    // A drop past the last tab is reported as a move onto index 4.
    drag(&strip, centre(1), QPoint(strip.tabRect(4).right() + 40, 5));
    EXPECT_TRUE(events.contains("moved1-4"));
}

TEST_F(TabStripTest, DragIsNotReportedWhileRearrangingIsOff)
{
    strip.setTabRearranging(false);
    drag(&strip, centre(0), centre(3));
    EXPECT_FALSE(events.join(',').contains("moved"));
    // With rearranging off, the release on tab 3 neither reports a move nor selects tab 3.
    EXPECT_EQ(strip.selectedIndex(), 0);
}

TEST_F(TabStripTest, DoubleClickAndRightClickReachTheMouseDownEvent)
{
    doubleClick(&strip, centre(2));
    EXPECT_TRUE(events.contains("dbldownL"));
    events.clear();
    press(&strip, centre(4), Qt::RightButton);
    // A right press emits neither change nor click.
    EXPECT_EQ(events, QStringList({"downR"})); // a right press selects nothing by itself
}

TEST_F(TabStripTest, RightReleaseOpensTheMenuOnlyWithAutomaticPopup)
{
    QMenu menu;
    menu.addAction(QStringLiteral("x"));
    strip.setPopupMenu(&menu);
    int requests = 0;
    QObject::connect(&strip, &TabStrip::popupRequested, [&] { ++requests; });
    strip.setAutoPopup(false);
    // With automatic popup off, a right click requests no menu.
    click(&strip, centre(1), Qt::RightButton);
    EXPECT_EQ(requests, 0);
    strip.setAutoPopup(true);
    click(&strip, centre(1), Qt::RightButton);
    EXPECT_EQ(requests, 1);
    // The menu is closed in case the second click opened it.
    menu.close();
}

TEST_F(TabStripTest, RemovingTabsKeepsTheSelectionOnItsTabSilently)
{
    strip.setSelectedIndex(3);
    events.clear();
    // Removing a tab before the selection shifts it down, from 3 to 2, and it stays on "Delta". No
    // change or click is emitted.
    strip.removeTab(0);
    EXPECT_EQ(strip.selectedIndex(), 2);
    EXPECT_EQ(strip.tabCaption(2), "Delta");
    strip.removeTab(3); // the last, not selected
    // When the removed tab was both selected and last, the selection moves to the new last tab,
    // index 1 ("Gamma").
    strip.removeTab(2); // the selected one, now the last
    EXPECT_EQ(strip.selectedIndex(), 1);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(TabStripTest, ManyTabsScrollToKeepTheSelectedTabVisible)
{
    for (int i = 0; i < 45; ++i)
        strip.addTab(QStringLiteral("Tab number %1").arg(i));
    ASSERT_TRUE(strip.isScrollable());
    // The strip now holds 50 tabs, so index 49 is the last. Selecting it scrolls until it ends
    // inside the strip, and tab 0 scrolls out, leaving it an empty rectangle.
    strip.setSelectedIndex(49);
    const QRect r = strip.tabRect(49);
    ASSERT_FALSE(r.isEmpty());
    EXPECT_LT(r.right(), strip.width());
    EXPECT_EQ(strip.tabAt(r.center()), 49);
    EXPECT_TRUE(strip.tabRect(0).isEmpty());
    // A point just inside the start margin hits the first tab that is still shown.
    EXPECT_EQ(strip.tabAt(QPoint(strip.startMargin() + 2, 5)), strip.firstVisibleTab());
}

} // namespace

// Tabs scrolled away while the strip was narrow come back as soon as there is room for them: a wider strip
// shows every tab from the first when all fit, and otherwise keeps the scroll arrows with the last tab in
// view; the arrows stop at the last tab; fewer tabs fit again from the first.
TEST_F(TabStripTest, TabsScrolledAwayComeBackWhenTheStripHasRoomAgain)
{
    // The strip is shown so that the resizes below produce events that processEvents then handles.
    strip.show();
    for (int i = 0; i < 10; ++i)
        strip.addTab(QStringLiteral("Tab number %1").arg(i));
    const int last = strip.count() - 1;
    // This is the width every tab needs, plus 40 pixels to spare.
    const int everyTab = strip.sizeHint().width() + 40;
    strip.setSelectedIndex(last);
    ASSERT_TRUE(strip.isScrollable());
    ASSERT_GT(strip.firstVisibleTab(), 0);
    const auto resized = [&](int width) {
        strip.resize(width, 30);
        QApplication::processEvents();
    };
    const auto shown = [&](int tab) { return !strip.tabRect(tab).isEmpty(); };

    resized(everyTab);
    EXPECT_FALSE(strip.isScrollable());
    EXPECT_EQ(strip.firstVisibleTab(), 0);
    for (int i = 0; i <= last; ++i)
        EXPECT_EQ(strip.tabAt(strip.tabRect(i).center()), i) << "tab " << i << " is not shown";

    resized(600);
    const int narrowFirst = strip.firstVisibleTab();
    ASSERT_TRUE(shown(last));
    // The strip is 200 pixels short of room for every tab. It still scrolls, but it brings earlier
    // tabs back while keeping the last in view.
    resized(everyTab - 200); // wider, not yet wide enough for all
    EXPECT_TRUE(strip.isScrollable());
    EXPECT_LT(strip.firstVisibleTab(), narrowFirst);
    EXPECT_TRUE(shown(last));

    // The wheel goes back to the first tab; the forward arrow scrolls a tab a click, also clicked as quickly
    // as a double click, and stops with the last tab in view.
    QWheelEvent up(QPointF(50, 10), strip.mapToGlobal(QPointF(50, 10)), {}, {0, 120 * strip.count()}, Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&strip, &up);
    EXPECT_EQ(strip.firstVisibleTab(), 0);
    const QPoint forward(strip.width() - 8, 10);
    // The arrow's two quick presses count as two clicks, so the first visible tab moves from 0 to
    // 2.
    doubleClick(&strip, forward);
    EXPECT_EQ(strip.firstVisibleTab(), 2);
    // Far more clicks than there are tabs must stop scrolling once the last tab is in view.
    for (int i = 0; i < 3 * strip.count(); ++i)
        click(&strip, forward);
    EXPECT_TRUE(shown(last));
    EXPECT_FALSE(strip.tabRect(strip.firstVisibleTab()).isEmpty());

    strip.setSelectedIndex(last);
    ASSERT_GT(strip.firstVisibleTab(), 0);
    // Cutting down to three tabs makes them fit, so scrolling ends and the view starts again from
    // tab 0.
    while (strip.count() > 3)
        strip.removeTab(strip.count() - 1);
    EXPECT_FALSE(strip.isScrollable());
    EXPECT_EQ(strip.firstVisibleTab(), 0);
}
