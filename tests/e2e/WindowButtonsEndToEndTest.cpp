// The library's windows with a single border, a caption and no window buttons, under a window manager that
// puts its buttons on every title bar it draws (openbox): the About box, the Backup and Recover windows,
// the plugin picker, the appointment editor and both design pickers get no title bar of the window manager,
// so none of its minimize, maximize and close buttons, and no maximize at all; each shows its caption in a
// bar of its own, which the window manager lists as the window's name, and that bar drags the window.
#include "TypingSession.h"

#include "library/DialogFrame.h"
#include "library/LoadSaveBackup.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <algorithm>

namespace {

using e2e::ScopedEnvironment;

struct WindowButtonsEndToEnd : e2e::FirstStartedSession {
    WindowButtonsEndToEnd() { withWindowManager = true; }

    // Backup.xml names the folder "Saved" beside the data, which holds a copy of the data files.
    void backUpIntoSaved() const
    {
        const QString saved = folder + "Saved/";
        ASSERT_TRUE(QDir().mkpath(saved));
        for (const QString& name : QDir(folder).entryList({"*.cvw", "*.xml"}, QDir::Files))
            ASSERT_TRUE(QFile::copy(folder + name, saved + name));
        TBackupInfo info = defaultBackupInfo(folder);
        info.backupPath = saved;
        ASSERT_EQ(saveBackupInfoFile(info, folder + "Backup.xml", true), 0);
    }
    // The program's window of that title once it is shown; empty when none shows.
    QString shown(const QString& title) const
    {
        const QString id = display->waitForWindow(cv->processId(), title);
        return !id.isEmpty() && display->waitForMapped(id, true) ? id : QString();
    }
    bool clickAt(const QString& in, QPoint at) const
    {
        return mouse(
            {QStringLiteral("mousemove --window %1 %2 %3").arg(in).arg(at.x()).arg(at.y()), QStringLiteral("click 1")});
    }
    // The window of that caption once it shows, checked, then closed by Escape.
    void expectShownWithItsOwnCaption(const QString& caption) const
    {
        const QString id = shown(caption);
        ASSERT_FALSE(id.isEmpty()) << "no window " << caption.toStdString();
        expectItsOwnCaptionOnly(id, caption);
        ASSERT_TRUE(type(id, {"Escape"}));
        EXPECT_TRUE(display->waitForMapped(id, false));
    }
    // A right click at a point of the screen opens a menu; keys choose the entry that opens the window.
    void expectFromTheMenuAt(QPoint at, const QStringList& keys, const QString& caption) const
    {
        ASSERT_TRUE(mouse({moveTo(at), QStringLiteral("click 3")}));
        ASSERT_FALSE(display->waitForPopup(cv->processId(), window).isEmpty()) << "no menu";
        ASSERT_TRUE(xdotool(QStringList{"key"} + keys));
        expectShownWithItsOwnCaption(caption);
    }
    // A failed copy's error box holds the copying window on the screen: moved aside, it no longer hides
    // the window's caption; its OK lets the window close.
    void expectTheCaptionBesideTheErrorBox(const QString& copyingWindow, const QString& caption) const
    {
        const QString box = shown(QStringLiteral("Corvellum"));
        ASSERT_FALSE(box.isEmpty()) << "no error box";
        ASSERT_TRUE(xdotool({"windowmove", box, "0", "0"}));
        expectItsOwnCaptionOnly(copyingWindow, caption);
        ASSERT_TRUE(type(box, {"Return"}));
        EXPECT_TRUE(display->waitForMapped(copyingWindow, false));
    }
    QString property(const QString& id, const char* name) const
    {
        const std::optional<QString> shownProperty
            = e2e::runTool(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QLatin1String(name)}, display->name());
        const qsizetype equals = shownProperty ? shownProperty->indexOf(QLatin1String(" = ")) : -1;
        return equals < 0 ? QString() : shownProperty->mid(equals + 3).trimmed();
    }
    QImage screenshot(const QString& id, const char* name) const
    {
        const QString file = copy->runtimeDir() + QStringLiteral("/%1.png").arg(QLatin1String(name));
        return display->screenshot(id, file) ? QImage(file).convertToFormat(QImage::Format_RGB32) : QImage();
    }
    QPoint screenPosition(const QString& id) const
    {
        const std::optional<QString> shell = xdotool({"getwindowgeometry", "--shell", id});
        const QRegularExpressionMatch x = QRegularExpression("X=(-?\\d+)").match(shell.value_or(QString()));
        const QRegularExpressionMatch y = QRegularExpression("Y=(-?\\d+)").match(shell.value_or(QString()));
        return x.hasMatch() && y.hasMatch() ? QPoint(x.captured(1).toInt(), y.captured(1).toInt()) : QPoint(-1, -1);
    }

