// The library's windows without window buttons, under a window manager that puts its buttons on every
// title bar it draws (openbox): the About box, the Backup and Recover windows and the plugin picker stand
// without a title bar of the window manager, so without its minimize, maximize and close buttons.
#include "TypingSession.h"

#include "library/LoadSaveBackup.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <string>

namespace {

using e2e::ScopedEnvironment;

const std::string kNoFrame = "0, 0, 0, 0";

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
    // A failed copy's error box holds its window on the screen; its OK lets the window close.
    void confirmTheErrorAndSeeItClose(const QString& copyingWindow) const
    {
        const QString box = shown(QStringLiteral("Corvellum"));
        ASSERT_FALSE(box.isEmpty()) << "no error box";
        ASSERT_TRUE(type(box, {"Return"}));
        EXPECT_TRUE(display->waitForMapped(copyingWindow, false));
    }
};

TEST_F(WindowButtonsEndToEnd, TheAboutBoxAndTheBackupWindowHaveNoTitleBar)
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
    EXPECT_EQ(display->waitForFrameExtents(about).toStdString(), kNoFrame);
    ASSERT_TRUE(type(about, {"Escape"}));
    ASSERT_TRUE(display->waitForMapped(about, false));

    ASSERT_TRUE(type(window, {"F9"}));
    const QString backup = shown(QStringLiteral("Backup"));
    ASSERT_FALSE(backup.isEmpty()) << "no Backup window";
    EXPECT_EQ(display->waitForFrameExtents(backup).toStdString(), kNoFrame);
    confirmTheErrorAndSeeItClose(backup);
    EXPECT_EQ(copy->close(cv, window), 0);
}

TEST_F(WindowButtonsEndToEnd, TheRecoverWindowAndThePluginPickerHaveNoTitleBar)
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
    const QString picker = shown(QStringLiteral("Plugin Setup"));
    ASSERT_FALSE(picker.isEmpty()) << "no plugin picker";
    EXPECT_EQ(display->waitForFrameExtents(picker).toStdString(), kNoFrame);
    ASSERT_TRUE(type(picker, {"Escape"}));
    ASSERT_TRUE(display->waitForMapped(picker, false));

    ASSERT_TRUE(clickAt(config, {15 + 65, 70 + 2 * 30 + 12}));          // the Backup page
    ASSERT_TRUE(clickAt(config, {171 + 232 + 101, 41 + 3 + 344 + 29})); // Recover
    const QString question = shown(QStringLiteral("Confirm"));
    ASSERT_FALSE(question.isEmpty()) << "no question";
    ASSERT_TRUE(type(question, {"y"}));
    const QString recover = shown(QStringLiteral("Recover"));
    ASSERT_FALSE(recover.isEmpty()) << "no Recover window";
    EXPECT_EQ(display->waitForFrameExtents(recover).toStdString(), kNoFrame);
    confirmTheErrorAndSeeItClose(recover);

    ASSERT_TRUE(type(config, {"Escape"}));
    ASSERT_TRUE(display->waitForMapped(config, false));
    EXPECT_EQ(copy->close(cv, window), 0);
}

} // namespace
