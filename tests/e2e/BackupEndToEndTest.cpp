// The backup by F9 and the recovery from the configuration dialog in the real program under a window
// manager: the first F9 with no backup folder yet, the windows drawn while they copy, and backups that
// stay with a copied or moved program folder.
#include "HeldRenames.h"
#include "TypingSession.h"

#include "library/DialogFrame.h"
#include "library/LoadSaveBackup.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <gtest/gtest.h>

namespace {

using e2e::bytesOf;
using e2e::kMainWindowTitle;
using e2e::ScopedEnvironment;

struct BackupEndToEnd : e2e::ManagedTypingSession {
    // The copy's first start, to its end.
    void firstStart(e2e::ProgramCopy& copy) const
    {
        ASSERT_TRUE(copy.valid());
        QProcess* cv = nullptr;
        const QString window = startAndWait(copy, cv);
        ASSERT_FALSE(window.isEmpty());
        ASSERT_EQ(copy.close(cv, window), 0);
    }
    // Presses F9 in the window and waits until the backup window has recorded a complete backup into
    // folder and closed.
    void backUp(e2e::ProgramCopy& copy, QProcess* cv, const QString& window, const QString& folder) const
    {
        const QString data = copy.folder() + u'/';
        ASSERT_TRUE(type(window, {"F9"}));
        EXPECT_TRUE(e2e::waitUntil([&] { return loadBackupInfoFile(data + "Backup.xml").backupLastPath == folder; }))
            << copy.whatRuns(cv).toStdString();
        EXPECT_TRUE(e2e::waitUntil([&] { return display->waitForWindow(cv->processId(), "Backup", 0).isEmpty(); }))
            << "the backup window stays";
    }
};

TEST_F(BackupEndToEnd, TheFirstF9AsksForTheFolderBeforeItsWindowShows)
{
    e2e::ProgramCopy copy(*display);
    firstStart(copy);
    ASSERT_FALSE(HasFatalFailure());
    QProcess* cv = nullptr;
    const QString window = startAndWait(copy, cv);
    ASSERT_FALSE(window.isEmpty());
    const QString folder = copy.folder() + u'/';
    ASSERT_FALSE(QFile::exists(folder + "Backup"));

    ASSERT_TRUE(type(window, {"F9"}));
    const QString question = display->waitForWindow(cv->processId(), QStringLiteral("Confirm"));
    ASSERT_FALSE(question.isEmpty()) << copy.whatRuns(cv).toStdString();
    ASSERT_TRUE(display->waitForMapped(question, true));
    // The backup window has nothing to show before the copies start: it must not stand empty behind.
    const QString early = display->waitForWindow(cv->processId(), QStringLiteral("Backup"), 0);
    EXPECT_TRUE(early.isEmpty() || !display->isMapped(early)) << "an empty backup window behind the question";

    ASSERT_TRUE(type(question, {"y"}));
    // Then the copies run and the complete backup is recorded.
    EXPECT_TRUE(e2e::waitUntil([&] { return loadBackupInfoFile(folder + "Backup.xml").backupLastYear != 1900; }));
    EXPECT_EQ(e2e::bytesOf(folder + "Backup/User.xml"), e2e::bytesOf(folder + "User.xml"));
    EXPECT_TRUE(e2e::waitUntil([&] { return display->waitForWindow(cv->processId(), "Backup", 0).isEmpty(); }))
        << "the backup window stays";
    EXPECT_EQ(copy.close(cv, window), 0);
}

// What a screenshot of the Backup or Recover window shows of its parts, in pixels of its client area.
struct CopyingWindowLook {
    bool background = false; // the window's own grey between its lines: it has been drawn
    int sourceText = 0;      // how wide the text of each file line is
    int targetText = 0;
    double barShare = 0; // the share of the progress bar filled
};

CopyingWindowLook lookAt(const QImage& shot)
{
    CopyingWindowLook look;
    if (shot.width() < kClientOrigin.x() + 356 || shot.height() < kClientOrigin.y() + 190)
        return look;
    const auto pixel = [&](int x, int y) { return shot.pixel(kClientOrigin.x() + x, kClientOrigin.y() + y); };
    // Nothing lies between the source line and the bar, nor below the target line.
    int grey = 0, all = 0;
    for (int y : {37, 42, 46, 108, 118, 128})
        for (int x = 12; x < 344; ++x, ++all)
            grey += pixel(x, y) == qRgb(240, 240, 240) ? 1 : 0;
    look.background = grey == all;
    const auto textWidth = [&](int top) {
        int first = 356, last = -1;
        for (int y = top; y < top + 19; ++y)
            for (int x = 10; x < 346; ++x)
                if (qGray(pixel(x, y)) < 128) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        return last < 0 ? 0 : last - first + 1;
    };
    look.sourceText = textWidth(14);
    look.targetText = textWidth(84);
    int coloured = 0;
    for (int x = 10; x < 346; ++x) {
        const QColor c = QColor::fromRgb(pixel(x, 49 + 12));
        coloured += std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 40 ? 1 : 0;
    }
    look.barShare = coloured / 336.0;
    return look;
}

// The window stands drawn while it copies: both file lines with their files and the bar filled by the
// files done. The program is held at a call of a later file, so the look is the one between two files.
void expectDrawnWhileCopying(const e2e::XDisplay& display, const QString& window, const QString& file, double share)
{
    CopyingWindowLook look;
    const bool seen = e2e::waitUntil([&] {
        if (!display.screenshot(window, file))
            return false;
        look = lookAt(QImage(file).convertToFormat(QImage::Format_RGB32));
        return look.background;
    });
    EXPECT_TRUE(seen) << "the window is not drawn: " << file.toStdString();
    // A file line shows about 40 characters.
    EXPECT_GT(look.sourceText, 120);
    EXPECT_GT(look.targetText, 120);
    EXPECT_NEAR(look.barShare, share, 0.06);
}

// F9 with a category of some hundred megabytes, and Recover from that backup: each window is drawn before
// its copies start and follows them file by file, although it handles no events meanwhile.
TEST_F(BackupEndToEnd, TheBackupAndRecoverWindowsAreDrawnWhileTheyCopy)
{
    e2e::ProgramCopy copy(*display);
    firstStart(copy);
    ASSERT_FALSE(HasFatalFailure());
    const QString data = QFileInfo(copy.folder()).canonicalFilePath() + u'/';
    // The backup folder is there already: F9 asks nothing.
    ASSERT_TRUE(QDir().mkpath(data + "Backup"));
    ASSERT_EQ(saveBackupInfoFile(defaultBackupInfo(data), data + "Backup.xml", true), 0);
    {
        // Never shown, only copied: its bytes need not make pages.
        QFile big(data + "01-02-Category.cvw");
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        QByteArray block(1 << 20, 'x');
        for (int n = 0; n < 200; ++n) {
            block[n] = 'y';
            ASSERT_EQ(big.write(block), block.size());
        }
    }
    QProcess* cv = nullptr;
    const QString window = startAndWait(copy, cv);
    ASSERT_FALSE(window.isEmpty());
    // Column1.xml comes after the 60 categories, Backup.xml and Calendar.xml: about 62 of the 69 files done.
    const double share = 62.0 / 69.0;
    {
        e2e::HeldRenames held(cv->processId(), QLatin1String(e2e::HeldRenames::kEveryRename),
            data + "Backup/Column1.xml");
        ASSERT_TRUE(held.attached()) << held.whyNot().toStdString();
        ASSERT_TRUE(type(window, {"F9"}));
        ASSERT_TRUE(held.waitUntilHeld(e2e::kStartLimitMs)) << copy.whatRuns(cv).toStdString();
        const QString backup = display->shownWindow(cv->processId(), QStringLiteral("Backup"));
        ASSERT_FALSE(backup.isEmpty()) << copy.whatRuns(cv).toStdString();
        expectDrawnWhileCopying(*display, backup, copy.runtimeDir() + "/backup.png", share);
    }
    EXPECT_TRUE(e2e::waitUntil([&] { return loadBackupInfoFile(data + "Backup.xml").backupLastYear != 1900; }));
    EXPECT_TRUE(e2e::waitUntil([&] { return display->waitForWindow(cv->processId(), "Backup", 0).isEmpty(); }))
        << "the backup window stays";
    ASSERT_EQ(QFileInfo(data + "Backup/01-02-Category.cvw").size(), 200 << 20);

    QFile::remove(copy.startedMark());
    {
        e2e::HeldRenames held(cv->processId(), QStringLiteral("openat"), data + "Backup/Column1.xml");
        ASSERT_TRUE(held.attached()) << held.whyNot().toStdString();
        const QString question = e2e::pressRecover(*display, cv->processId(), window).question;
        ASSERT_FALSE(question.isEmpty()) << "no question";
        ASSERT_TRUE(type(question, {"y"}));
        ASSERT_TRUE(held.waitUntilHeld(e2e::kStartLimitMs)) << copy.whatRuns(cv).toStdString();
        const QString recover = display->shownWindow(cv->processId(), QStringLiteral("Recover"));
        ASSERT_FALSE(recover.isEmpty()) << copy.whatRuns(cv).toStdString();
        expectDrawnWhileCopying(*display, recover, copy.runtimeDir() + "/recover.png", share);
    }
    // The recovery ends in a restart of the program.
    ASSERT_TRUE(cv->waitForFinished(e2e::kStartLimitMs)) << "the copy did not leave after the recovery";
    ASSERT_TRUE(copy.waitForStarted()) << "no new copy started";
    const QList<qint64> running = copy.runningProcesses();
    ASSERT_EQ(running.size(), 1);
    const QString restarted = display->waitForWindow(running.front(), kMainWindowTitle);
    EXPECT_FALSE(restarted.isEmpty());
    EXPECT_TRUE(display->requestClose(restarted));
    EXPECT_TRUE(e2e::waitUntil([&] { return copy.runningProcesses().isEmpty(); }));
}

// The files of a folder by name, with their bytes and times.
struct FileState {
    QByteArray bytes;
    qint64 modified;
    friend bool operator==(const FileState&, const FileState&) = default;
};

QMap<QString, FileState> filesOf(const QString& folder)
{
    QMap<QString, FileState> files;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files))
        files.insert(info.fileName(), {bytesOf(info.filePath()), info.lastModified().toMSecsSinceEpoch()});
    return files;
}

