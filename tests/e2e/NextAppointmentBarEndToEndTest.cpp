// The next-appointment bar in the real window under a window manager, judged on screenshots: it lies whole
// inside the window when its settings were written on a larger screen and when the window is dragged small,
// while its stored place stays as the user left it; and it keeps off page tabs added after the layout
// (Insert New Page, a pasted page).
#include "TypingSession.h"
#include "appointments/NextAppointmentBarRules.h"
#include "appointments/ReminderDataFile.h"
#include "categories/CategoryFileReader.h"
#include "common/ReminderEntries.h"
#include "shared/FileOperations.h"
#include "shared/LoadSaveReminder.h"
#include "shared/LoadSaveUser.h"
#include "shared/ZoomHelper.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using e2e::bytesOf;

// The bar's ground while the first appointment is tomorrow (0x00FF00 of the platform's BGR values).
const QRgb kTomorrowGround = qRgb(0x00, 0xFF, 0x00);
// The icon left of the ground, the close image and the right border right of it.
constexpr int kIconWidth = 27;
constexpr int kRightOfGround = 22;

struct NextAppointmentBarEndToEnd : e2e::TypingSession {
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "DISPLAY is not set; end-to-end tests run under xvfb-run (scripts/test.sh)";
    }

    // A server of that size with a window manager, and a copy of the program whose first start has run.
    bool firstStartOn(QSize screen)
    {
        copy.reset(); // before the server it runs on
        QString whyNot;
        display = e2e::XDisplay::privateWithWindowManager(&whyNot, screen);
        if (!display) {
            ADD_FAILURE() << whyNot.toStdString();
            return false;
        }
        copy = std::make_unique<e2e::ProgramCopy>(*display);
        if (!copy->valid())
            return false;
        folder = copy->folder() + u'/';
        QProcess* first = nullptr;
        const QString shown = startAndWait(*copy, first);
        return !shown.isEmpty() && copy->close(first, shown) == 0;
    }

    // Starts the copy with one appointment, tomorrow by its clock, so that the bar shows its green ground;
    // the window, or empty.
    QString startWithAnAppointmentTomorrow()
    {
        if (e2e::fakeTimeLibrary().isEmpty()) {
            ADD_FAILURE() << "libfaketime is missing (Debian package faketime)";
            return {};
        }
        if (!writeXmlLinesOverwrite(folder + QStringLiteral("ReminderData.xml"),
                buildReminderDataLines({appointment(QDate(2027, 3, 2), 10, 0, QStringLiteral("Dentist"))}), 1, true))
            return {};
        // A whole day of the faked clock before the appointment is today: room for any slow start.
        cv = copy->startAtFakeTime("@2027-03-01 10:00:00");
        window = copy->waitForStartedWindow(cv, e2e::kMainWindowTitle);
        // The pointer away from the bar: over its text the bar takes its hover colour.
        if (!window.isEmpty() && !mouse({QStringLiteral("mousemove 0 0")}))
            return {};
        return window;
    }

    QImage shot() const
    {
        const QString file = shots.filePath(QStringLiteral("shot.png"));
        QFile::remove(file);
        return display->screenshot(window, file) ? QImage(file).convertToFormat(QImage::Format_RGB32) : QImage();
    }

    // The bar in the window's picture, from its ground: the rows with a long run of the ground's colour
    // (its text is drawn on it); empty when none shows.
    static QRect barIn(const QImage& image)
    {
        QRect ground;
        for (int y = 0; y < image.height(); ++y) {
            int left = -1;
            int right = -1;
            int count = 0;
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == kTomorrowGround) {
                    left = left < 0 ? x : left;
                    right = x;
                    ++count;
                }
            if (count >= 40)
                ground |= QRect(left, y, right - left + 1, 1);
        }
        return ground.isEmpty() ? QRect() : ground.adjusted(-kIconWidth, 0, kRightOfGround, 0);
    }

    // A picture once the bar stands still: the same place in two pictures in a row, and holding done.
    QImage settled(const std::function<bool(const QImage&, const QRect& bar)>& done) const
    {
        QImage image;
        QRect last;
        const bool ok = e2e::waitUntil(
            [&] {
                image = shot();
                const QRect bar = barIn(image);
                const bool still = !bar.isEmpty() && bar == last;
                last = bar;
                return still && done(image, bar);
            },
            30000, 200);
        return ok ? image : QImage();
    }

    static bool whole(const QImage& image, const QRect& bar)
    {
        return bar.height() == PREVIEW_DATE_HEIGHT && image.rect().contains(bar);
    }

    std::unique_ptr<e2e::ProgramCopy> copy;
    QString folder; // with a trailing '/'
    QProcess* cv = nullptr;
    QString window;
    QTemporaryDir shots;
};

