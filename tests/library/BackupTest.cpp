/*
 * Tests the backup run. TBackupWork copies the data folder's files into the backup folder, and
 * copyFileVerified puts each copy in place only after checking it. The tests also cover the
 * settings file, the questions and errors shown through scripted message boxes, and the
 * TBackupForm window. The fixture makes data/ and backup/ folders in a temporary folder, pins the
 * clock to 7 March 2024 14:25, and records every box through boxes, which also hands out queued
 * answers. Most tests fill the data folder, write the settings, run, and then check the copies,
 * the boxes, the recorded last backup time, and that no *.tmp files remain. TearDown clears
 * injected file faults and the clock.
 */
#include "common/TestFiles.h"
#include "library/BackupSRC.h"
#include "library/DialogEntries.h"
#include "library/LoadSaveBackup.h"
#include "platform/Clock.h"
#include "platform/FileFaults.h"
#include "platform/FileSystem.h"
#include "platform/MessageBoxes.h"
#include "shared/QWColorButton.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QTemporaryDir>
#include <QProgressBar>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

using platform::MessageAnswer;

namespace {

// Listed in every backup whether present or not. A missing one makes the run fail.
const QStringList kRequiredFiles = {"Column1.xml", "Column2.xml", "Column3.xml", "ReminderData.xml", "User.xml"};

class BackupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        data = temp.path() + "/data/";
        target = temp.path() + "/backup/";
        QDir().mkpath(data);
        platform::setClock([] { return QDateTime(QDate(2024, 3, 7), QTime(14, 25)); });
    }
    void TearDown() override
    {
        platform::clearFileFaults();
        platform::setClock({});
    }

    void write(const QString& path, const QByteArray& bytes) { ASSERT_TRUE(writeBytes(path, bytes)); }
    QByteArray read(const QString& path) { return bytesOrMissing(path); }
    // A data folder with column 1 (or all three columns) and the required files.
    void fillData(bool allColumns)
    {
        // Twenty files per column. For example, i = 25 gives column 24/20+1 = 2 and number 24%20+1
        // = 5, so "02-05-Category.cvw".
        for (int i = 1; i <= (allColumns ? 60 : 20); ++i) {
            const QString name
                = QString("0%1-%2-Category.cvw").arg((i - 1) / 20 + 1).arg((i - 1) % 20 + 1, 2, 10, QChar('0'));
            write(data + name, "category " + QByteArray::number(i));
        }
        for (const QString& name : kRequiredFiles)
            write(data + name, name.toUtf8() + " content");
    }
    void writeSettings(const QString& backupPath)
    {
        TBackupInfo info = defaultBackupInfo(data);
        info.backupPath = backupPath;
        // The true flag is passed on every save in these tests.
        ASSERT_EQ(saveBackupInfoFile(info, data + "Backup.xml", true), 0);
    }
    TBackupInfo settings() { return loadBackupInfoFile(data + "Backup.xml"); }
    // The backup window over a data folder of column 1, its run prepared, not shown yet.
    std::unique_ptr<TBackupForm> preparedWindow()
    {
        fillData(false);
        QDir().mkpath(target);
        writeSettings(target);
        auto form = std::make_unique<TBackupForm>(data, "Arial", false, 0);
        // prepare must succeed before the form is executed. The outcome starts as RUN_REFUSED and
        // is filled in by prepare.
        TBackupWork::TRunOutcome outcome = TBackupWork::RUN_REFUSED;
        EXPECT_TRUE(form->work().prepare(outcome));
        return form;
    }
    // Temporary copies end in .tmp. Every run must leave none behind, whether it succeeds or
    // fails.
    QStringList leftovers(const QString& folder) { return QDir(folder).entryList({"*.tmp"}, QDir::Files); }

    QTemporaryDir temp;
    QString data;
    QString target;
    platform::ScriptedMessageBoxes boxes;
};

