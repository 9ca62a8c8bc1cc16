/*
 * Tests the bar that previews the next appointment. previewDateLook turns the distance between the
 * appointment and the clock into a text, two colours and the bold, blinking and attention flags.
 * Free helpers place the bar on the client area, lay out its children and keep it off the page
 * tabs. A TNextAppointmentBar is then driven through a fixture acting as its host: it supplies the
 * config, the first appointment, a 1000 × 800 window and the tab rectangles, and it counts config
 * changes and panel toggles. The fake clock is installed before the bar is built, and mouse events
 * are sent straight to the child widgets.
 */
#include "common/ReminderEntries.h"
#include "platform/Clock.h"
#include "program/appointments/NextAppointmentBar.h"
#include "shared/ZoomHelper.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// Forwards to the shared appointment helper with "Dentist" as the default subject, which every
// expected text below ends with.
TReminderEntry at(QDate d, int hour, int minute, const char* subject = "Dentist")
{
    return appointment(d, hour, minute, QString::fromLatin1(subject));
}

// One appointment distance with the clock's time on the same 14 December 2026, and the look
// expected for it.
struct LookCase {
    int dayOffset, hour, minute; // of the appointment, against 14 December 2026
    QTime now;
    const char* text;
    // Colours are written in the same form that colorFromBgr takes further down.
    uint32_t background, textColor;
    bool bold, blinking, attention;
};

TEST(PreviewDateLook, TextAndColoursByDistance)
{
    const QDate today(2026, 12, 14);
    // Missed days are grey and blink. Missed times today are blue on white and blink. Due now
    // (14:36 or 14:37 at 14:36) is bold and blinks. Tomorrow has a green background, and five days
    // or more have red text. Within today, the wording follows the appointment's hour: 14:37 at
    // 14:20 reads in minutes and is bold, while 15:05 at 14:50, only 15 minutes away, reads as the
    // next hour and is not bold. Likewise 13:59 at 14:00 reads "last hours".
    const LookCase cases[] = {
        {-1, 10, 0, {9, 0}, "You have missed a date yesterday: Dentist", 0xC0C0C0, 0x5C5C5C, false, true, false},
        {-2, 10, 0, {9, 0}, "Date missed the day before yesterday: Dentist", 0xC0C0C0, 0x5C5C5C, false, true, false},
        {-30, 10, 0, {9, 0}, "You have missed a date: Dentist", 0xC0C0C0, 0x5C5C5C, false, true, false},
        {0, 13, 59, {14, 0}, "You have missed in the last hours: Dentist", 0xFFFFFF, 0x0000FF, false, true, false},
        {0, 14, 10, {14, 36}, "You have missed in the last minutes: Dentist", 0xFFFFFF, 0x0000FF, false, true, false},
        {0, 14, 36, {14, 36}, "Attention! Now is a date: Dentist", 0xE1E1FF, 0x0000FF, true, true, true},
        {0, 14, 37, {14, 36}, "Attention! Now is a date: Dentist", 0xE1E1FF, 0x0000FF, true, true, true},
        {0, 14, 37, {14, 20}, "Attention! In 17 minutes (at 14:37) is a date: Dentist", 0xE1E1FF, 0x0000FF, true, false,
            true},
        {0, 15, 5, {14, 50}, "Attention! In the next hour at 15:05 is a date: Dentist", 0xE1E1FF, 0x0000FF, false,
            false, true},
        {0, 18, 0, {14, 50}, "Today, at 18:00: Dentist", 0xE1E1FF, 0x0000FF, false, false, false},
        {1, 8, 0, {23, 59}, "Date tomorrow (Tuesday): Dentist", 0x00FF00, 0x008000, false, false, false},
        {2, 8, 0, {9, 0}, "Date at day after tomorrow (Wednesday): Dentist", 0xFFFFFF, 0x008000, false, false, false},
        {5, 8, 0, {9, 0}, "In 5 days (Sat, Dec.19): Dentist", 0xFFFFFF, 0xFF0000, false, false, false},
        {20, 8, 0, {9, 0}, "In 20 days (Sun, Jan.03): Dentist", 0xFFFFFF, 0xFF0000, false, false, false},
    };
    for (const LookCase& c : cases) {
        // dayOffset is added to 14 December; +20 crosses into January, which is why the text shows
        // "Jan.03".
        TReminderEntry e = at(today.addDays(c.dayOffset), c.hour, c.minute);
        const TPreviewDateLook l = previewDateLook(&e, QDateTime(today, c.now));
        EXPECT_EQ(l.text, QString::fromLatin1(c.text));
        EXPECT_EQ(l.background, c.background) << c.text;
        EXPECT_EQ(l.textColor, c.textColor) << c.text;
        EXPECT_EQ(l.bold, c.bold) << c.text;
        EXPECT_EQ(l.blinking, c.blinking) << c.text;
        EXPECT_EQ(l.attention, c.attention) << c.text;
        // A raised alarm changes nothing: a missed appointment blinks until it is deleted.
        e.reminderHasBeenReminded = ALARMED;
        // Raising the alarm flag does not change the look, so a missed appointment keeps blinking
        // until it is deleted.
        EXPECT_EQ(previewDateLook(&e, QDateTime(today, c.now)), l) << c.text;
    }
    // With no appointment there is only the "No appointments registered" text.
    EXPECT_EQ(previewDateLook(nullptr, QDateTime(today, QTime(9, 0))).text, "No appointments registered");
    // A damaged date (31 February) is repaired before it is compared, not shown as missed.
    TReminderEntry damaged = at(QDate(2026, 12, 14), 9, 0);
    // 31 February 2027 would count as missed if it were read as a date rolled back; the
    // expectation shows it is treated as a future day.
    damaged.reminderYear = 2027;
    damaged.reminderMonth = 2;
    damaged.reminderDay = 31;
    EXPECT_FALSE(previewDateLook(&damaged, QDateTime(today, QTime(9, 0))).blinking);
}

