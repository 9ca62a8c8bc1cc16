/*
 * Tests restoring a data folder from a backup folder. The fixture fills a temporary data folder
 * with 60 category files and the settings files, all marked "current", then writes Backup.xml
 * pointing at a backup folder. The backup holds current-format files marked "backup" or an older
 * set of numbered files. Message box answers are scripted and file operations can be made to fail
 * by name pattern. Each test runs TRestoreWork or restoreDialog and checks which files changed,
 * the errors and questions shown, the progress counts, and that failures leave neither partial
 * data nor temporary files.
 */
#include "common/TestFiles.h"
#include "library/LoadSaveBackup.h"
#include "library/RestoreSRC.h"
#include "platform/FileFaults.h"
#include "platform/FileSystem.h"
#include "platform/MessageBoxes.h"
#include "shared/QWColorButton.h"

#include <QApplication>
#include <QDir>
#include <QMap>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <deque>

using platform::MessageAnswer;

namespace {

// Nine settings files; Backup.xml among them holds the settings of the restore itself.
const QStringList kSettings = {"Backup.xml", "Calendar.xml", "Column1.xml", "Column2.xml", "Column3.xml", "Plugins.xml",
    "ReminderConfig.xml", "ReminderData.xml", "User.xml"};

QString categoryName(int i)
{
    // Categories come in three groups of 20, numbered from 1. For example, 21 gives (20 / 20 + 1)
    // = 2 and (20 % 20 + 1) = 1, that is "02-01-Category.cvw", and 60 gives "03-20-Category.cvw".
    return QString("0%1-%2-Category.cvw").arg((i - 1) / 20 + 1).arg((i - 1) % 20 + 1, 2, 10, QChar('0'));
}

class RestoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        data = temp.path() + "/data/";
        backup = temp.path() + "/backup/";
        QDir().mkpath(data);
        QDir().mkpath(backup);
    }
    // Clears injected faults so none reaches the next test.
    void TearDown() override { platform::clearFileFaults(); }

    void write(const QString& path, const QByteArray& bytes) { ASSERT_TRUE(writeBytes(path, bytes)); }
    QByteArray read(const QString& path) { return bytesOrMissing(path); }
    // The data folder: all 60 categories and every settings file, each marked "current".
    void fillData()
    {
        for (int i = 1; i <= 60; ++i)
            write(data + categoryName(i), "current");
        for (const QString& name : kSettings)
            write(data + name, "current");
        // Replaces the "current" marker in Backup.xml with real settings that point at the backup
        // folder; without this no restore could start.
        writeSettings(backup);
    }
    void writeSettings(const QString& backupPath)
    {
        TBackupInfo info = defaultBackupInfo(data);
        info.backupPath = backupPath;
        // The save result 0 is what these tests require before any restore runs.
        ASSERT_EQ(saveBackupInfoFile(info, data + "Backup.xml", true), 0);
    }
    // A current-format backup of the given categories and settings files, each marked "backup".
    void fillBackup(int categories, const QStringList& settings)
    {
        for (int i = 1; i <= categories; ++i)
            write(backup + categoryName(i), "backup");
        for (const QString& name : settings)
            write(backup + name, "backup");
    }
    void fillOldBackup(int categories)
    {
        // Older-format names are two-digit numbers, "01 Site.QD5" to "60 Site.QD5", and each holds
        // its own number so copies can be told apart.
        for (int i = 1; i <= categories; ++i)
            write(backup + QString("%1 Site.QD5").arg(i, 2, 10, QChar('0')), "old " + QByteArray::number(i));
        write(backup + "User.xml", "backup");
        // Later checks expect this file in the data folder as "Config.qd5".
        write(backup + "CONFIG.QD5", "old config"); // written on a system that ignores letter case
    }
    QStringList errors() const
    {
        QStringList list;
        // Keeps error texts in the order they were shown and skips confirmations.
        for (const auto& r : boxes.shown())
            if (r.kind == platform::MessageKind::ERROR)
                list << r.text;
        return list;
    }
    int questions() const
    {
        int n = 0;
        for (const auto& r : boxes.shown())
            n += r.kind == platform::MessageKind::CONFIRMATION;
        return n;
    }
    // Restore copies are staged as .tmp files beside their targets, so any left over points to an
    // unfinished copy.
    QStringList strayFiles(const QString& folder) { return QDir(folder).entryList({"*.tmp"}, QDir::Files); }

    QTemporaryDir temp;
    QString data;
    QString backup;
    platform::ScriptedMessageBoxes boxes;
};

