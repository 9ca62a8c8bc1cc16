// The real program with the library's dialogs: the welcome box of the first start, the configuration
// dialog by F10, the backup by F9 and a restore from the configuration dialog's Backup page.
#include "ProgramCopy.h"
#include "TypingSession.h"

#include "library/LoadSaveBackup.h"
#include "platform/SingleInstance.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPoint>
#include <gtest/gtest.h>

namespace {

using e2e::bytesOf;

const QString kTitle = QStringLiteral("Corvellum 1.9.6 (64bit)");
const QString kConfigTitle = QStringLiteral("Corvellum configuration");

// The data files of a program folder by name.
QMap<QString, QByteArray> dataFiles(const QString& folder)
{
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList({"*.xml", "*.cvw"}, QDir::Files))
        files.insert(name, bytesOf(folder + "/" + name));
    return files;
}

// The names of the files of before whose bytes differ now.
QStringList changedFiles(const QMap<QString, QByteArray>& before, const QString& folder)
{
    QStringList changed;
    for (auto it = before.begin(); it != before.end(); ++it)
        if (bytesOf(folder + "/" + it.key()) != it.value())
            changed << it.key();
    return changed;
}

using e2e::ScopedEnvironment;

struct ConfigEndToEnd : e2e::PrivateDisplayTest {
    bool xdotool(const QStringList& arguments) const
    {
        return e2e::runTool(QStringLiteral("xdotool"), arguments, display->name()).has_value();
    }
    // Gives the window the keyboard (there is no window manager to do it) and types the keys.
    bool type(const QString& window, const QStringList& keys) const
    {
        return xdotool({"windowfocus", "--sync", window}) && xdotool(QStringList{"key", "--delay", "40"} + keys);
    }
    bool clickAt(const QString& window, QPoint point) const
    {
        return xdotool({"mousemove", "--window", window, QString::number(point.x()), QString::number(point.y())})
            && xdotool({"click", "1"});
    }
    // A copy that has had its first start, so that no setting is pending when a test begins.
    QString startSecondTime(e2e::ProgramCopy& copy, QProcess*& cv) const
    {
        cv = copy.start();
        const QString first = copy.waitForStartedWindow(cv, kTitle);
        if (first.isEmpty() || copy.close(cv, first) != 0)
            return {};
        cv = copy.start();
        return copy.waitForStartedWindow(cv, kTitle);
    }
};

TEST_F(ConfigEndToEnd, FirstStartShowsTheWelcomeBoxAndGoesOnAfterEnter)
{
    e2e::ProgramCopy copy(*display);
    ASSERT_TRUE(copy.valid());
    copy.closeWelcomeAutomatically = false;
    QProcess* cv = copy.start();
    const QString window = copy.waitForMainWindow(cv, kTitle);
    ASSERT_FALSE(window.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(copy.startedMark())) << "the start went on under the welcome box";
    ASSERT_TRUE(copy.closeWelcomeBox(cv));
    ASSERT_TRUE(copy.waitForStarted());
    EXPECT_EQ(copy.close(cv, window), 0);
    EXPECT_TRUE(QFile::exists(copy.folder() + "/User.xml"));

    // A second start greets no more.
    cv = copy.start();
    const QString again = copy.waitForMainWindow(cv, kTitle);
    ASSERT_TRUE(copy.waitForStarted());
    EXPECT_TRUE(display->waitForWindow(cv->processId(), "Welcome to Corvellum", 500).isEmpty());
    EXPECT_EQ(copy.close(cv, again), 0);
}

TEST_F(ConfigEndToEnd, F10OpensTheConfigurationAndEscapeClosesItWithoutWriting)
{
    e2e::ProgramCopy copy(*display);
    ASSERT_TRUE(copy.valid());
    QProcess* cv = nullptr;
    const QString window = startSecondTime(copy, cv);
    ASSERT_FALSE(window.isEmpty());
    const auto before = dataFiles(copy.folder());
    ASSERT_TRUE(type(window, {"F10"}));
    const QString config = display->waitForWindow(cv->processId(), kConfigTitle);
    ASSERT_FALSE(config.isEmpty()) << "no configuration window";
    ASSERT_TRUE(display->waitForMapped(config, true));
    ASSERT_TRUE(type(config, {"Escape"}));
    EXPECT_TRUE(display->waitForMapped(config, false));
    // A missing Backup.xml is created when the dialog opens; nothing that existed changes.
    EXPECT_EQ(changedFiles(before, copy.folder()), QStringList());
    EXPECT_EQ(cv->state(), QProcess::Running);
    EXPECT_EQ(copy.close(cv, window), 0);
}