TEST(PreviewDateGeometry, BoundsAndChildren)
{
    // The whole bar lies on the client area, whatever the stored position and the window's size.
    struct Case {
        // Each case pairs a stored position, in ten-thousandths of the window, with the bounds
        // expected on the screen.
        const char* what;
        TBounds stored;
        QSize outer;
        TBounds shown;
    };
    // "As stored" on 1000 × 800: left 1000 × 1000 / 10000 = 100, top 5000 × 800 / 10000 = 400,
    // width 4000 × 1000 / 10000 = 400; the height is 30 whatever is stored. Past the edges, a
    // width of 500 gives 50, which is raised to 100, and the bar is then pulled back to end at
    // 1000 and 800.
    for (const Case& c : {
             Case{"as stored", {1000, 5000, 4000, 375}, {1000, 800}, {100, 400, 400, 30}},
             Case{"beyond the right and bottom edges", {9900, 9990, 500, 900}, {1000, 800}, {900, 770, 100, 30}},
             Case{"before the left and top edges, too narrow", {-300, -100, 10, 0}, {1000, 800}, {0, 0, 100, 30}},
             // The first start's place on a large screen (the window's bottom edge), in a smaller window.
             Case{"at the bottom of a smaller window", {2350, 9727, 5434, 278}, {700, 600}, {164, 570, 380, 30}},
             Case{"a window dragged small", {2350, 9727, 5434, 278}, {540, 480}, {127, 450, 293, 30}},
             Case{"wider than the window", {3000, 5000, 12000, 375}, {1000, 800}, {0, 400, 1000, 30}},
             Case{"a window narrower than the least width", {0, 5000, 9000, 375}, {80, 800}, {0, 400, 100, 30}},
         }) {
        // The window's size is passed both as the outer size and as the client width and height.
        const TBounds b = getPreviewDateBounds(c.stored, c.outer, c.outer.width(), c.outer.height());
        EXPECT_EQ(b, c.shown) << c.what << ": " << b.left << ' ' << b.top << ' ' << b.width << ' ' << b.height;
    }

    // For 300 wide, the 4-wide right border sits at the far edge with the 18-wide close button
    // just before it, and the text and background run from 27 to the close button.
    const TPreviewDateBarLayout l = previewDateBarLayout(300);
    EXPECT_EQ(l.text, (TBounds{27, 5, 251, 20}));
    EXPECT_EQ(l.background, (TBounds{27, 0, 251, 30}));
    EXPECT_EQ(l.close, (TBounds{278, 0, 18, 30}));
    EXPECT_EQ(l.rightBorder, (TBounds{296, 0, 4, 30}));

    // Off the page tabs and the button that deletes a page: in their row between the two when it has room,
    // moved no further than it must, else just above the row.
    const TBounds tabs{64, 700, 300, 35};
    // The delete button starts at 796, so between the tabs' end at 364 and the button there are
    // 432 pixels.
    const TBounds deleteTab{796, 700, 34, 38};
    struct OffTabs {
        const char* what;
        TBounds bar, tabs, deleteTab, shown;
    };
    // A 400-wide bar over the tabs moves right to 364, where it fits before 796. One 700 wide does
    // not fit, so it moves up to the tabs' top 700 - 30 = 670. One over the button alone moves
    // left to 796 - 400 = 396. Without a button, 980 is the limit, and 364 + 450 = 814 fits.
    for (const OffTabs& c :
        {
            OffTabs{"over the tabs", {300, 710, 400, 30}, tabs, deleteTab, {364, 710, 400, 30}},
            OffTabs{"too wide for the room beside the tabs", {300, 710, 700, 30}, tabs, deleteTab, {300, 670, 700, 30}},
            OffTabs{"beside the tabs already", {364, 710, 400, 30}, tabs, deleteTab, {364, 710, 400, 30}},
            OffTabs{"below the row", {300, 738, 400, 30}, tabs, deleteTab, {300, 738, 400, 30}},
            OffTabs{"no tabs and no button", {300, 710, 400, 30}, {}, {}, {300, 710, 400, 30}},
            OffTabs{"beside the tabs it would cover the button", {300, 710, 450, 30}, tabs, deleteTab,
                {300, 670, 450, 30}},
            OffTabs{"over the button alone", {500, 710, 400, 30}, tabs, deleteTab, {396, 710, 400, 30}},
            OffTabs{"over the button, the row full of tabs", {600, 710, 400, 30}, {64, 700, 500, 35}, deleteTab,
                {600, 670, 400, 30}},
            OffTabs{"without the button up to the client's edge", {300, 710, 450, 30}, tabs, {}, {364, 710, 450, 30}},
        }) {
        const TBounds b = keepPreviewDateOffTabs(c.bar, c.tabs, c.deleteTab, 980);
        EXPECT_EQ(b, c.shown) << c.what << ": " << b.left << ' ' << b.top << ' ' << b.width << ' ' << b.height;
    }

    // Only these pairs are pinned: true with 9 gives 8, and true with 10 gives 0, as does false
    // with 3.
    EXPECT_EQ(getPreviewDateDragState(true, 9), 8);
    EXPECT_EQ(getPreviewDateDragState(true, 10), 0);
    EXPECT_EQ(getPreviewDateDragState(false, 3), 0);
}