    // What the window manager shows of the window: nothing of its own around it (no title bar, so none of
    // its buttons), no decoration asked of it, no maximize or resize on offer, the caption as the name it
    // lists; and in the window's own top rows a bar with a line of text about as long as the caption.
    void expectItsOwnCaptionOnly(const QString& id, const QString& caption) const
    {
        SCOPED_TRACE(caption.toStdString());
        EXPECT_EQ(display->waitForFrameExtents(id).toStdString(), "0, 0, 0, 0");
        const QStringList hints = property(id, "_MOTIF_WM_HINTS").split(QStringLiteral(", "));
        ASSERT_GE(hints.size(), 3) << "no _MOTIF_WM_HINTS";
        EXPECT_TRUE(hints[0].toUInt(nullptr, 0) & 2) << "no decorations named";
        EXPECT_EQ(hints[2].toUInt(nullptr, 0), 0u) << "decorations asked for";
        const QString actions = property(id, "_NET_WM_ALLOWED_ACTIONS");
        EXPECT_TRUE(actions.contains(u"_NET_WM_ACTION_MOVE")) << actions.toStdString();
        EXPECT_FALSE(actions.contains(u"MAXIMIZE") || actions.contains(u"RESIZE")) << actions.toStdString();
        EXPECT_EQ(property(id, "_NET_WM_VISIBLE_NAME"), QLatin1Char('"') + caption + QLatin1Char('"'));

        // The bar's text: from where to where its dark letters stand (the window may still be drawing).
        QImage shot;
        int firstText = 0;
        int lastText = -1;
        e2e::waitUntil([&] {
            shot = screenshot(id, "caption");
            if (shot.height() <= kClientOrigin.y())
                return false;
            const int bar = qGray(shot.pixel(2, 2));
            firstText = shot.width();
            lastText = -1;
            for (int y = 1; y < kClientOrigin.y() - 1; ++y)
                for (int x = 1; x < shot.width() - 1; ++x)
                    if (qGray(shot.pixel(x, y)) < bar - 100) {
                        firstText = std::min(firstText, x);
                        lastText = std::max(lastText, x);
                    }
            return lastText >= 0;
        });
        ASSERT_GE(lastText, 0) << "no caption text";
        EXPECT_LT(firstText, 20) << "no caption text at the bar's left";
        const int perLetter = (lastText - firstText) / int(caption.size());
        EXPECT_TRUE(perLetter >= 3 && perLetter <= 12) << "text of " << lastText - firstText << " pixels";
        EXPECT_LT(qGray(shot.pixel(0, shot.height() / 2)), qGray(shot.pixel(2, 2))) << "no line at the left edge";
    }
};

