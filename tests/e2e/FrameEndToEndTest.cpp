// The borderless window on a real X server with a window manager: dragging its frame, minimizing it
// through the window manager, and restarting it.
#include "TypingSession.h"

#include "platform/FileSystem.h"
#include "shared/LoadSaveUser.h"

#include <QFile>
#include <QImage>
#include <QRect>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using e2e::bytesOf;
using e2e::kMainWindowTitle;

// The typing session's steps, on a private X server with a window manager (minimizing needs one).
struct FrameEndToEnd : e2e::ManagedTypingSession {
    // The window's place and size as the X server has them.
    QRect geometry(const QString& window) const
    {
        const std::optional<QString> shell = xdotool({"getwindowgeometry", "--shell", window});
        QRect r;
        if (!shell)
            return r;
        for (const QString& line : shell->split(u'\n')) {
            const QString value = line.section(u'=', 1);
            if (line.startsWith(u"X="))
                r.moveLeft(value.toInt());
            else if (line.startsWith(u"Y="))
                r.moveTop(value.toInt());
            else if (line.startsWith(u"WIDTH="))
                r.setWidth(value.toInt());
            else if (line.startsWith(u"HEIGHT="))
                r.setHeight(value.toInt());
        }
        return r;
    }

    QRect waitForGeometry(const QString& window, const std::function<bool(const QRect&)>& done) const
    {
        QRect r;
        e2e::waitUntil([&] { return done(r = geometry(window)); });
        return r;
    }

    // Press at a screen point, move by delta in steps, release.
    bool dragAt(QPoint at, QPoint delta) const
    {
        if (!xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())})
            || !xdotool({"mousedown", "1"}))
            return false;
        for (int step = 1; step <= 5; ++step) {
            const QPoint p = at + delta * step / 5;
            if (!xdotool({"mousemove", "--sync", QString::number(p.x()), QString::number(p.y())}))
                return false;
        }
        return xdotool({"mouseup", "1"}).has_value();
    }
};

TEST_F(FrameEndToEnd, DraggingTheFrameMovesAndSizesTheWindowAndThePlaceIsKept)
{
    e2e::ProgramCopy copy(*display);
    ASSERT_TRUE(copy.valid());
    QProcess* cv = nullptr;
    const QString window = startAndWait(copy, cv);
    ASSERT_FALSE(window.isEmpty());
    const std::optional<QString> hints
        = e2e::runTool(QStringLiteral("xprop"), {"-id", window, "_MOTIF_WM_HINTS"}, display->name());
    ASSERT_TRUE(hints);
    // Flags, functions, decorations: the decorations are given, and there are none.
    const QStringList values = hints->section(u'=', 1).split(u',', Qt::SkipEmptyParts);
    ASSERT_GE(values.size(), 3) << hints->toStdString();
    EXPECT_TRUE(values[0].trimmed().toUInt(nullptr, 16) & 0x2) << hints->toStdString();
    EXPECT_EQ(values[2].trimmed(), "0x0") << hints->toStdString();

    const QRect start = geometry(window);
    ASSERT_GT(start.width(), 400);
    // The top strip, away from the edge zone and the pictures on it; not so far that an edge snaps to
    // the screen's edge.
    ASSERT_TRUE(dragAt(start.topLeft() + QPoint(start.width() / 2, 20), QPoint(40, 50)));
    // The window follows each step of the drag; a busy program may still be on an earlier one.
    const QRect moved
        = waitForGeometry(window, [&](const QRect& r) { return r.topLeft() == start.topLeft() + QPoint(40, 50); });
    EXPECT_EQ(moved.topLeft(), start.topLeft() + QPoint(40, 50));
    EXPECT_EQ(moved.size(), start.size());

    // Five pixels inside the bottom-right corner.
    ASSERT_TRUE(dragAt(moved.bottomRight() - QPoint(4, 4), QPoint(-60, -40)));
    const QRect sized
        = waitForGeometry(window, [&](const QRect& r) { return r.size() == moved.size() - QSize(60, 40); });
    EXPECT_EQ(sized.size(), moved.size() - QSize(60, 40));
    EXPECT_EQ(sized.topLeft(), moved.topLeft());

    ASSERT_EQ(copy.close(cv, window), 0);
    const QString folder = copy.folder() + u'/';
    const TUser user = loadUser(folder + "User.xml", folder);
    EXPECT_EQ(user.userFormPositionLeft, moved.left());
    EXPECT_EQ(user.userFormPositionTop, moved.top());
}