TEST_F(RestoreTest, CategoryFileNames)
{
    TRestoreWork work(data, false);
    const std::pair<int, const char*> cases[] = {{1, "01-01-Category.cvw"}, {20, "01-20-Category.cvw"},
        {21, "02-01-Category.cvw"}, {60, "03-20-Category.cvw"}, {0, "Not Available"}, {61, "Not Available"}};
    for (const auto& [index, name] : cases)
        EXPECT_EQ(work.getCategoryFilenameFromIndex1to60(index), name) << index;
    EXPECT_EQ(errors(),
        QStringList(
            {"Exception in getCategoryFilenameFromIndex1to60!", "Exception in getCategoryFilenameFromIndex1to60!"}));
}

TEST_F(RestoreTest, CurrentFormatRestoresWhatTheBackupHolds)
{
    struct Case {
        const char* what;
        int categories;
        QStringList settings;
        int maximum;
    };
    const Case cases[] = {
        {"column 1 only, required files", 20, {"Column1.xml", "ReminderData.xml", "User.xml"}, 29},
        {"all columns, every file", 60, kSettings, 69},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        QDir(backup).removeRecursively();
        QDir().mkpath(backup);
        fillData();
        fillBackup(c.categories, c.settings);
        // An older format's file beside the current one does not make it an old-format backup.
        write(backup + "01 Site.QD5", "old");
        platform::setReadOnly(data + "Column1.xml", true); // a locked column is restored too
        // The one question, whether to restore from this folder, is answered yes.
        boxes.answerNext(MessageAnswer::YES);

        TRestoreWork work(data, false);
        QStringList shown;
        // Records each target's file name, which gives the count of files actually copied.
        QObject::connect(&work, &TDataCopyRun::showFiles,
            [&](const QString&, const QString& target) { shown << QFileInfo(target).fileName(); });
        ASSERT_EQ(work.run(), TRestoreWork::RUN_COMPLETE);
        EXPECT_TRUE(work.restored());
        EXPECT_TRUE(errors().isEmpty()) << errors().join(" | ").toStdString();
        ASSERT_EQ(questions(), 1);
        EXPECT_EQ(boxes.shown().front().text,
            "Do You really want to recover your data from " + backup
                + "? You will delete all newer data in your Categories!");
        EXPECT_EQ(shown.size(), c.categories + c.settings.size());
        EXPECT_EQ(work.progressMaximum(), c.maximum);
        // Position counts the copies made: 20 + 3 = 23 in the first case, against a maximum of 29.
        EXPECT_EQ(work.progressPosition(), shown.size());
        for (int i = 1; i <= 60; ++i)
            EXPECT_EQ(read(data + categoryName(i)), i <= c.categories ? "backup" : "current") << i;
        for (const QString& name : kSettings) {
            if (c.settings.contains(name)) {
                EXPECT_EQ(read(data + name), "backup") << name.toStdString();
            } else if (name != "Backup.xml") { // holds the settings of this run
                EXPECT_EQ(read(data + name), "current") << name.toStdString();
            }
        }
        // The older-format file must end up neither copied into nor left in the data folder.
        EXPECT_FALSE(QFile::exists(data + "01 Site.QD5"));
        EXPECT_TRUE(strayFiles(data).isEmpty());
    }
}