TEST_F(WindowButtonsEndToEnd, TheAboutBoxAndTheBackupWindowShowOnlyTheirOwnCaption)
{
    backUpIntoSaved();
    ScopedEnvironment faults("CV_FILE_FAULTS", "Write:*/Saved/*");
    window = startAndWait(*copy, cv);
    ASSERT_FALSE(window.isEmpty());

    ASSERT_TRUE(clickAt(window, {52, 52})); // the main menu's button
    ASSERT_FALSE(display->waitForPopup(cv->processId(), window).isEmpty()) << "no main menu";
    ASSERT_TRUE(xdotool({"key", "a"}));
    const QString about = shown(QStringLiteral("About Corvellum"));
    ASSERT_FALSE(about.isEmpty()) << "no About box";
    expectItsOwnCaptionOnly(about, QStringLiteral("About Corvellum"));
    // Its caption bar drags it, as a window manager's caption would.
    const QPoint before = screenPosition(about);
    const QPoint grip = before + QPoint(150, kCaptionHeight / 2);
    const QPoint by(60, 40);
    QStringList drag{moveTo(grip), QStringLiteral("mousedown 1")};
    for (int step = 1; step <= 10; ++step)
        drag << moveTo(grip + by * step / 10);
    ASSERT_TRUE(mouse(drag << QStringLiteral("mouseup 1")));
    // The window manager may let it stick a few pixels short at another window's edge.
    EXPECT_TRUE(e2e::waitUntil([&] { return (screenPosition(about) - before - by).manhattanLength() <= 12; }))
        << "from " << before.x() << "," << before.y() << " to " << screenPosition(about).x() << ","
        << screenPosition(about).y();
    ASSERT_TRUE(type(about, {"Escape"}));
    ASSERT_TRUE(display->waitForMapped(about, false));

    ASSERT_TRUE(type(window, {"F9"}));
    const QString backup = shown(QStringLiteral("Backup"));
    ASSERT_FALSE(backup.isEmpty()) << "no Backup window";
    expectTheCaptionBesideTheErrorBox(backup, QStringLiteral("Backup"));
    EXPECT_EQ(copy->close(cv, window), 0);
}

TEST_F(WindowButtonsEndToEnd, TheRecoverWindowAndThePluginPickerShowOnlyTheirOwnCaption)
{
    backUpIntoSaved();
    ScopedEnvironment faults("CV_FILE_FAULTS", "Write:01-01-Category.cvw_*");
    window = startAndWait(*copy, cv);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(type(window, {"F10"}));
    const QString config = shown(QStringLiteral("Corvellum configuration"));
    ASSERT_FALSE(config.isEmpty()) << "no configuration window";

    ASSERT_TRUE(clickAt(config, {15 + 65, 70 + 6 * 30 + 12}));               // the Plugins page
    ASSERT_TRUE(clickAt(config, {171 + 8 + 372 + 34, 41 + 3 + 6 + 6 + 17})); // the first plugin's Set
    expectShownWithItsOwnCaption(QStringLiteral("Plugin Setup"));

    ASSERT_TRUE(clickAt(config, {15 + 65, 70 + 2 * 30 + 12}));          // the Backup page
    ASSERT_TRUE(clickAt(config, {171 + 232 + 101, 41 + 3 + 344 + 29})); // Recover
    const QString question = shown(QStringLiteral("Confirm"));
    ASSERT_FALSE(question.isEmpty()) << "no question";
    ASSERT_TRUE(type(question, {"y"}));
    const QString recover = shown(QStringLiteral("Recover"));
    ASSERT_FALSE(recover.isEmpty()) << "no Recover window";
    expectTheCaptionBesideTheErrorBox(recover, QStringLiteral("Recover"));

    ASSERT_TRUE(type(config, {"Escape"}));
    ASSERT_TRUE(display->waitForMapped(config, false));
    EXPECT_EQ(copy->close(cv, window), 0);
}

TEST_F(WindowButtonsEndToEnd, TheAppointmentEditorAndBothDesignPickersShowOnlyTheirOwnCaption)
{
    startPlaced();

    // F8 shows the appointment panel; its first picture is "new".
    ASSERT_TRUE(type(window, {"F8"}));
    const QRect bounds = appointmentPanelIn(window, folder);
    ASSERT_TRUE(bounds.isValid());
    ASSERT_TRUE(clickAt(window, bounds.topLeft() + QPoint(20, 46)));
    expectShownWithItsOwnCaption(QStringLiteral("New Date"));

    // The shown category's button menu: Design, the last entry but one.
    expectFromTheMenuAt(e2e::categoryButtonCentre(placed, 1, true), {"Up", "Up", "Return"},
        QStringLiteral("Please choose a new Design for the Category:"));
    // The first page tab's menu: Page Design, the last entry.
    const QRect tabs = elementRect(placed.layout, u"AdvTabSet");
    expectFromTheMenuAt(placed.windowOnScreen
            + QPoint(tabs.left() + getTabStartMargin(placed.layout) + 12, tabs.center().y()),
        {"Up", "Return"}, QStringLiteral("Please choose a new Design for the Page:"));
    EXPECT_EQ(copy->close(cv, window), 0);
}

} // namespace