class NextAppointmentBarTest : public testing::Test, public TNextAppointmentBarHost {
protected:
    // Handing out the fixture's own config lets the tests read the positions that the bar stores
    // after a drag.
    TReminderConfig& barConfig() override { return config; }
    // An empty optional gives nullptr, which the bar shows as "No appointments registered".
    const TReminderEntry* firstAppointment() const override { return first ? &*first : nullptr; }
    QSize outerSize() const override { return {1000, 800}; }
    void barConfigChanged() override { ++configChanges; }
    QRect pageTabsRect() const override { return tabs; }
    QRect deletePageButtonRect() const override { return deleteTab; }
    void toggleAppointmentPanel() override { ++toggles; }
    void showAppointmentPanelIfHidden() override { }
    void openReminderMenu(QPoint) override { }

    // The window is sized to match outerSize, so the stored 1000/5000/4000/375 yields bounds of
    // 100, 400, 400, 30 as in the geometry test. The window is shown before PreviewDateEin so that
    // the bar's isVisible can be true.
    void SetUp() override
    {
        platform::setClock([this] { return clock; });
        layout.metrics = computeMainWindowLayout(800, 1000, 760, 1080, false);
        window.resize(1000, 800);
        bar = new TNextAppointmentBar(*this, layout, &window);
        config.reminderConfigPreviewPosition = {1000, 5000, 4000, 375};
        window.show();
        bar->PreviewDateEin();
    }
    void TearDown() override { platform::setClock({}); }