TEST_F(BackupTest, FileListFollowsTheColumnsAndSkipsMissingOptionalFiles)
{
    fillData(false);
    write(data + "Plugins.xml", "p");
    QStringList names = backupFileNames(data);
    // The list holds 20 category files, 5 required files and the optional Plugins.xml, which is
    // present. The progress maximum is 29, three more than the 26 names listed.
    ASSERT_EQ(names.size(), 20 + 6);
    EXPECT_EQ(names.first(), "01-01-Category.cvw");
    EXPECT_EQ(names[19], "01-20-Category.cvw");
    EXPECT_EQ(names.mid(20),
        QStringList({"Column1.xml", "Column2.xml", "Column3.xml", "Plugins.xml", "ReminderData.xml", "User.xml"}));
    EXPECT_EQ(backupProgressMaximum(data), 29);

    // A single column-2 file makes the list name all 60 category files, though only 02-01 exists.
    // The three optional files bring the total to 69.
    write(data + "02-01-Category.cvw", "c");
    write(data + "Backup.xml", "b");
    write(data + "Calendar.xml", "c");
    write(data + "ReminderConfig.xml", "r");
    names = backupFileNames(data);
    ASSERT_EQ(names.size(), 60 + 9);
    EXPECT_EQ(names[20], "02-01-Category.cvw");
    EXPECT_EQ(names[59], "03-20-Category.cvw");
    // The xml files follow the category files in name order.
    EXPECT_EQ(names.mid(60, 2), QStringList({"Backup.xml", "Calendar.xml"}));
    EXPECT_EQ(backupProgressMaximum(data), 69);
}

TEST_F(BackupTest, CompleteBackupCopiesEveryFileAndRecordsItsTime)
{
    for (bool allColumns : {false, true}) {
        SCOPED_TRACE(allColumns);
        QDir(target).removeRecursively();
        QDir().mkpath(target);
        fillData(allColumns);
        writeSettings(target);
        const QByteArray settingsBefore = read(data + "Backup.xml");

        TBackupWork work(data, false);
        QStringList shown;
        // Records each file the run reports, in order, to compare with backupFileNames.
        QObject::connect(&work, &TDataCopyRun::showFiles,
            [&](const QString& source, const QString&) { shown << QFileInfo(source).fileName(); });
        ASSERT_EQ(work.run(), TBackupWork::RUN_COMPLETE);
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
        EXPECT_EQ(shown, backupFileNames(data));
        EXPECT_EQ(work.progressPosition(), shown.size());
        EXPECT_EQ(work.progressMaximum(), allColumns ? 69 : 29);
        for (const QString& name : shown) {
            // The data folder's Backup.xml changes when the run records its time, so it cannot
            // match the copy.
            if (name != "Backup.xml") {
                EXPECT_EQ(read(target + name), read(data + name)) << name.toStdString();
            }
        }
        // The copy inside the backup holds the state before this backup.
        EXPECT_EQ(read(target + "Backup.xml"), settingsBefore);
        const TBackupInfo info = settings();
        // The recorded last backup takes the target folder and the pinned time.
        EXPECT_EQ(info.backupLastPath, target);
        EXPECT_EQ(info.backupLastYear, 2024);
        EXPECT_EQ(info.backupLastMonth, 3);
        EXPECT_EQ(info.backupLastDay, 7);
        EXPECT_EQ(info.backupLastHour, 14);
        EXPECT_EQ(info.backupLastMinute, 25);
        EXPECT_TRUE(leftovers(target).isEmpty());
    }
}