// Recover asks before its window shows, so no empty Recover window stands behind the question; No
// leaves the data as it was.
TEST_F(ConfigEndToEnd, RecoverAsksBeforeItsWindowShows)
{
    e2e::ProgramCopy copy(*display);
    ASSERT_TRUE(copy.valid());
    QProcess* cv = nullptr;
    const QString window = startSecondTime(copy, cv);
    ASSERT_FALSE(window.isEmpty());
    const QString data = copy.folder() + u'/';
    ASSERT_TRUE(QDir().mkpath(data + "Saved"));
    TBackupInfo info = defaultBackupInfo(data);
    info.backupPath = data + "Saved/";
    ASSERT_EQ(saveBackupInfoFile(info, data + "Backup.xml", true), 0);
    const auto before = dataFiles(data);

    const e2e::RecoverPressed pressed = e2e::pressRecover(*display, cv->processId(), window);
    const QString& config = pressed.config;
    const QString& question = pressed.question;
    ASSERT_FALSE(config.isEmpty()) << "no configuration window";
    ASSERT_FALSE(question.isEmpty()) << "no question";
    const QString early = display->waitForWindow(cv->processId(), QStringLiteral("Recover"), 0);
    EXPECT_TRUE(early.isEmpty() || !display->isMapped(early)) << "an empty Recover window behind the question";

    ASSERT_TRUE(type(question, {"n"}));
    ASSERT_TRUE(display->waitForMapped(question, false));
    ASSERT_TRUE(type(config, {"Escape"}));
    ASSERT_TRUE(display->waitForMapped(config, false));
    EXPECT_TRUE(display->waitForWindow(cv->processId(), QStringLiteral("Recover"), 0).isEmpty());
    EXPECT_EQ(changedFiles(before, data), QStringList());
    EXPECT_EQ(copy.close(cv, window), 0);
}

TEST_F(ConfigEndToEnd, F9MakesAVerifiedBackupAndRecoverRestoresItAfterARestart)
{
    e2e::ProgramCopy copy(*display);
    ASSERT_TRUE(copy.valid());
    QProcess* cv = nullptr;
    const QString boxes = copy.runtimeDir() + "/boxes.txt";
    const ScopedEnvironment record("CV_MESSAGE_RECORD", boxes);
    // Yes to creating the backup folder, and later to the restore.
    const ScopedEnvironment answers("CV_MESSAGE_ANSWERS", "Yes");
    const QString window = startSecondTime(copy, cv);
    ASSERT_FALSE(window.isEmpty());
    // No Backup.xml yet: the first F9 writes the defaults and makes the backup all the same.
    ASSERT_FALSE(QFile::exists(copy.folder() + "/Backup.xml"));
    const QString data = copy.folder();
    ASSERT_TRUE(type(window, {"F9"}));
    // The backup window records a complete backup in Backup.xml before its timer closes it.
    e2e::waitUntil([&] { return loadBackupInfoFile(data + "/Backup.xml").backupLastYear != 1900; });
    ASSERT_GT(loadBackupInfoFile(data + "/Backup.xml").backupLastYear, 1900)
        << "boxes: " << bytesOf(boxes).toStdString();
    // Then the window closes by its timer.
    ASSERT_TRUE(e2e::waitUntil([&] { return display->waitForWindow(cv->processId(), "Backup", 0).isEmpty(); }))
        << "the backup window stays";
    const QString backup = data + "/Backup/";
    const QStringList copies = QDir(backup).entryList({"*.xml", "*.cvw"}, QDir::Files);
    ASSERT_GE(copies.size(), 29) << copies.join(",").toStdString();
    for (const QString& name : copies) {
        if (name == "Backup.xml") // records the backup just made
            continue;
        EXPECT_EQ(bytesOf(backup + name), bytesOf(data + "/" + name)) << name.toStdString();
    }

    // The backup differs from the data folder in one category: the restore must bring it back.
    const QByteArray restored = bytesOf(QStringLiteral(CV_SOURCE_DIR) + "/tests/categories/golden/category.cvw");
    ASSERT_FALSE(restored.isEmpty());
    {
        QFile file(backup + "01-01-Category.cvw");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(restored);
    }
    ASSERT_EQ(copy.close(cv, window), 0) << "boxes: " << bytesOf(boxes).toStdString();
    cv = copy.start();
    const QString second = copy.waitForMainWindow(cv, kTitle);
    ASSERT_TRUE(copy.waitForStarted());
    QFile::remove(copy.startedMark());

    ASSERT_TRUE(type(second, {"F10"}));
    const QString config = display->waitForWindow(cv->processId(), kConfigTitle);
    ASSERT_FALSE(config.isEmpty());
    ASSERT_TRUE(display->waitForMapped(config, true));
    ASSERT_TRUE(clickAt(config, {15 + 65, 70 + 2 * 30 + 12}));          // the Backup page
    ASSERT_TRUE(clickAt(config, {171 + 232 + 101, 41 + 3 + 344 + 29})); // Recover
    ASSERT_TRUE(cv->waitForFinished(e2e::kStartLimitMs)) << "the first copy did not leave";
    ASSERT_TRUE(copy.waitForStarted()) << "no new copy started";
    EXPECT_EQ(bytesOf(data + "/01-01-Category.cvw"), restored);
    const QList<qint64> running = copy.runningProcesses();
    ASSERT_EQ(running.size(), 1);
    const QString restarted = display->waitForWindow(running.front(), kTitle);
    EXPECT_FALSE(restarted.isEmpty());
    // The restarted copy takes the single-instance lock once the old one has let it go, so a later
    // start hands over to it instead of running beside it.
    e2e::waitUntil([&] { return !platform::InstanceLock::acquire(copy.runtimeDir(), "CorvellumMutex").held(); });
    EXPECT_EQ(copy.runToEnd({}), 0);
    EXPECT_EQ(copy.runningProcesses().size(), 1);
    EXPECT_TRUE(display->requestClose(restarted));
    EXPECT_TRUE(e2e::waitUntil([&] { return copy.runningProcesses().isEmpty(); }));
}

} // namespace