    void mouse(QWidget* w, QEvent::Type type, QPoint local, Qt::MouseButton button = Qt::LeftButton)
    {
        // A release carries no held button, while a press, move or double click holds the left
        // one, as Qt reports them.
        const Qt::MouseButtons held
            = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        // The global position is mapped from the widget, so drag code that reads global
        // coordinates sees consistent values.
        QMouseEvent e(type, QPointF(local), QPointF(w->mapToGlobal(local)), button, held, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }

    QDateTime clock{QDate(2026, 12, 14), QTime(14, 36)};
    TWindowLayout layout;
    QWidget window;
    // A raw pointer because the window is the bar's Qt parent and deletes it.
    TNextAppointmentBar* bar = nullptr;
    TReminderConfig config;
    std::optional<TReminderEntry> first;
    QRect tabs;
    QRect deleteTab;
    int configChanges = 0;
    int toggles = 0;
};

TEST_F(NextAppointmentBarTest, RefreshBlinkAndNeverVisible)
{
    EXPECT_TRUE(bar->isVisible());
    // The stored position as placed by getPreviewDateBounds.
    EXPECT_EQ(bar->geometry(), QRect(100, 400, 400, 30));
    bar->RefreshPreviewDate();
    EXPECT_EQ(bar->PreviewDateBar()->text(), "No appointments registered");
    EXPECT_FALSE(bar->previewDateBlinking);

    // Due a minute after the clock's 14:36, so it reads as due now: it blinks, asks for attention
    // and is bold.
    first = at(QDate(2026, 12, 14), 14, 37);
    bar->RefreshPreviewDate();
    EXPECT_TRUE(bar->previewDateBlinking);
    EXPECT_TRUE(bar->previewDateAttention);
    EXPECT_TRUE(bar->PreviewDateBar()->font().bold());
    const QColor background = bar->PreviewDateBar()->palette().color(QPalette::Window);
    const QColor text = bar->PreviewDateBar()->palette().color(QPalette::WindowText);
    EXPECT_EQ(background, colorFromBgr(0xE1E1FF));
    // A watcher's tick swaps the colours and then refreshes the due appointment's text: it still blinks.
    const auto tick = [this] {
        // Each blink swaps the background and text colours; the refresh that follows must not undo
        // the swap.
        bar->blinkPreviewDate();
        if (bar->previewDateAttention)
            bar->RefreshPreviewDate();
    };
    // After one tick the colours are swapped, after two they are back, and after a third they are
    // swapped again.
    tick();
    EXPECT_EQ(bar->PreviewDateBar()->palette().color(QPalette::Window), text);
    EXPECT_EQ(bar->PreviewDateBar()->palette().color(QPalette::WindowText), background);
    tick();
    EXPECT_EQ(bar->PreviewDateBar()->palette().color(QPalette::Window), background);
    tick();
    EXPECT_EQ(bar->PreviewDateBar()->palette().color(QPalette::Window), text);
    // Passed, with its alarm raised: it blinks on while the watcher ticks, until the watcher rests.
    first->reminderMinute = 30;
    first->reminderHasBeenReminded = ALARMED;
    // The three ticks left the colours swapped, so the missed look's white background and blue
    // text show as a blue background.
    bar->RefreshPreviewDate();
    EXPECT_TRUE(bar->previewDateBlinking);
    EXPECT_EQ(bar->PreviewDateBar()->palette().color(QPalette::Window), colorFromBgr(0x0000FF));
    // Resting brings back the unswapped white background with blue text, and the next refresh
    // keeps it that way.
    bar->restPreviewDate();
    EXPECT_EQ(bar->PreviewDateBar()->palette().color(QPalette::Window), colorFromBgr(0xFFFFFF));
    EXPECT_EQ(bar->PreviewDateBar()->palette().color(QPalette::WindowText), colorFromBgr(0x0000FF));
    bar->RefreshPreviewDate();
    EXPECT_EQ(bar->PreviewDateBar()->palette().color(QPalette::Window), colorFromBgr(0xFFFFFF));

    config.reminderConfigPreviewFieldShow = NEVERVISIBLE;
    // A bar set never to be shown hides itself and drops the attention flag.
    bar->RefreshPreviewDate();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(bar->previewDateAttention);
}

TEST(PreviewDateLook, TheNextRefreshComesJustAfterTheMinuteTurns)
{
    // The wait is the time left in the minute plus 50 ms: 60000 - 20500 + 50 = 39550. At
    // 23:59:59.999 only 1 + 50 = 51 remain.
    EXPECT_EQ(msToNextMinute(QTime(14, 36, 20, 500)), 39550);
    EXPECT_EQ(msToNextMinute(QTime(14, 36, 59, 990)), 60);
    EXPECT_EQ(msToNextMinute(QTime(14, 37)), 60050);
    EXPECT_EQ(msToNextMinute(QTime(23, 59, 59, 999)), 51);
}

TEST_F(NextAppointmentBarTest, TheTextFollowsTheClockWithoutTheWatcher)
{
    // Due at 14:36; a second before 14:37 the bar waits for the turn of the minute, and nothing else calls it.
    first = at(QDate(2026, 12, 14), 14, 36);
    // 10 ms before 14:37, so the timer must be armed for 10 + 50 = 60 ms.
    clock = QDateTime(QDate(2026, 12, 14), QTime(14, 36, 59, 990));
    bar->RefreshPreviewDate();
    EXPECT_EQ(bar->PreviewDateBar()->text(), "Attention! Now is a date: Dentist");
    ASSERT_TRUE(bar->minuteTimer()->isActive());
    EXPECT_EQ(bar->minuteTimer()->remainingTime(), msToNextMinute(clock.time()));
    // The clock is moved past the turn of the minute; qWaitFor runs the event loop until the
    // timer's own refresh changes the text.
    clock = QDateTime(QDate(2026, 12, 14), QTime(14, 37, 0, 60));
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->PreviewDateBar()->text().startsWith(u"You have missed"); }))
        << bar->PreviewDateBar()->text().toStdString();
    EXPECT_EQ(bar->PreviewDateBar()->text(), "You have missed in the last minutes: Dentist");
    // Armed again for 14:38, from the clock's time of that refresh.
    EXPECT_TRUE(bar->minuteTimer()->isActive());
    // Re-armed from 14:37:00.060, so almost a full minute (59990 ms) is left.
    EXPECT_GT(bar->minuteTimer()->remainingTime(), 59000);

    // Closed, or never to be shown: no refreshes.
    bar->PreviewDateAus();
    // Closing the bar stops the timer, and a refresh while closed does not start it again.
    EXPECT_FALSE(bar->minuteTimer()->isActive());
    bar->RefreshPreviewDate();
    EXPECT_FALSE(bar->minuteTimer()->isActive());
    bar->PreviewDateEin();
    // Opening the bar arms the timer again, and a bar set never to be shown stops it.
    EXPECT_TRUE(bar->minuteTimer()->isActive());
    config.reminderConfigPreviewFieldShow = NEVERVISIBLE;
    bar->RefreshPreviewDate();
    EXPECT_FALSE(bar->minuteTimer()->isActive());
}