TEST_F(RestoreTest, RefusedStartsCopyNothing)
{
    const QString plainFile = temp.path() + "/plainfile";
    write(plainFile, "x");
    const QString notReady = "Backup Path not found or not ready:\r\n";
    struct Case {
        const char* what;
        std::function<void()> arrange;
        QString error; // start of the one error box; empty: none
    };
    const Case cases[] = {
        {"Backup.xml missing", [&] { QFile::remove(data + "Backup.xml"); },
            "Error: File Backup.xml not found! Please report this error to "},
        {"Backup.xml damaged",
            [&] { write(data + "Backup.xml", "<?xml version=\"1.0\"?>\r\n<!-- x -->\r\n<CorvellumBackup>\r\n"); },
            "Error: File is damaged or end of file not found: " + data + "Backup.xml"},
        {"Backup.xml unreadable", [&] { platform::injectFileFault(platform::FileOp::Read, "Backup.xml"); },
            "Load Error! File " + data + "Backup.xml is in use and locked."},
        {"folder missing", [&] { writeSettings(temp.path() + "/nowhere/"); }, notReady + temp.path() + "/nowhere/\r\n"},
        {"folder is a file", [&] { writeSettings(plainFile); }, notReady + plainFile + "/\r\n"},
        {"folder is the data folder", [&] { writeSettings(data); }, notReady + data + "\r\n"},
        {"the bare word Backup",
            [&] {
                // A folder named Backup inside the data folder, named by a relative path, must
                // also be refused.
                QDir().mkpath(data + "Backup");
                writeSettings("Backup/");
            },
            notReady + "Backup/\r\n"},
        {"user declines", [&] { boxes.answerNext(MessageAnswer::NO); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        platform::clearFileFaults();
        fillData();
        fillBackup(20, {"Column1.xml", "User.xml"});
        c.arrange();
        TRestoreWork work(data, false);
        EXPECT_EQ(work.run(), TRestoreWork::RUN_REFUSED);
        EXPECT_FALSE(work.restored());
        const QStringList shown = errors();
        if (c.error.isEmpty()) {
            EXPECT_TRUE(shown.isEmpty()) << shown.join(" | ").toStdString();
        } else {
            ASSERT_EQ(shown.size(), 1);
            EXPECT_TRUE(shown.front().startsWith(c.error)) << shown.front().toStdString();
        }
        // Every refused start must leave the data files as they were.
        EXPECT_EQ(read(data + "User.xml"), "current");
        EXPECT_EQ(read(data + "01-01-Category.cvw"), "current");
    }
}

TEST_F(RestoreTest, FailedCopyIsReportedOnceAndNeverTruncatesADataFile)
{
    struct Case {
        const char* what;
        std::function<void()> arrange;
        QString error;
    };
    const QString notRecovered
        = "Corvellum data files could NOT be recovered! Please check if the recover path is correct and available:\r\n";
    const Case cases[] = {
        {"column 1 file missing from the backup", [&] { QFile::remove(backup + "Column1.xml"); },
            notRecovered + data + "Column1.xml"},
        {"copy cannot be written", [] { platform::injectFileFault(platform::FileOp::Create, "*_{*}.tmp"); },
            notRecovered + data + "01-01-Category.cvw"},
        {"copy cannot be put in place",
            [] { platform::injectFileFault(platform::FileOp::Rename, "01-05-Category.cvw"); },
            notRecovered + data + "01-05-Category.cvw"},
        {"copy reads back differently", [] { platform::injectFileFault(platform::FileOp::Read, "*_{*}.tmp", 1); },
            "Recovery was NOT successfully!\r\nThe checksum of the copied file\r\nis different. Probably this "
            "file\r\ncould not be copied fully:\r\n"
                + data + "01-01-Category.cvw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        platform::clearFileFaults();
        fillData();
        fillBackup(20, {"Column1.xml", "User.xml"});
        c.arrange();
        boxes.answerNext(MessageAnswer::YES);
        TRestoreWork work(data, false);
        bool failureSeen = false;
        // The run must both signal the failure and show exactly one box for it.
        QObject::connect(&work, &TDataCopyRun::failureReported, [&] { failureSeen = true; });
        EXPECT_EQ(work.run(), TRestoreWork::RUN_FAILED);
        EXPECT_FALSE(work.restored());
        EXPECT_TRUE(failureSeen);
        EXPECT_EQ(errors(), QStringList{c.error});
        // Every data file holds either its old or its restored content, never a part of it.
        for (int i = 1; i <= 20; ++i) {
            const QByteArray content = read(data + categoryName(i));
            EXPECT_TRUE(content == "current" || content == "backup") << i << content.toStdString();
        }
        EXPECT_TRUE(strayFiles(data).isEmpty()) << strayFiles(data).join(",").toStdString();
    }
}

TEST_F(RestoreTest, RestoreFailingHalfWayLeavesTheDataFolderByteIdentical)
{
    // Name and content of every file, so the comparison also catches added or removed files.
    const auto snapshot = [&] {
        QMap<QString, QByteArray> files;
        for (const QString& name : QDir(data).entryList(QDir::Files))
            files.insert(name, read(data + name));
        return files;
    };
    struct Case {
        const char* what;
        int atCopy; // the fault arrives when this file is copied
        std::function<void()> arrange;
    };
    const Case cases[] = {
        // The first 29 copies already stand verified beside their targets.
        {"a late copy cannot be written", 30, [] { platform::injectFileFault(platform::FileOp::Create, "*_{*}.tmp"); }},
        // Every copy stands; the last settings file cannot replace its target.
        {"the last file cannot be put in place", 1,
            [] { platform::injectFileFault(platform::FileOp::Rename, "User.xml"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        platform::clearFileFaults();
        fillData();
        fillBackup(60, kSettings);
        const auto before = snapshot();
        boxes.answerNext(MessageAnswer::YES);
        TRestoreWork work(data, false);
        int copies = 0;
        QObject::connect(&work, &TDataCopyRun::showFiles, [&](const QString&, const QString&) {
            // The fault is armed from inside the copy progress, when the chosen copy starts.
            if (++copies == c.atCopy)
                c.arrange();
        });
        EXPECT_EQ(work.run(), TRestoreWork::RUN_FAILED);
        EXPECT_EQ(errors().size(), 1);
        // Even the files already replaced before the failure must hold their old bytes again.
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(RestoreTest, OldFormatReplacesTheDatabaseOnlyWhenEverythingCopied)
{
    fillData();
    fillOldBackup(20);
    const QString question = "There is an old Database (Corvellum 1.6 or older)\r\npresent in the Backup Path.\r\n"
                             "Shall this backup overwrite the Corvellum database now?";

    // Declined: nothing changes.
    boxes.answerNext(MessageAnswer::YES);
    boxes.answerNext(MessageAnswer::NO);
    {
        TRestoreWork work(data, false);
        EXPECT_EQ(work.run(), TRestoreWork::RUN_FAILED);
        // The older-database question is the second box shown.
        EXPECT_EQ(boxes.shown()[1].text, question);
        EXPECT_EQ(errors(), QStringList{"Recovery aborted by user!"});
        EXPECT_EQ(read(data + "01-01-Category.cvw"), "current");
        EXPECT_FALSE(QFile::exists(data + "01 Site.QD5"));
    }

    // A gap in the backup: its copy fails, and the current database is still complete.
    boxes.clear();
    QFile::remove(backup + "07 Site.QD5");
    boxes.answerNext(MessageAnswer::YES);
    boxes.answerNext(MessageAnswer::YES);
    {
        TRestoreWork work(data, false);
        EXPECT_EQ(work.run(), TRestoreWork::RUN_FAILED);
        // 29 is the same maximum as for a current-format backup of 20 categories.
        EXPECT_EQ(work.progressMaximum(), 29);
        ASSERT_EQ(errors().size(), 1);
        // The error names the older-format file that could not be copied.
        EXPECT_TRUE(errors().front().endsWith(":\r\n" + data + "07 Site.QD5")) << errors().front().toStdString();
        for (int i = 1; i <= 60; ++i)
            EXPECT_EQ(read(data + categoryName(i)), "current") << i;
    }

    // Complete: the older files stand alone, so the program converts them at its next start.
    boxes.clear();
    write(backup + "07 Site.QD5", "old 7");
    boxes.answerNext(MessageAnswer::YES);
    boxes.answerNext(MessageAnswer::YES);
    TRestoreWork work(data, false);
    EXPECT_EQ(work.run(), TRestoreWork::RUN_COMPLETE);
    EXPECT_TRUE(errors().isEmpty()) << errors().join(" | ").toStdString();
    QStringList expected;
    for (int i = 1; i <= 20; ++i)
        expected << QString("%1 Site.QD5").arg(i, 2, 10, QChar('0'));
    // Only the 20 older files, the renamed config and User.xml remain. The 60 category files and
    // the other settings files are gone, so only the older database is left.
    expected << "Config.qd5"
             << "User.xml";
    QStringList left = QDir(data).entryList(QDir::Files);
    left.sort();
    expected.sort();
    EXPECT_EQ(left, expected);
    EXPECT_EQ(read(data + "07 Site.QD5"), "old 7");
    EXPECT_EQ(read(data + "Config.qd5"), "old config");
    EXPECT_EQ(read(data + "User.xml"), "backup");
}

TEST_F(RestoreTest, OldFormatThatCannotRemoveTheCurrentFilesIsNoRestore)
{
    fillData();
    fillOldBackup(60);
    // Removing one current category file fails once, so the current files cannot all be cleared.
    platform::injectFileFault(platform::FileOp::Remove, "02-03-Category.cvw", 1);
    boxes.answerNext(MessageAnswer::YES);
    boxes.answerNext(MessageAnswer::YES);
    TRestoreWork work(data, false);
    EXPECT_EQ(work.run(), TRestoreWork::RUN_FAILED);
    EXPECT_EQ(work.progressMaximum(), 69);
    EXPECT_EQ(errors(),
        QStringList{"Could not remove all old Database files in " + data + "\r\nRecovery could not be made!"});
    // The older-format files copied before the failure stay in the data folder.
    EXPECT_EQ(read(data + "60 Site.QD5"), "old 60");
}

TEST_F(RestoreTest, DialogReportsTheRestoreAndClosesByItsTimer)
{
    fillData();
    fillBackup(20, {"Column1.xml", "User.xml"});
    bool successShown = false;
    QString caption;
    QTimer probe;
    probe.setInterval(20);
    // Every 20 ms the probe notes whether the success button is visible, together with the window
    // caption at that moment.
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (RestoreForm && RestoreForm->btnRestoreSuccessfull->isVisible()) {
            successShown = true;
            caption = RestoreForm->windowTitle();
        }
    });
    probe.start();
    boxes.answerNext(MessageAnswer::YES);
    // Returns true after a successful restore; the form closes by itself, so the call ends without
    // any key or click.
    EXPECT_TRUE(restoreDialog(data, "Arial", false, 0));
    EXPECT_TRUE(successShown);
    EXPECT_EQ(caption, "Recover");
    EXPECT_TRUE(RestoreForm.isNull());
    EXPECT_EQ(read(data + "User.xml"), "backup");

    successShown = false;
    boxes.answerNext(MessageAnswer::NO);
    // A declined question gives false, and the success button never shows.
    EXPECT_FALSE(restoreDialog(data, "Arial", false, 0));
    EXPECT_FALSE(successShown);
}

// The questions come first: the window shows only once the copies start, and not at all when an answer
// ends the restore.
TEST_F(RestoreTest, TheQuestionsComeBeforeTheWindowShows)
{
    struct TShowCount : QObject {
        int shows = 0;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // Counts Show events of the restore window across the whole application; returning
            // false lets every event go on as usual.
            if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("RestoreForm"))
                ++shows;
            return false;
        }
    } window;
    // Installed on the application so the window is seen however it is created.
    qApp->installEventFilter(&window);
    fillData();
    fillOldBackup(20);
    struct TCase {
        const char* what;
        std::vector<MessageAnswer> answers;
        int questions;
        int shows;
    };
    const TCase cases[] = {
        {"Yes to both", {MessageAnswer::YES, MessageAnswer::YES}, 2, 1},
        {"No to the folder", {MessageAnswer::NO}, 1, 0},
        {"No to the older database", {MessageAnswer::YES, MessageAnswer::NO}, 2, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        writeSettings(backup);
        boxes.clear();
        window.shows = 0;
        std::deque<MessageAnswer> answers(c.answers.begin(), c.answers.end());
        // Any box shown while the window has already appeared fails the check. Boxes other than
        // confirmations get OK, and confirmations take the queued answers in order.
        boxes.onShow([&](const platform::MessageRequest& request) {
            EXPECT_EQ(window.shows, 0) << "a window behind: " << request.text.toStdString();
            if (request.kind != platform::MessageKind::CONFIRMATION || answers.empty())
                return MessageAnswer::OK;
            const MessageAnswer answer = answers.front();
            answers.pop_front();
            return answer;
        });
        // The dialog reports success only in the case where the window showed.
        EXPECT_EQ(restoreDialog(data, "Arial", false, 0), c.shows == 1);
        EXPECT_EQ(questions(), c.questions);
        EXPECT_EQ(window.shows, c.shows);
    }
    // Removed before the filter object goes out of scope at the end of the test.
    qApp->removeEventFilter(&window);
}

} // namespace