TEST_F(BackupTest, FailedCopiesAreReportedOnceAndRecordNothing)
{
    struct Case {
        const char* what;
        std::function<void(const QString& target)> arrange;
        const char* expectedStart;
    };
    const Case cases[] = {
        {"missing required files",
            [this](const QString&) {
                QFile::remove(data + "User.xml");
                QFile::remove(data + "Column2.xml");
            },
            "Backup was NOT created! Perhaps the target directory is not existing or full!\r\n"},
        {"copy cannot be written",
            [](const QString&) { platform::injectFileFault(platform::FileOp::Create, "*_{*}.tmp"); },
            "Backup was NOT created! Perhaps the target directory is not existing or full!\r\n"},
        {"copy cannot be verified",
            [](const QString&) { platform::injectFileFault(platform::FileOp::Read, "*_{*}.tmp", 1); },
            "Backup was NOT created!\r\nThe checksum of the copied file\r\n"},
        {"copy cannot be put in place",
            [](const QString&) { platform::injectFileFault(platform::FileOp::Rename, "01-05-Category.cvw"); },
            "Backup was NOT created! Perhaps the target directory is not existing or full!\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        platform::clearFileFaults();
        QDir(target).removeRecursively();
        QDir().mkpath(target);
        fillData(false);
        writeSettings(target);
        // An earlier backup's copy stays intact when its replacement fails.
        write(target + "01-05-Category.cvw", "earlier backup");
        write(target + "01-01-Category.cvw", "earlier backup");
        const QByteArray settingsBefore = read(data + "Backup.xml");
        c.arrange(target);

        TBackupWork work(data, false);
        int attempts = 0;
        QObject::connect(&work, &TDataCopyRun::showFiles, [&](const QString&, const QString&) { ++attempts; });
        EXPECT_EQ(work.run(), TBackupWork::RUN_FAILED);
        // 26 files are tried: 20 category files, 5 required files and Backup.xml, whose copy
        // writeSettings made. The required names are tried even when missing.
        EXPECT_EQ(attempts, 26); // the list goes on after a failure
        // The run carries on after a failure but shows only one error box.
        ASSERT_EQ(boxes.texts().size(), 1) << boxes.texts().join(" | ").toStdString();
        EXPECT_TRUE(boxes.lastText().startsWith(c.expectedStart)) << boxes.lastText().toStdString();
        EXPECT_EQ(boxes.shown().front().kind, platform::MessageKind::ERROR);
        // A failed run records no backup time, so the settings file is unchanged.
        EXPECT_EQ(read(data + "Backup.xml"), settingsBefore);
        EXPECT_LT(work.progressPosition(), work.progressMaximum());
        EXPECT_TRUE(leftovers(target).isEmpty()) << leftovers(target).join(",").toStdString();
        const QByteArray kept = read(target + "01-05-Category.cvw");
        // Whether 01-05 failed or another file did, its copy is either the earlier one or a full
        // new one, never a partial file.
        EXPECT_TRUE(kept == "earlier backup" || kept == "category 5") << kept.toStdString();
    }
}

TEST_F(BackupTest, VerifiedCopyNeverLeavesABadFileUnderTheRealName)
{
    QDir().mkpath(target);
    write(data + "User.xml", "new content");
    write(target + "User.xml", "old backup");
    platform::setReadOnly(target + "User.xml", true);

    // A copy step that writes only the first 3 bytes, so the checksum check must refuse it.
    const TBackupCopyStep truncating = [](const QString& source, const QString& copy) {
        QByteArray bytes;
        return platform::readFileBytes(source, bytes) && platform::writeFileBytes(copy, bytes.left(3));
    };
    EXPECT_EQ(copyFileVerified(data + "User.xml", target + "User.xml", truncating), COPY_CHECKSUMDIFFERS);
    EXPECT_EQ(read(target + "User.xml"), "old backup");
    // A copy step that claims success but writes nothing is caught because the copy is missing.
    const TBackupCopyStep silent = [](const QString&, const QString&) { return true; };
    EXPECT_EQ(copyFileVerified(data + "User.xml", target + "User.xml", silent), COPY_TARGETMISSING);
    EXPECT_EQ(copyFileVerified(data + "Missing.xml", target + "User.xml"), COPY_FAILED);
    EXPECT_EQ(read(target + "User.xml"), "old backup");
    EXPECT_TRUE(leftovers(target).isEmpty());

    // A read-only earlier copy is replaced.
    EXPECT_EQ(copyFileVerified(data + "User.xml", target + "User.xml"), COPY_OKAY);
    EXPECT_EQ(read(target + "User.xml"), "new content");
    EXPECT_FALSE(platform::isReadOnly(target + "User.xml"));
    EXPECT_TRUE(leftovers(target).isEmpty());
}

TEST_F(BackupTest, AMissingSettingsFileGetsTheDefaultsADamagedOneStopsBeforeAnyCopy)
{
    fillData(false);
    {
        // The first backup of a data folder: the defaults are written and the backup goes on with them.
        boxes.answerNext(MessageAnswer::YES); // create the default backup folder
        TBackupWork work(data, false);
        EXPECT_EQ(work.run(), TBackupWork::RUN_COMPLETE);
        ASSERT_EQ(boxes.texts().size(), 1);
        EXPECT_TRUE(boxes.lastText().startsWith("Backup Path " + data + "Backup/ not found!"));
        EXPECT_EQ(read(data + "Backup/User.xml"), "User.xml content");
        EXPECT_EQ(settings().backupPath, data + "Backup/");
        EXPECT_EQ(settings().backupLastYear, 2024);
    }
    boxes.clear();
    // Only the header, a comment and the root start: the damaged file refuses the run before any
    // copy is made.
    write(data + "Backup.xml", "<?xml version=\"1.0\"?>\r\n<!-- x -->\r\n<CorvellumBackup>\r\n");
    TBackupWork work(data, false);
    EXPECT_EQ(work.run(), TBackupWork::RUN_REFUSED);
    EXPECT_EQ(boxes.lastText(), "Error: File is damaged or end of file not found: " + data + "Backup.xml");
}

TEST_F(BackupTest, MissingOrRefusedBackupFolder)
{
    fillData(false);
    const QString defaultFolder = data + "Backup/";
    // A plain file, so a folder beneath it cannot be created.
    const QString blocker = temp.path() + "/plainfile";
    write(blocker, "x");
    struct Case {
        const char* what;
        QString backupPath;
        std::vector<MessageAnswer> answers;
        TBackupWork::TRunOutcome outcome;
        QString lastBoxStart;      // empty: no error box
        QString backupFolderAfter; // where the copies went
    };
    const Case cases[] = {
        {"missing, created on request", target, {MessageAnswer::YES}, TBackupWork::RUN_COMPLETE, {}, target},
        {"missing, declined twice", target, {MessageAnswer::NO, MessageAnswer::NO}, TBackupWork::RUN_REFUSED,
            "Backup aborted by user!", {}},
        {"missing, default instead", target, {MessageAnswer::NO, MessageAnswer::YES}, TBackupWork::RUN_COMPLETE, {},
            defaultFolder},
        {"cannot be created", blocker + "/sub/", {MessageAnswer::YES}, TBackupWork::RUN_REFUSED,
            "Cannot create Backup Path: " + blocker + "/sub/\r\n", {}},
        {"the data folder itself", data, {MessageAnswer::YES}, TBackupWork::RUN_COMPLETE, {}, defaultFolder},
        {"the bare word Backup", "Backup/", {MessageAnswer::NO}, TBackupWork::RUN_REFUSED, "Backup aborted by user!",
            {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        QDir(target).removeRecursively();
        QDir(defaultFolder).removeRecursively();
        writeSettings(c.backupPath);
        for (MessageAnswer a : c.answers)
            boxes.answerNext(a);
        TBackupWork work(data, false);
        EXPECT_EQ(work.run(), c.outcome);
        // Only ERROR boxes are counted, since the questions above are shown through the same
        // boxes.
        const QStringList errors = [&] {
            QStringList list;
            for (const auto& r : boxes.shown())
                if (r.kind == platform::MessageKind::ERROR)
                    list << r.text;
            return list;
        }();
        if (c.lastBoxStart.isEmpty()) {
            EXPECT_TRUE(errors.isEmpty()) << errors.join(" | ").toStdString();
        } else {
            ASSERT_EQ(errors.size(), 1);
            EXPECT_TRUE(errors.front().startsWith(c.lastBoxStart)) << errors.front().toStdString();
        }
        if (!c.backupFolderAfter.isEmpty()) {
            EXPECT_EQ(read(c.backupFolderAfter + "User.xml"), "User.xml content");
            // After success, both the path and the last path name the folder actually used.
            EXPECT_EQ(settings().backupLastPath, c.backupFolderAfter);
            EXPECT_EQ(settings().backupPath, c.backupFolderAfter);
        }
    }
}

TEST_F(BackupTest, OldFormatBackupIsRemovedOnlyOnRequest)
{
    fillData(false);
    QDir().mkpath(target);
    writeSettings(target);
    // Files of the old format in the target folder trigger a question. A NO stops the run before
    // any copy.
    write(target + "01 Site.QD5", "old");
    write(target + "17 Site.QD5", "old");
    write(target + "Config.QD5", "old");

    boxes.answerNext(MessageAnswer::NO);
    {
        TBackupWork work(data, false);
        EXPECT_EQ(work.run(), TBackupWork::RUN_FAILED);
        EXPECT_EQ(boxes.lastText(), "Backup aborted by user!");
        EXPECT_TRUE(QFile::exists(target + "01 Site.QD5"));
        EXPECT_FALSE(QFile::exists(target + "User.xml"));
    }
    boxes.clear();
    // One failed removal makes the run fail even though the user agreed.
    platform::injectFileFault(platform::FileOp::Remove, "01 Site.QD5", 1);
    boxes.answerNext(MessageAnswer::YES);
    {
        TBackupWork work(data, false);
        EXPECT_EQ(work.run(), TBackupWork::RUN_FAILED);
        EXPECT_TRUE(boxes.lastText().startsWith("Could not remove all old Database files in " + target));
    }
    boxes.clear();
    boxes.answerNext(MessageAnswer::YES);
    TBackupWork work(data, false);
    EXPECT_EQ(work.run(), TBackupWork::RUN_COMPLETE);
    // A YES with nothing failing removes every .QD5 file and completes the backup.
    EXPECT_TRUE(QDir(target).entryList({"*.QD5"}).isEmpty());
    EXPECT_TRUE(QFile::exists(target + "User.xml"));
}

TEST_F(BackupTest, DialogRunsByItselfAndClosesByItsTimer)
{
    fillData(false);
    QDir().mkpath(target);
    writeSettings(target);
    bool successShown = false;
    QString sourceLabel;
    QTimer probe;
    // Polls every 50 ms from the dialog's own event loop to catch the success button while the
    // dialog is still open.
    probe.setInterval(50);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (BackupForm && BackupForm->btnBackupSuccessfull->isVisible()) {
            successShown = true;
            sourceLabel = BackupForm->lblSourceFile->text();
        }
    });
    probe.start();
    // Runs modally and returns once the dialog closes itself.
    backupDialog(data, "Arial", false, 0);
    EXPECT_TRUE(successShown);
    // The source line is cut to at most 40 characters and keeps the end of the path. User.xml is
    // the last file in name order.
    EXPECT_LE(sourceLabel.size(), 40);
    EXPECT_TRUE(sourceLabel.endsWith("User.xml")) << sourceLabel.toStdString();
    EXPECT_TRUE(BackupForm.isNull());
    EXPECT_EQ(settings().backupLastYear, 2024);

    // A missing settings file: the backup goes on into the default folder, which exists already.
    QFile::remove(data + "Backup.xml");
    // The default folder already exists, so no question is shown at all.
    QDir().mkpath(data + "Backup/");
    successShown = false;
    backupDialog(data, "Arial", false, 0);
    EXPECT_TRUE(successShown);
    EXPECT_TRUE(QFile::exists(data + "Backup/User.xml"));
    EXPECT_TRUE(boxes.texts().isEmpty());
}

// Paint events of the watched widgets, counted.
struct PaintCount : QObject {
    QMap<QObject*, int> paints;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints[watched];
        // Returning false lets each paint go through. The filter only counts.
        return false;
    }
};