TEST_F(NextAppointmentBarEndToEnd, TheBarLiesWholeInTheWindowOnASmallerScreenAndInAWindowDraggedSmall)
{
    // The bar's settings as a first start on a 1600 x 1200 screen writes them: at the window's bottom edge.
    ASSERT_TRUE(firstStartOn({1600, 1200}));
    const QByteArray written = bytesOf(folder + QStringLiteral("ReminderConfig.xml"));
    ASSERT_FALSE(written.isEmpty());
    const TBounds stored
        = loadReminderConfigFile(folder + QStringLiteral("ReminderConfig.xml")).reminderConfigPreviewPosition;

    ASSERT_TRUE(firstStartOn({1366, 768}));
    QFile config(folder + QStringLiteral("ReminderConfig.xml"));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly | QIODevice::Truncate) && config.write(written) == written.size());
    config.close();
    ASSERT_FALSE(startWithAnAppointmentTomorrow().isEmpty());
    const QImage started = settled(whole);
    EXPECT_FALSE(started.isNull()) << "the bar is not whole inside the window of " << shot().width() << " x "
                                   << shot().height() << " pixels";

    // The window's bottom-right corner dragged until the window is 540 x 480.
    ASSERT_TRUE(sizeWindowByItsCorner(window, folder, {540, 480})) << "the window was not sized";
    ASSERT_TRUE(e2e::waitUntil([&] { return shot().size() == QSize(540, 480); }));
    EXPECT_FALSE(settled(whole).isNull()) << "the bar is not whole inside the window dragged small";

    // The appointment panel shown, so that leaving writes the panel's settings: the bar's place in them is
    // the one the user left, not the one a smaller window showed.
    ASSERT_TRUE(type(window, {"F8"}));
    ASSERT_EQ(copy->close(cv, window), 0);
    const TReminderConfig left = loadReminderConfigFile(folder + QStringLiteral("ReminderConfig.xml"));
    ASSERT_TRUE(left.reminderConfigReminderVisible) << "leaving did not write the panel's settings";
    EXPECT_EQ(left.reminderConfigPreviewPosition, stored);
}

// One row of the window's picture through the page tabs, just above the bar where the first start shows
// it: the bar hides the lower part of the tabs' row only.
struct TabRow {
    int y = 0;
    QRect strip;
    QImage first; // the row as the first start shows it
    QRgb ground = 0;

    QImage in(const QImage& image) const { return image.copy(strip.left(), y, strip.width(), 1); }
    // Whether a tab is drawn in the bar's columns: where the first picture showed the strip's ground (and
    // not the window's pictures that lie over its far end), something else shows now.
    bool tabUnder(const QImage& image, const QRect& bar) const
    {
        if (bar.bottom() < strip.top())
            return false; // above the tabs
        for (int x = std::max(bar.left(), strip.left()); x <= std::min(bar.right(), strip.right()); ++x)
            if (first.pixel(x - strip.left(), 0) == ground && image.pixel(x, y) != ground)
                return true;
        return false;
    }
};