TEST_F(NextAppointmentBarTest, ALongTextEndsWithAnEllipsisAndTheBarKeepsOffThePageTabs)
{
    first = at(QDate(2026, 12, 20), 8, 0, "Make Backup! This is an example date that is far too long for the bar");
    bar->RefreshPreviewDate();
    const QString shown = bar->shownText();
    // The painted text is cut to the label's width and ends in a horizontal ellipsis.
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_LE(bar->PreviewDateBar()->fontMetrics().horizontalAdvance(shown), bar->PreviewDateBar()->width());
    EXPECT_EQ(bar->PreviewDateBar()->text(), bar->look().text); // the hint and the tests keep the whole text
    first = at(QDate(2026, 12, 20), 8, 0, "Short");
    bar->RefreshPreviewDate();
    // A text that fits is painted unchanged.
    EXPECT_EQ(bar->shownText(), bar->look().text);

    // Tabs grown under the bar (a wider font): the next layout puts the bar beside them.
    tabs = QRect(64, 390, 300, 35);
    // The tabs span x 64 to 364 and y 390 to 425, overlapping the bar's row at 400; the layout
    // moves the bar right to start at 364.
    bar->layoutPreviewDateBar();
    EXPECT_EQ(bar->geometry(), QRect(364, 400, 400, 30));
    // Tabs added after the layout: the bar follows once the changes of the turn are done; removed, it goes back.
    tabs = QRect(64, 390, 400, 35);
    // The move happens later in the event loop rather than inside the call, which is why the
    // result is awaited. Tabs ending at 464 put the bar at 464.
    bar->followPageTabs();
    bar->followPageTabs();
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->geometry() == QRect(464, 400, 400, 30); }));
    // Tabs ending at 84 no longer reach the stored left of 100, so the bar goes back there.
    tabs = QRect(64, 390, 20, 35);
    bar->followPageTabs();
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->geometry() == QRect(100, 400, 400, 30); }));
    // Beside the tabs the bar would lie over the button that deletes a page: above the row instead.
    tabs = QRect(64, 390, 300, 35);
    // Beside the tabs the bar would run from 364 to 764, over the button at 600, so it moves above
    // the row to 390 - 30 = 360.
    deleteTab = QRect(600, 390, 34, 38);
    bar->layoutPreviewDateBar();
    EXPECT_EQ(bar->geometry(), QRect(100, 360, 400, 30));
}