// No events are handled while the copies run: the window must have been shown on the screen (exposed) and
// drawn before the first copy, and its lines and bar drawn anew for every file.
TEST_F(BackupTest, TheWindowIsDrawnBeforeItsCopiesAndAgainForEveryFile)
{
    const std::unique_ptr<TBackupForm> window = preparedWindow();
    TBackupForm& form = *window;
    PaintCount count;
    for (QObject* watched : {static_cast<QObject*>(&form), static_cast<QObject*>(form.lblSourceFile),
             static_cast<QObject*>(form.lblTargetFile), static_cast<QObject*>(form.pgbProgressBar)})
        watched->installEventFilter(&count);
    QStringList faults;
    QMap<QObject*, int> before;
    int files = 0;
    // Runs before each file's copy and checks several things: the window is on screen and drawn,
    // both lines name this file and were drawn since the file before, and the bar was drawn since
    // then and stands at the number of files done.
    form.work().copyStep = [&](const QString& source, const QString& copy) {
        const QString file = QFileInfo(source).fileName();
        if (!form.windowHandle()->isExposed())
            faults << file + ": the window is not on the screen";
        if (count.paints.value(&form) == 0)
            faults << file + ": the window was never drawn";
        if (!form.lblSourceFile->text().endsWith(file) || !form.lblTargetFile->text().endsWith(file))
            faults << file + ": the lines name another file";
        for (QObject* line : {static_cast<QObject*>(form.lblSourceFile), static_cast<QObject*>(form.lblTargetFile)})
            if (count.paints.value(line) <= before.value(line))
                faults << file + ": " + line->objectName() + " not drawn for it";
        if (files > 0 && count.paints.value(form.pgbProgressBar) <= before.value(form.pgbProgressBar))
            faults << file + ": the bar not drawn after the file before";
        if (form.pgbProgressBar->value() != files)
            faults << file + QStringLiteral(": the bar at %1").arg(form.pgbProgressBar->value());
        // A snapshot of the counts, so the next file can see whether anything was drawn since this
        // one.
        before = count.paints;
        ++files;
        return copyBytesToFile(source, copy);
    };
    form.exec();
    EXPECT_EQ(files, backupFileNames(data).size());
    // All faults are joined into one string, so a failure lists every file at once.
    EXPECT_EQ(faults.join("\n").toStdString(), "");
    EXPECT_TRUE(form.started());
    EXPECT_EQ(settings().backupLastYear, 2024);
}

// A window that is never drawn (other windows cover it whole) does not hold the copies back for ever.
TEST_F(BackupTest, TheCopiesStartAlsoWhenTheWindowIsNeverDrawn)
{
    const std::unique_ptr<TBackupForm> window = preparedWindow();
    TBackupForm& form = *window;
    EXPECT_EQ(form.tmrUndrawnStart->interval(), TBackupForm::kUndrawnStartMs);
    // Shortened so the test does not wait the full kUndrawnStartMs.
    form.tmrUndrawnStart->setInterval(50);
    // The window system's expose never reaches the window.
    struct Covered : QObject {
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // Returning true swallows every Expose sent to a native window, so the form is never
            // drawn.
            return event->type() == QEvent::Expose && qobject_cast<QWindow*>(watched);
        }
    } covered;
    qApp->installEventFilter(&covered);
    form.exec();
    // Removed at once, so later tests get expose events again.
    qApp->removeEventFilter(&covered);
    // The timer alone started the copies, and they ran through to a recorded backup.
    EXPECT_TRUE(form.started());
    EXPECT_EQ(settings().backupLastYear, 2024);
    EXPECT_EQ(read(target + "User.xml"), read(data + "User.xml"));
}

} // namespace