// Sets the backup folder that Backup.xml names (and, as an older copy's backup left it, the copy of
// Backup.xml in the backup) to the text given, as it stands in the file.
bool writeBackupFolderText(const QString& file, const QString& text)
{
    QByteArray bytes = bytesOf(file);
    const qsizetype from = bytes.indexOf("<BackupPath>");
    const qsizetype value = bytes.indexOf("= \"", from) + 3;
    const qsizetype end = bytes.indexOf("\" </BackupPath>", value);
    if (from < 0 || end < 0)
        return false;
    bytes.replace(value, end - value, text.toUtf8());
    QFile out(file);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size();
}

// A program folder backed up once by F9 (its default Backup folder made then), then copied or moved and
// started there: its F9 backs up into the folder's own Backup, asks nothing about the former place and
// leaves the original's backup untouched. A folder the user chose elsewhere stays chosen.
TEST_F(BackupEndToEnd, ACopiedOrMovedProgramFolderBacksUpIntoItsOwnBackupFolder)
{
    e2e::ProgramCopy original(*display);
    firstStart(original);
    ASSERT_FALSE(HasFatalFailure());
    const QString from = QFileInfo(original.folder()).canonicalFilePath() + u'/';
    QProcess* cv = nullptr;
    QString window;
    {
        const ScopedEnvironment record("CV_MESSAGE_RECORD", original.runtimeDir() + "/boxes.txt");
        const ScopedEnvironment answers("CV_MESSAGE_ANSWERS", "Yes"); // the default folder is created
        window = startAndWait(original, cv);
        ASSERT_FALSE(window.isEmpty());
        backUp(original, cv, window, from + "Backup/");
        ASSERT_EQ(original.close(cv, window), 0);
    }
    ASSERT_TRUE(bytesOf(from + "Backup.xml").contains("= \"./Backup/\" </BackupPath>"));
    const QString chosen = QFileInfo(original.runtimeDir()).canonicalFilePath() + "/Stick/Backup/";
    ASSERT_TRUE(QDir().mkpath(chosen));

    enum class Written { NOW, BY_AN_OLDER_COPY, CHOSEN_ELSEWHERE };
    struct Case {
        const char* what;
        Written written;
        bool moved;
    };
    // The original goes with the last case.
    const Case cases[] = {
        {"copied beside the original", Written::NOW, false},
        {"copied beside the original, its settings written by an older copy", Written::BY_AN_OLDER_COPY, false},
        {"copied, its backup folder chosen elsewhere", Written::CHOSEN_ELSEWHERE, false},
        {"moved, its settings written by an older copy", Written::BY_AN_OLDER_COPY, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Older copies wrote the whole path, also into the copy of Backup.xml that their backup holds.
        const QString text = c.written == Written::NOW ? QStringLiteral("./Backup/")
            : c.written == Written::CHOSEN_ELSEWHERE   ? chosen
                                                       : from + "Backup/";
        ASSERT_TRUE(writeBackupFolderText(from + "Backup.xml", text));
        // The backup in the own folder was made while that was the backup folder.
        ASSERT_TRUE(writeBackupFolderText(from + "Backup/Backup.xml",
            c.written == Written::BY_AN_OLDER_COPY ? text : QStringLiteral("./Backup/")));
        const QMap<QString, FileState> originalBackup = filesOf(from + "Backup");
        const QMap<QString, FileState> chosenBefore = filesOf(chosen);

        e2e::ProgramCopy copy(*display);
        ASSERT_TRUE(copy.valid());
        ASSERT_TRUE(QDir(copy.folder()).removeRecursively());
        ASSERT_EQ(QProcess::execute("cp", {"-a", original.folder(), copy.folder()}), 0);
        if (c.moved) {
            ASSERT_TRUE(QDir(from).removeRecursively());
        }
        const QString to = QFileInfo(copy.folder()).canonicalFilePath() + u'/';
        const QString target = c.written == Written::CHOSEN_ELSEWHERE ? chosen : to + "Backup/";

        const QString boxes = copy.runtimeDir() + "/boxes.txt";
        const ScopedEnvironment record("CV_MESSAGE_RECORD", boxes); // each question answered No
        window = startAndWait(copy, cv);
        ASSERT_FALSE(window.isEmpty());
        backUp(copy, cv, window, target);
        EXPECT_EQ(QString::fromUtf8(bytesOf(boxes)).toStdString(), "");
        const QMap<QString, FileState> backup = filesOf(target);
        const QStringList names = QDir(to).entryList({"*.cvw", "*.xml"}, QDir::Files);
        ASSERT_GE(names.size(), 29);
        for (const QString& name : names) {
            if (name != "Backup.xml") { // the copy there holds the state before this backup
                EXPECT_EQ(backup.value(name).bytes, bytesOf(to + name)) << name.toStdString();
            }
        }
        ASSERT_EQ(copy.close(cv, window), 0);

        const QString stored = c.written == Written::CHOSEN_ELSEWHERE ? chosen : QStringLiteral("./Backup/");
        EXPECT_TRUE(bytesOf(to + "Backup.xml").contains("= \"" + stored.toUtf8() + "\" </BackupPath>"))
            << bytesOf(to + "Backup.xml").constData();
        if (c.moved) {
            EXPECT_FALSE(QFileInfo::exists(from)) << "the former place made again";
        } else {
            EXPECT_TRUE(filesOf(from + "Backup") == originalBackup) << "the original's backup changed";
        }
        if (c.written != Written::CHOSEN_ELSEWHERE) {
            EXPECT_TRUE(filesOf(chosen) == chosenBefore);
        }
    }
}

} // namespace