TEST_F(NextAppointmentBarTest, RightBorderDragStopsAboveMinimumWidth)
{
    QWidget* border = bar->imgPreviewDateRightBorder();
    mouse(border, QEvent::MouseButtonPress, {1, 5});
    // A press on the right border starts state 4.
    EXPECT_EQ(bar->dragState(), 4);
    // The border sits at the bar's right end, so moving 250 to the left shrinks the 400-wide bar
    // to 150.
    mouse(border, QEvent::MouseMove, {1 - 250, 5}); // 150 wide
    EXPECT_EQ(bar->width(), 150);
    mouse(border, QEvent::MouseMove, {1 - 310, 5}); // would be 90: refused
    EXPECT_EQ(bar->width(), 150);
    // The close button keeps its place before the 4-wide border: 150 - 4 - 18 = 128.
    EXPECT_EQ(bar->imgPreviewDateClose()->x(), 150 - 22);
    mouse(border, QEvent::MouseButtonRelease, {1 - 310, 5});
    EXPECT_EQ(bar->dragState(), 0);
    // Only the release stores the new size: 150 × 10000 / 1000 = 1500, in a single config change.
    EXPECT_EQ(configChanges, 1);
    EXPECT_EQ(config.reminderConfigPreviewPosition.width, 1500);
    EXPECT_EQ(bar->width(), 150);
}

TEST_F(NextAppointmentBarTest, IconEdgeDragAndClicks)
{
    QWidget* icon = bar->imgPreviewDateIcon();
    mouse(icon, QEvent::MouseButtonPress, {2, 5});
    // A press near the icon's left edge, at x 2, starts state 8, which drags the left edge.
    EXPECT_EQ(bar->dragState(), 8);
    mouse(icon, QEvent::MouseMove, {2 - 40, 5});
    // The right edge stays at 500 while the left edge moves from 100 to 60, making the bar 440
    // wide.
    EXPECT_EQ(bar->geometry(), QRect(60, 400, 440, 30));
    mouse(icon, QEvent::MouseMove, {2 + 400, 5}); // would leave less than 100: refused
    EXPECT_EQ(bar->geometry(), QRect(60, 400, 440, 30));
    mouse(icon, QEvent::MouseButtonRelease, {2 + 400, 5});
    // Stored on release: 60 × 10000 / 1000 = 600. The drag toggled nothing.
    EXPECT_EQ(config.reminderConfigPreviewPosition.left, 600);
    EXPECT_EQ(toggles, 0);

    // A click further right toggles the appointment panel; a double click on the text does too.
    mouse(icon, QEvent::MouseButtonPress, {20, 5});
    mouse(icon, QEvent::MouseButtonRelease, {20, 5});
    // The press and release at x 20 toggled the panel once.
    EXPECT_EQ(toggles, 1);
    mouse(bar->PreviewDateBar(), QEvent::MouseButtonDblClick, {20, 5});
    EXPECT_EQ(toggles, 2);

    mouse(bar->imgPreviewDateClose(), QEvent::MouseButtonPress, {5, 5});
    mouse(bar->imgPreviewDateClose(), QEvent::MouseButtonRelease, {5, 5});
    // The close button hides the bar.
    EXPECT_FALSE(bar->isVisible());
}

} // namespace