TEST_F(NextAppointmentBarEndToEnd, TheBarKeepsOffTabsAddedAfterTheLayout)
{
    ASSERT_TRUE(firstStartOn({1600, 1200}));
    ASSERT_FALSE(startWithAnAppointmentTomorrow().isEmpty());
    const std::optional<e2e::WindowLayout> placed = layoutOf(window, folder);
    ASSERT_TRUE(placed);
    const QImage first = settled(whole);
    ASSERT_FALSE(first.isNull()) << "no whole bar";
    const QRect firstBar = barIn(first);
    TabRow tabs;
    tabs.strip = elementRect(placed->layout, u"AdvTabSet");
    tabs.y = firstBar.top() - 2;
    // The bar stands in the lower part of the tabs' row, right of the tabs the first start shows.
    ASSERT_GT(tabs.y, tabs.strip.top() + 2);
    ASSERT_LT(firstBar.top(), tabs.strip.bottom() - 3);
    ASSERT_LT(firstBar.right(), tabs.strip.right() - 2);
    tabs.first = tabs.in(first);
    tabs.ground = first.pixel(firstBar.right() + 2, tabs.y);
    ASSERT_FALSE(tabs.tabUnder(first, firstBar));

    // Each step adds a tab: the shown page (the first start's first, then the pasted one) pasted after
    // itself, then new pages inserted. The bar keeps off the tabs once the tabs' row shows the new one.
    ASSERT_TRUE(type(window, {"ctrl+shift+c"}));
    QImage before = first;
    for (const char* key : {"ctrl+v", "ctrl+v", "alt+e", "alt+e"}) {
        SCOPED_TRACE(key);
        const QImage row = tabs.in(before);
        ASSERT_TRUE(type(window, {QLatin1String(key)}));
        const QImage after = settled([&](const QImage& image, const QRect&) { return tabs.in(image) != row; });
        ASSERT_FALSE(after.isNull()) << "no tab was added";
        const QRect bar = barIn(after);
        EXPECT_TRUE(whole(after, bar));
        EXPECT_FALSE(tabs.tabUnder(after, bar)) << "a tab runs under the bar at " << bar.left() << ", " << bar.top();
        before = after;
    }
    // The tabs reached the bar's first place: it had to move.
    EXPECT_NE(barIn(before), firstBar);
    ASSERT_EQ(copy->close(cv, window), 0);
}

// Three pages inserted at 1600 x 1200, their tabs at 16 points, leave no room for the bar between the last tab
// and the button that deletes a page. The bar keeps off both: a click on that button deletes the shown page,
// and the bar stays.
TEST_F(NextAppointmentBarEndToEnd, TheBarKeepsOffTheDeleteButtonSoItsClickDeletesThePage)
{
    ASSERT_TRUE(firstStartOn({1600, 1200}));
    TUser user = loadUser(folder + QStringLiteral("User.xml"), folder);
    user.userFontSizePageTabs = 11; // "16"
    ASSERT_EQ(saveUser(user, folder + QStringLiteral("User.xml"), true), RESULT_LOADSAVEOKAY);
    const QString category = folder + QStringLiteral("01-01-Category.cvw");
    const auto storedPages = [&] {
        const TXmlLoadResult loaded = loadXmlLines(category, QStringLiteral("CorvellumCategory"), 1);
        TCategoryContent content;
        return loaded.xmlLoadState == RESULT_LOADSAVEOKAY
                && parseCategoryFile(loaded.xmlLines, content) == RESULT_LOADSAVEOKAY
            ? int(content.pages.size())
            : -1;
    };
    const int pages = storedPages();
    ASSERT_GT(pages, 0);
    ASSERT_FALSE(startWithAnAppointmentTomorrow().isEmpty());
    const std::optional<e2e::WindowLayout> placed = layoutOf(window, folder);
    ASSERT_TRUE(placed);
    QImage image = settled(whole);
    ASSERT_FALSE(image.isNull()) << "no whole bar";
    const QRect strip = elementRect(placed->layout, u"AdvTabSet");
    for (int i = 0; i < 3; ++i) {
        const QImage row = image.copy(strip);
        ASSERT_TRUE(type(window, {QStringLiteral("alt+e")}));
        image = settled([&](const QImage& shown, const QRect&) { return shown.copy(strip) != row; });
        ASSERT_FALSE(image.isNull()) << "no page was inserted";
    }
    const QRect deleteTab = elementRect(placed->layout, u"pnlDeleteTab");
    const QRect bar = barIn(image);
    EXPECT_FALSE(bar.intersects(deleteTab)) << "the bar lies over the delete button at " << bar.left() << ", "
                                            << bar.top() << ", " << bar.width() << " wide";

    // Near its lower left corner, where a bar beside the tabs would reach.
    const QPoint button(deleteTab.left() + 5, deleteTab.bottom() - 5);
    ASSERT_TRUE(
        mouse({moveTo(placed->windowOnScreen + button), QStringLiteral("click 1"), QStringLiteral("mousemove 0 0")}));
    ASSERT_TRUE(opensItsMainMenu(cv, window));
    EXPECT_FALSE(barIn(shot()).isEmpty()) << "the click closed the bar";
    ASSERT_EQ(copy->close(cv, window), 0);
    EXPECT_EQ(storedPages(), pages + 2) << "the click did not delete the page";
}

} // namespace
