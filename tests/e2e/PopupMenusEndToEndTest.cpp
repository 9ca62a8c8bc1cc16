// Right clicks in the real program: a text field opens its own menu and nothing else, the notes area
// beside the elements opens its menu, whose entries run the page design and freeform commands, and every
// other surface with a menu (page tab, calendar, next-appointment bar, appointment grid, category button)
// opens its own once. Every menu that opens is recorded (CV_MENU_RECORD).
#include "TypingSession.h"

#include "categories/CategoryContent.h"
#include "pages/DesignTables.h"
#include "platform/FileSystem.h"
#include "shared/DesignGeometry.h"
#include "shared/CoordinatesLibrary.h"
#include "shared/LoadSaveCalendar.h"
#include "shared/ZoomHelper.h"
#include "appointments/CalendarPanelRules.h"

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
    PopupMenusEndToEnd()
        : FirstStartedSession(SHOWN_CATEGORY)
    {
    }

    QString record;
    std::unique_ptr<ScopedEnvironment> recording;
    TPageDesignLayout page;

    void start()
    {
        record = copy->runtimeDir() + "/menus.txt";
        recording = std::make_unique<ScopedEnvironment>("CV_MENU_RECORD", record);
        startPlaced();
        page = fixedPageDesignLayout(placed.layout.grid, getCategoryDesignPages(EMPTY_CATEGORY_DESIGN)[0]);
    }
    QPoint inFirstField() const
    {
        for (const TFieldPlacement& p : page.fields)
            if (p.field == 1)
                return placed.notebookOnScreen + rectOf(p.fieldBounds).center();
        return {};
    }
    // A point of the shown page beside its title line, fields and description lines, and beside the
    // freeform frames, which reach 5 pixels beyond a field.
    QPoint besideTheElements() const
    {
        std::vector<QRect> taken{rectOf(page.title)};
        for (const TFieldPlacement& p : page.fields) {
            if (p.fieldVisible)
                taken.push_back(rectOf(p.fieldBounds));
            if (p.descriptionVisible)
                taken.push_back(rectOf(p.descriptionBounds));
        }
        for (QRect& r : taken)
            r.adjust(-7, -7, 7, 7);
        const int y = placed.notebookSize.height() / 3;
        for (int x = 8; x < placed.notebookSize.width() - 8; ++x)
            if (std::none_of(taken.begin(), taken.end(), [&](const QRect& r) { return r.contains(x, y); }))
                return placed.notebookOnScreen + QPoint(x, y);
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

TEST_F(PopupMenusEndToEnd, NotesAreaMenuRunsPageDesignAndFreeformDesign)
{
    start();
    const QPoint beside = besideTheElements();
    ASSERT_FALSE(beside.isNull());

    // Page Design, the last entry, opens the page design picker.
    ASSERT_FALSE(popupAfterRightClick(beside, 0).isEmpty()) << "no notes-area menu";
    ASSERT_EQ(menus().size(), 1) << bytesOf(record).constData();
    EXPECT_EQ(menus()[0], "pmnNotebook\n+\tFreeform Design\tF5\n+\tPage &Design\n");
    ASSERT_TRUE(xdotool({"key", "Up", "Return"}));
    const QString picker = display->waitForWindow(cv->processId(), "Please choose a new Design for the Page:");
    ASSERT_FALSE(picker.isEmpty()) << "no page design picker";
    ASSERT_TRUE(display->waitForMapped(picker, true));
    ASSERT_TRUE(type(picker, {"Escape"}));
    ASSERT_TRUE(display->waitForMapped(picker, false));
    // Cancelled, it changed nothing: the category is not left locked (and shows no save indicator).
    const QString category = folder + QStringLiteral("01-%1-Category.cvw").arg(SHOWN_CATEGORY, 2, 10, QLatin1Char('0'));
    EXPECT_TRUE(e2e::waitUntil([&] { return !platform::isReadOnly(category); })) << "the cancelled picker's lock stays";

    // Freeform Design, the first entry, starts the editor; in it both entries are disabled.
    ASSERT_FALSE(popupAfterRightClick(beside, 1).isEmpty()) << "no notes-area menu";
    ASSERT_TRUE(xdotool({"key", "Down", "Return"}));
    ASSERT_FALSE(popupAfterRightClick(beside, 2).isEmpty()) << "no notes-area menu in the freeform editor";
    ASSERT_EQ(menus().size(), 3) << bytesOf(record).constData();
    EXPECT_EQ(menus()[2], "pmnNotebook\n-\tFreeform Design\tF5\n-\tPage &Design\n");
    ASSERT_TRUE(xdotool({"key", "Escape"}));
    ASSERT_EQ(copy->close(cv, window), 0);
}

// Each surface's menu opens once, at the right click, through the platform's routine: the record lists it
// once, and the main menu opened after it (the program has handled everything before) comes right after.
TEST_F(PopupMenusEndToEnd, EverySurfaceOpensItsOwnMenuOnce)
{
    start();
    const TLayoutMetrics& layout = placed.layout;
    const QPoint origin = placed.windowOnScreen;
    const QRect strip = elementRect(layout, u"AdvTabSet").translated(origin);
    const TCalendarConfig calendar = loadCalendarConfig(folder + "Calendar.xml");
    ASSERT_TRUE(calendar.calendarVisible);
    const QRect calendarPanel
        = boundsToRect(getCalendarBounds(elementRect(layout, u"ntbNotebook"), calendar.calendarPosition))
              .translated(origin);
    const QRect panel = elementRectExtra(layout, u"pnlReminderInit").translated(origin);
    struct Case {
        const char* surface;
        QPoint at;
        const char* menu;
    };
    // In this order: the bar's right click shows the appointment panel for the grid's; the category
    // button's selects another category.
    const Case cases[] = {
        {"page tab", {strip.left() + getTabStartMargin(layout) + 12, strip.top() + 8}, "pmnPagesMenu"},
        {"calendar", calendarPanel.center() + QPoint(0, calendarPanel.height() / 4), "pmnCalendarMenu"},
        {"next-appointment bar", elementRectExtra(layout, u"PreviewDateInit").translated(origin).center(),
            "pmnReminder"},
        {"appointment grid", panel.topLeft() + QPoint(panel.width() / 4, panel.height() * 3 / 5), "pmnReminder"},
        {"category button", e2e::categoryButtonCentre(placed, 2, false), "pmnCategoriesMenu"},
    };
    int opened = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.surface);
        ASSERT_TRUE(rightClick(c.at));
        ASSERT_TRUE(e2e::waitUntil([&] { return menus().size() > opened; })) << "no menu recorded";
        const QString popup = display->waitForPopup(cv->processId(), window);
        ASSERT_FALSE(popup.isEmpty()) << "no menu shown";
        ASSERT_TRUE(xdotool({"key", "Escape"}));
        ASSERT_TRUE(display->waitForMapped(popup, false));
        ASSERT_TRUE(opensItsMainMenu(cv, window));
        ASSERT_TRUE(e2e::waitUntil([&] { return menus().size() >= opened + 2; }));
        const QStringList all = menus();
        ASSERT_EQ(all.size(), opened + 2) << bytesOf(record).constData();
        EXPECT_TRUE(all[opened].startsWith(QLatin1String(c.menu) + u'\n')) << all[opened].toStdString();
        EXPECT_TRUE(all[opened + 1].startsWith(u"pmnMainMenu\n")) << all[opened + 1].toStdString();
        opened = int(all.size());
    }
    ASSERT_EQ(copy->close(cv, window), 0);
}

} // namespace