TEST_F(FrameEndToEnd, MinimizingThroughTheWindowManagerSavesTheTypedText)
{
    e2e::ProgramCopy copy(*display);
    ASSERT_TRUE(copy.valid());
    const QString folder = copy.folder() + u'/';
    QProcess* cv = nullptr;
    const QString window = startAndWait(copy, cv);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(display->focusAndType(window, {"ctrl+End", "z", "q", "x"}));
    // Being edited: the first key takes the edit lock.
    ASSERT_TRUE(e2e::waitUntil([&] { return platform::isReadOnly(folder + "01-01-Category.cvw"); }));

    ASSERT_TRUE(display->minimize(window));
    ASSERT_TRUE(display->waitForMapped(window, false));
    EXPECT_TRUE(e2e::waitUntil([&] { return bytesOf(folder + "01-01-Category.cvw").contains("zqx"); }));
    EXPECT_FALSE(platform::isReadOnly(folder + "01-01-Category.cvw"));

    ASSERT_TRUE(xdotool({"windowactivate", window}));
    EXPECT_TRUE(display->waitForMapped(window, true));
    EXPECT_EQ(copy.close(cv, window), 0);
}

// Pixels of the frame where the skins' transparent key colour (magenta) would show, blended or not; the
// window buttons lying there (a red cross on blue) are no part of the frame.
int violetPixels(const QImage& image, const QRect& area, const QList<QRect>& buttons)
{
    int violet = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const bool onAButton
                = std::any_of(buttons.begin(), buttons.end(), [&](const QRect& r) { return r.contains(x, y); });
            const QColor c = image.pixelColor(x, y);
            violet += !onAButton && c.red() > c.green() + 20 && c.blue() > c.green() + 20 ? 1 : 0;
        }
    return violet;
}

TEST_F(FrameEndToEnd, NoKeyColourShowsAtTheWindowsCornersInEitherSkin)
{
    ASSERT_TRUE(e2e::toolInstalled(QStringLiteral("import"))) << "imagemagick's import is needed for screenshots";
    e2e::ProgramCopy copy(*display);
    ASSERT_TRUE(copy.valid());
    const QString folder = copy.folder() + u'/';
    const QString shotFile = copy.runtimeDir() + QStringLiteral("/screen.png");
    for (const QString& skin : {QStringLiteral("2012"), QStringLiteral("Vista")}) {
        QProcess* cv = nullptr;
        const QString window = startWithSettings(copy, cv,
            [&](TUser& user) { user.userSkinFolder = folder + QStringLiteral("Skins/") + skin; });
        ASSERT_FALSE(window.isEmpty()) << skin.toStdString();
        const QRect place = geometry(window);
        ASSERT_GT(place.width(), 300) << skin.toStdString();
        // The screen as the user sees it, once the skin's top strip is drawn.
        const QImage top = QImage(folder + QStringLiteral("Skins/") + skin + QStringLiteral("/Top.JPG"));
        ASSERT_FALSE(top.isNull());
        QImage screen;
        const bool drawn = e2e::waitUntil([&] {
            QFile::remove(shotFile);
            if (!display->screenshot(QStringLiteral("root"), shotFile))
                return false;
            screen = QImage(shotFile).convertToFormat(QImage::Format_RGB32);
            if (screen.isNull())
                return false;
            const QColor want = top.pixelColor(top.width() / 2, 15);
            const QColor seen = screen.pixelColor(place.center().x(), place.top() + 15);
            return std::abs(want.red() - seen.red()) + std::abs(want.green() - seen.green())
                + std::abs(want.blue() - seen.blue())
                < 40;
        });
        ASSERT_TRUE(drawn) << skin.toStdString() << ": the skin's top strip never showed";
        const std::optional<e2e::WindowLayout> layout = layoutOf(window, folder);
        ASSERT_TRUE(layout) << skin.toStdString();
        QList<QRect> buttons;
        for (const char16_t* name : {u"imgExitIcon", u"imgMaximizeIcon", u"imgMinimizeIcon", u"pnlImageMainMenu"})
            buttons << elementRect(layout->layout, name).translated(place.topLeft());
        const QSize corner(40, 40);
        const QRect corners[]
            = {QRect(place.topLeft(), corner), QRect(place.topRight() - QPoint(corner.width() - 1, 0), corner),
                QRect(place.bottomLeft() - QPoint(0, corner.height() - 1), corner),
                QRect(place.bottomRight() - QPoint(corner.width() - 1, corner.height() - 1), corner)};
        for (const QRect& area : corners)
            EXPECT_EQ(violetPixels(screen, area, buttons), 0) << skin.toStdString() << ", corner at " << area.x() << ","
                                                              << area.y() << " (" << shotFile.toStdString() << ")";
        ASSERT_EQ(copy.close(cv, window), 0) << skin.toStdString();
    }
}

// With a tray and "-m", only the tray icon shows; a click on it brings the window at its saved place.
TEST_F(FrameEndToEnd, TrayStartShowsOnlyTheIconUntilItIsClicked)
{
    ASSERT_TRUE(e2e::toolInstalled(QStringLiteral("trayer"))) << "trayer is not installed (scripts/packages.txt)";
    e2e::ProgramCopy copy(*display);
    ASSERT_TRUE(copy.valid());
    QProcess* cv = nullptr;
    const QString before = startWithSettings(copy, cv, [](TUser& user) {
        user.userShowInstance = TRAYSYMBOL;
        user.userFormPositionLeft = 200;
        user.userFormPositionTop = 150;
    });
    ASSERT_FALSE(before.isEmpty());
    ASSERT_EQ(copy.close(cv, before), 0);

    QProcess trayHost;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display->name());
    trayHost.setProcessEnvironment(environment);
    e2e::endWithThisProgram(trayHost);
    trayHost.start(QStringLiteral("trayer"),
        {"--edge", "bottom", "--align", "left", "--widthtype", "pixel", "--width", "200", "--heighttype", "pixel",
            "--height", "40"});
    ASSERT_TRUE(trayHost.waitForStarted());
    QString host;
    e2e::waitUntil([&] {
        const std::optional<QString> found = xdotool({"search", "--pid", QString::number(trayHost.processId())});
        host = found ? found->trimmed().split(u'\n').front() : QString();
        return !host.isEmpty();
    });
    ASSERT_FALSE(host.isEmpty()) << "no tray host window";

    cv = copy.start({"-m"});
    ASSERT_TRUE(copy.waitForStarted());
    const QString window = display->waitForWindow(cv->processId(), kMainWindowTitle);
    ASSERT_FALSE(window.isEmpty());
    EXPECT_FALSE(display->isMapped(window));

    // The icon: the program's one other window that is on the screen, inside the tray host.
    QString icon;
    QRect iconPlace;
    e2e::waitUntil([&] {
        const std::optional<QString> found
            = xdotool({"search", "--onlyvisible", "--pid", QString::number(cv->processId())});
        for (const QString& id : found ? found->split(u'\n', Qt::SkipEmptyParts) : QStringList()) {
            const QRect r = geometry(id.trimmed());
            if (id.trimmed() != window && r.width() > 0 && r.width() <= 64 && r.height() <= 64) {
                icon = id.trimmed();
                iconPlace = r;
            }
        }
        return !icon.isEmpty();
    });
    ASSERT_FALSE(icon.isEmpty()) << "no tray icon";
    const QPoint centre = iconPlace.center();
    ASSERT_TRUE(xdotool({"mousemove", "--sync", QString::number(centre.x()), QString::number(centre.y())}));
    ASSERT_TRUE(xdotool({"click", "1"}));
    ASSERT_TRUE(display->waitForMapped(window, true));
    const QRect shown = waitForGeometry(window, [](const QRect& r) { return r.topLeft() == QPoint(200, 150); });
    EXPECT_EQ(shown.topLeft(), QPoint(200, 150));
    // The tray icon stands in for the task-bar button.
    const std::optional<QString> states
        = e2e::runTool(QStringLiteral("xprop"), {"-id", window, "_NET_WM_STATE"}, display->name());
    ASSERT_TRUE(states);
    EXPECT_TRUE(states->contains(QLatin1String("_NET_WM_STATE_SKIP_TASKBAR"))) << states->toStdString();
    EXPECT_EQ(copy.close(cv, window), 0);
    trayHost.terminate();
    trayHost.waitForFinished(5000);
}

} // namespace
