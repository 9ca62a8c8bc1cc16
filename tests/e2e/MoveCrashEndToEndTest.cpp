// The real program killed inside a category move (strace holds the chosen file call and kills the
// program before it runs), then started again: every category's name and colour stand beside its own
// notes, nothing of the move is left in the folder, and the next move meets no question.
#include "TypingSession.h"

#include "platform/FileSystem.h"
#include "shared/LoadSaveColumn.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

using e2e::bytesOf;
using e2e::ScopedEnvironment;

// The calls that change a name or a lock, counted from the key press on (the notes of the locks included).
const QString kFileCalls = QStringLiteral("rename,renameat,renameat2,unlink,unlinkat,chmod,fchmodat");

// One kill of a move at a file call, then the next start.
struct KillCase {
    const char* syscall;
    int nth;                   // counted for each call apart, from the move's command on
    const char* killedAt;      // a part of the killed call's line in the trace
    const char* told;          // what the next start says; empty: nothing
    bool moved;                // the two categories stand exchanged afterwards
    bool columnLocked = false; // the killed copy's column lock stays until the next move takes it over
};

struct MoveCrashEndToEnd : e2e::FirstStartedSession {
    MoveCrashEndToEnd()
        : FirstStartedSession(1) // "Tutorial", with notes, above "Examples", with notes
    {
    }
    void TearDown() override
    {
        if (strace) {
            strace->kill();
            strace->waitForFinished();
        }
        FirstStartedSession::TearDown();
    }

    QString boxes() const { return copy->runtimeDir() + QStringLiteral("/boxes.txt"); }
    QString traceLog() const { return copy->runtimeDir() + QStringLiteral("/calls.txt"); }
    QString categoryFile(int button) const
    {
        return folder + QStringLiteral("01-%1-Category.cvw").arg(button, 2, 10, QLatin1Char('0'));
    }
    // strace on the window's thread, which makes every file call of a move: the nth call of syscall kills it.
    bool killAtFileCall(const char* syscall, int nth)
    {
        strace = std::make_unique<QProcess>();
        strace->start(QStringLiteral("strace"),
            {QStringLiteral("-qq"), QStringLiteral("-o"), traceLog(), QStringLiteral("-e"),
                QStringLiteral("trace=") + kFileCalls, QStringLiteral("-e"),
                QStringLiteral("inject=%1:signal=KILL:when=%2").arg(QLatin1String(syscall)).arg(nth),
                QStringLiteral("-p"), QString::number(cv->processId())});
        if (!strace->waitForStarted())
            return false;
        // Attached once the kernel names a tracer for the process.
        return e2e::waitUntil([&] {
            const QByteArray status = bytesOf(QStringLiteral("/proc/%1/status").arg(cv->processId()));
            const qsizetype at = status.indexOf("TracerPid:");
            return at >= 0 && status.mid(at + 10, 12).trimmed().split('\n').value(0) != "0";
        });
    }
    QString recordedBoxes() const { return QString::fromUtf8(bytesOf(boxes())); }
    // The final note of a lock that process pid took.
    bool lockNoted(qint64 pid) const
    {
        const QDir notes(copy->stateDir() + QStringLiteral("/corvellum/locks"));
        for (const QString& name : notes.entryList(QDir::Files)) {
            const QList<QByteArray> fields = bytesOf(notes.filePath(name)).split(' ');
            if (fields.value(1) != "pending" && fields.value(3) == QByteArray::number(pid))
                return true;
        }
        return false;
    }
    QStringList moveFiles() const
    {
        return QDir(folder).entryList({QStringLiteral("*.tmp"), QStringLiteral("Rename_*"),
                                          QStringLiteral("CategoryMove_*")},
            QDir::Files);
    }

    // The right click on the shown category's button (1) and the menu's Move Do&wn.
    bool moveDownFromTheMenu()
    {
        const TLayoutMetrics& layout = placed.layout;
        const QPoint first = placed.windowOnScreen
            + QPoint(layout.selectedCategoryButtonLeft + layout.categoryButtonWidth / 2,
                layout.categoryButtonTop + layout.categoryButtonHeight / 2);
        return mouse({QStringLiteral("mousemove 0 0"), moveTo(first), QStringLiteral("click 3")})
            && !display->waitForPopup(cv->processId(), window).isEmpty() && xdotool({"key", "w"});
    }
    // Each case: a start (with faults, when given), a word typed into the shown category (typedFirst: so the
    // move finds its lock taken), the category at button 1 moved down and killed at the case's call, the
    // next start; then the names and notes on disk. Ends with a move that meets no question.
    void killEachMove(const std::vector<KillCase>& cases, bool fromTheMenu, const QString& faults = {},
        bool typedFirst = false)
    {
        ASSERT_TRUE(
            bytesOf(categoryFile(1)).contains("\"Welcome\"") && bytesOf(categoryFile(2)).contains("\"Shopping\""));
        bool tutorialAtTwo = false; // where the notes stand before each case
        for (const KillCase& k : cases) {
            SCOPED_TRACE(std::string(k.syscall) + " " + std::to_string(k.nth));
            QFile::remove(boxes());
            QFile::remove(traceLog());
            {
                ScopedEnvironment record("CV_MESSAGE_RECORD", boxes());
                std::optional<ScopedEnvironment> fault;
                if (!faults.isEmpty())
                    fault.emplace("CV_FILE_FAULTS", faults);
                startPlaced();
            }
            ASSERT_FALSE(window.isEmpty());
            if (typedFirst) {
                ASSERT_TRUE(type(window, {"x"}));
                ASSERT_TRUE(e2e::waitUntil(
                    [&] { return platform::isReadOnly(categoryFile(1)) && lockNoted(cv->processId()); }));
            }
            ASSERT_TRUE(killAtFileCall(k.syscall, k.nth));
            ASSERT_TRUE(fromTheMenu ? moveDownFromTheMenu() : type(window, {"ctrl+alt+Down"}));
            ASSERT_TRUE(cv->waitForFinished(e2e::kStartLimitMs)) << "not killed";
            strace->waitForFinished();
            const QStringList calls = QString::fromUtf8(bytesOf(traceLog())).split(u'\n', Qt::SkipEmptyParts);
            QString killed; // the last call in the trace; what follows it are strace's own lines
            for (const QString& line : calls) {
                if (!line.startsWith(u'+') && !line.startsWith(u'-'))
                    killed = line;
            }
            EXPECT_TRUE(killed.contains(QLatin1String(k.killedAt))) << calls.join(u'\n').toStdString();
            QFile::remove(boxes()); // the killed copy's own (it takes over the lock of the copy killed before)

            {
                ScopedEnvironment record("CV_MESSAGE_RECORD", boxes());
                window = startAndWait(*copy, cv);
            }
            ASSERT_FALSE(window.isEmpty());
            ASSERT_EQ(copy->close(cv, window), 0);

            if (k.moved)
                tutorialAtTwo = !tutorialAtTwo;
            const TColumn column = loadColumn(folder + QStringLiteral("Column1.xml"));
            const QString first = tutorialAtTwo ? QStringLiteral("Examples") : QStringLiteral("Tutorial");
            const QString second = tutorialAtTwo ? QStringLiteral("Tutorial") : QStringLiteral("Examples");
            EXPECT_EQ(column.columnCategories[0].categoryName, first);
            EXPECT_EQ(column.columnCategories[1].categoryName, second);
            EXPECT_EQ(column.columnCategories[0].categoryColor == CATEGORYRED, first == QStringLiteral("Tutorial"));
            // The moved category's save may write its notes anew: they are told by their pages' names.
            const QByteArray atTutorial = bytesOf(categoryFile(tutorialAtTwo ? 2 : 1));
            const QByteArray atExamples = bytesOf(categoryFile(tutorialAtTwo ? 1 : 2));
            EXPECT_TRUE(atTutorial.contains("\"Welcome\"") && !atTutorial.contains("\"Shopping\""));
            EXPECT_TRUE(atExamples.contains("\"Shopping\"") && !atExamples.contains("\"Welcome\""));
            EXPECT_TRUE(moveFiles().isEmpty()) << moveFiles().join(u' ').toStdString();
            EXPECT_EQ(platform::isReadOnly(folder + QStringLiteral("Column1.xml")), k.columnLocked);
            const QString shown = recordedBoxes();
            if (*k.told)
                EXPECT_TRUE(shown.contains(QLatin1String(k.told))) << shown.toStdString();
            else
                EXPECT_TRUE(shown.isEmpty()) << shown.toStdString();
            EXPECT_FALSE(shown.contains(u"write protected")) << shown.toStdString();
        }

        // The next move, nothing held: done without a question.
        QFile::remove(boxes());
        {
            ScopedEnvironment record("CV_MESSAGE_RECORD", boxes());
            startPlaced();
        }
        ASSERT_FALSE(window.isEmpty());
        ASSERT_TRUE(fromTheMenu ? moveDownFromTheMenu() : type(window, {"ctrl+alt+Down"}));
        ASSERT_TRUE(e2e::waitUntil([&] {
            return loadColumn(folder + QStringLiteral("Column1.xml")).columnCategories[0].categoryName
                == (tutorialAtTwo ? QStringLiteral("Tutorial") : QStringLiteral("Examples"));
        }));
        ASSERT_EQ(copy->close(cv, window), 0);
        EXPECT_TRUE(recordedBoxes().isEmpty()) << recordedBoxes().toStdString();
        EXPECT_TRUE(moveFiles().isEmpty()) << moveFiles().join(u' ').toStdString();
    }

    // The next start shows button `button` of column 1.
    void showAtTheNextStart(int button) const
    {
        TUser user = loadUser(folder + QStringLiteral("User.xml"), folder);
        user.userSelectedColumn = 1;
        user.userColumn1.columnLastSelectedCategory = uint8_t(button);
        ASSERT_EQ(saveUser(user, folder + QStringLiteral("User.xml"), true), RESULT_LOADSAVEOKAY);
    }
    // A key move of the shown category (button 1, "Tutorial") down, killed right after its files were
    // exchanged, before its column is written: the files stand crossed, the names not yet.
    void killRightAfterTheExchange()
    {
        startPlaced();
        ASSERT_FALSE(window.isEmpty());
        ASSERT_TRUE(killAtFileCall("rename", 6));
        ASSERT_TRUE(type(window, {"ctrl+alt+Down"}));
        ASSERT_TRUE(cv->waitForFinished(e2e::kStartLimitMs)) << "not killed";
        strace->waitForFinished();
        ASSERT_TRUE(bytesOf(categoryFile(2)).contains("\"Welcome\"")) << "the files were not exchanged";
        ASSERT_EQ(loadColumn(folder + QStringLiteral("Column1.xml")).columnCategories[0].categoryName,
            QStringLiteral("Tutorial"));
        ASSERT_EQ(QDir(folder).entryList({QStringLiteral("CategoryMove_*")}, QDir::Files).size(), 1);
    }
    // Started after killRightAfterTheExchange with the move's record unreadable once, every question answered
    // Yes: the move waits, and the window stays open.
    void startWithTheMoveWaiting()
    {
        killRightAfterTheExchange();
        if (HasFatalFailure())
            return;
        QFile::remove(boxes());
        {
            ScopedEnvironment record("CV_MESSAGE_RECORD", boxes());
            ScopedEnvironment answers("CV_MESSAGE_ANSWERS", QStringLiteral("Yes,Yes,Yes,Yes,Yes,Yes"));
            ScopedEnvironment fault("CV_FILE_FAULTS", QStringLiteral("Read:CategoryMove_*:1"));
            window = startAndWait(*copy, cv);
        }
        ASSERT_FALSE(window.isEmpty());
        EXPECT_TRUE(recordedBoxes().contains(u"could not be settled yet")) << recordedBoxes().toStdString();
    }
    // Started with the boxes recorded and every question answered Yes, as a hurried user does; ended again.
    QString startAnsweringYes(const QString& faults = {})
    {
        QFile::remove(boxes());
        {
            ScopedEnvironment record("CV_MESSAGE_RECORD", boxes());
            ScopedEnvironment answers("CV_MESSAGE_ANSWERS", QStringLiteral("Yes,Yes,Yes,Yes,Yes,Yes"));
            std::optional<ScopedEnvironment> fault;
            if (!faults.isEmpty())
                fault.emplace("CV_FILE_FAULTS", faults);
            window = startAndWait(*copy, cv);
        }
        EXPECT_FALSE(window.isEmpty());
        if (!window.isEmpty()) {
            EXPECT_EQ(copy->close(cv, window), 0);
        }
        return recordedBoxes();
    }
    // Every name of column 1's first two buttons beside its own notes.
    void expectNamesBesideTheirNotes(bool tutorialAtTwo) const
    {
        const TColumn column = loadColumn(folder + QStringLiteral("Column1.xml"));
        EXPECT_EQ(column.columnCategories[0].categoryName.toStdString(), tutorialAtTwo ? "Examples" : "Tutorial");
        EXPECT_EQ(column.columnCategories[1].categoryName.toStdString(), tutorialAtTwo ? "Tutorial" : "Examples");
        EXPECT_TRUE(bytesOf(categoryFile(tutorialAtTwo ? 2 : 1)).contains("\"Welcome\""));
        EXPECT_TRUE(bytesOf(categoryFile(tutorialAtTwo ? 1 : 2)).contains("\"Shopping\""));
    }

    std::unique_ptr<QProcess> strace;
};

TEST_F(MoveCrashEndToEnd, AKillAtEachFileCallOfAKeyMoveLeavesNamesBesideTheirNotes)
{
    if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
        GTEST_SKIP() << "strace is not installed (scripts/packages.txt)";
    killEachMove(
        {
            {"unlink", 1, "CorvellumTempFile_", "", false},              // the probe whether the folder takes files
            {"rename", 1, "corvellum/locks/", "", false},                // the column's lock noted as being taken
            {"chmod", 4, "Column1.xml\", 0444", "", false},              // the column's lock set
            {"rename", 2, "corvellum/locks/", "", false, true},          // the column locked, its note still pending
            {"chmod", 8, "01-01-Category.cvw\", 0444", "", false, true}, // the category's lock set
            {"rename", 4, "corvellum/locks/", "", false, true},          // both locked, the category's note pending
            {"rename", 5, "CategoryMove_", "", false},                   // the record put in place
            {"renameat2", 1, "RENAME_EXCHANGE", "undone", false},        // the files exchanged
            {"rename", 6, "corvellum/locks/", "completed", true},        // the column's note names its new file too
            {"rename", 7, "Column1.xml", "completed", true},             // the column file's new order, still locked
            {"rename", 8, "corvellum/locks/", "completed", true},        // its note names the new file alone
            {"rename", 9, "01-02-Category.cvw", "completed", true},      // the moved category saved
            {"chmod", 15, "Column1.xml\", 0644", "completed", true},     // the column's lock given back
            {"rename", 10, "Column1.xml", "completed", true},            // the column written unlocked
            {"unlink", 2, "CategoryMove_", "completed", true},           // the record removed
        },
        false);
}

// A word typed first: the move finds the category's lock taken and does not take it again, so a kill at any
// call of the move leaves no lock that the next start cannot take over.
TEST_F(MoveCrashEndToEnd, AKillInAMoveOfACategoryTypedIntoLeavesNoLockStuck)
{
    if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
        GTEST_SKIP() << "strace is not installed (scripts/packages.txt)";
    killEachMove(
        {
            {"rename", 2, "corvellum/locks/", "", false, true},          // the column locked, its note pending
            {"rename", 3, "CategoryMove_", "", false},                   // the record put in place
            {"chmod", 7, "01-01-Category.cvw\", 0644", "undone", false}, // the moved category's lock given up
            {"renameat2", 1, "RENAME_EXCHANGE", "undone", false},        // the files exchanged
        },
        false, {}, true);
}

// Where the file system cannot exchange two names in one step, three renames through a third name do it;
// a kill between them leaves a category file missing, which the next start puts back.
TEST_F(MoveCrashEndToEnd, AKillBetweenTheThreeRenamesOfAMenuMovePutsTheMissingFileBack)
{
    if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
        GTEST_SKIP() << "strace is not installed (scripts/packages.txt)";
    killEachMove(
        {
            {"renameat2", 1, "Rename_", "undone", false},              // the neighbour to the third name
            {"renameat2", 2, "01-01-Category.cvw", "put back", false}, // the moved one to its new place
            {"renameat2", 3, "Rename_", "completed", true},            // the neighbour to the old place
        },
        true, QStringLiteral("Exchange:*"));
}

// On a folder that cannot exchange two names in one step, a move whose column file cannot be written puts the
// files back at once: the notes typed before and after stay with their own category, and no save asks to
// replace what "another copy" saved.
TEST_F(MoveCrashEndToEnd, AMoveThatCannotWriteItsColumnPutsTheFilesBackAtOnce)
{
    {
        ScopedEnvironment record("CV_MESSAGE_RECORD", boxes());
        ScopedEnvironment faults("CV_FILE_FAULTS", QStringLiteral("Exchange:*;Rename:Column1.xml:1"));
        startPlaced();
    }
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(type(window, {"q", "q", "q"}));
    ASSERT_TRUE(e2e::waitUntil([&] { return platform::isReadOnly(categoryFile(1)); }));
    ASSERT_TRUE(type(window, {"ctrl+alt+Down"}));
    ASSERT_TRUE(e2e::waitForFileText(boxes(), "FATAL ERROR! Could not move Category!"));
    // Back beside their names while the program runs.
    EXPECT_TRUE(bytesOf(categoryFile(1)).contains("\"Welcome\""));
    EXPECT_TRUE(bytesOf(categoryFile(2)).contains("\"Shopping\""));
    EXPECT_TRUE(moveFiles().isEmpty()) << moveFiles().join(u' ').toStdString();

    ASSERT_TRUE(type(window, {"z", "z", "z", "ctrl+Down"})); // the next category: this one is saved
    ASSERT_TRUE(e2e::waitUntil([&] { return bytesOf(categoryFile(1)).contains("zzz"); }));
    ASSERT_EQ(copy->close(cv, window), 0);

    const QStringList shown = recordedBoxes().split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(shown.size(), 1) << recordedBoxes().toStdString();
    EXPECT_TRUE(shown[0].contains(u"FATAL ERROR! Could not move Category!") && shown[0].endsWith(u" 5"))
        << shown[0].toStdString();
    const QByteArray tutorial = bytesOf(categoryFile(1));
    EXPECT_TRUE(tutorial.contains("qqq") && tutorial.contains("zzz") && tutorial.contains("\"Welcome\""));
    EXPECT_TRUE(bytesOf(categoryFile(2)).contains("\"Shopping\""));
    const TColumn column = loadColumn(folder + QStringLiteral("Column1.xml"));
    EXPECT_EQ(column.columnCategories[0].categoryName, QStringLiteral("Tutorial"));
    EXPECT_EQ(column.columnCategories[1].categoryName, QStringLiteral("Examples"));
    EXPECT_TRUE(moveFiles().isEmpty()) << moveFiles().join(u' ').toStdString();
}

// In a folder that takes no new file (no write right, or full), the move says so once, changes nothing
// and leaves nothing locked; the menu's item runs the same move.
TEST_F(MoveCrashEndToEnd, AMoveInAReadOnlyFolderSaysSoOnce)
{
    {
        ScopedEnvironment record("CV_MESSAGE_RECORD", boxes());
        ScopedEnvironment faults("CV_FILE_FAULTS", QStringLiteral("Create:%1*;Rename:%1*;Remove:%1*").arg(folder));
        startPlaced();
    }
    ASSERT_FALSE(window.isEmpty());
    const TLayoutMetrics& layout = placed.layout;
    const QPoint first = placed.windowOnScreen
        + QPoint(layout.selectedCategoryButtonLeft + layout.categoryButtonWidth / 2,
            layout.categoryButtonTop + layout.categoryButtonHeight / 2);
    ASSERT_TRUE(mouse({QStringLiteral("mousemove 0 0"), moveTo(first), QStringLiteral("click 3")}));
    ASSERT_FALSE(display->waitForPopup(cv->processId(), window).isEmpty());
    ASSERT_TRUE(xdotool({"key", "w"})); // Move Do&wn
    ASSERT_TRUE(e2e::waitForFileText(boxes(), "cannot be moved"));
    ASSERT_TRUE(type(window, {"ctrl+alt+Down"}));
    ASSERT_TRUE(e2e::waitUntil([&] { return recordedBoxes().count(u"cannot be moved") == 2; }));
    ASSERT_TRUE(opensItsMainMenu(cv, window)); // every key handled
    const QStringList shown = recordedBoxes().split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(shown.size(), 2) << recordedBoxes().toStdString();
    for (const QString& box : shown)
        EXPECT_TRUE(box.startsWith(u"OK\tThe category cannot be moved: no file can be written in the folder"))
            << box.toStdString();
    EXPECT_EQ(loadColumn(folder + QStringLiteral("Column1.xml")).columnCategories[0].categoryName,
        QStringLiteral("Tutorial"));
    EXPECT_FALSE(platform::isReadOnly(folder + QStringLiteral("Column1.xml")));
    EXPECT_FALSE(platform::isReadOnly(categoryFile(1)));
    cv->kill();
    cv->waitForFinished();
}

// Across the column's edge a move saves its category first. Where that save fails (a full or failing disk),
// the move does not begin and the typed word stays in the window; answered Yes, the save is tried again and
// the move goes on. Either way every name stays beside its notes and no question offers to write one
// category over another.
TEST_F(MoveCrashEndToEnd, AMoveAcrossTheEdgeGoesOnlyAfterItsCategoryIsSaved)
{
    showAtTheNextStart(20);
    const QString neighbour = folder + QStringLiteral("02-01-Category.cvw");
    const QString north = loadColumn(folder + QStringLiteral("Column1.xml")).columnCategories[19].categoryName;
    const QString south = loadColumn(folder + QStringLiteral("Column2.xml")).columnCategories[0].categoryName;
    const QByteArray northNotes = bytesOf(categoryFile(20)), southNotes = bytesOf(neighbour);
    ASSERT_NE(northNotes, southNotes);
    struct Case {
        const char* answers; // to the question whether to try the save again
        const char* word;
        bool moved;
    };
    for (const Case& k : {Case{"No", "nnn", false}, Case{"Yes", "yyy", true}}) {
        SCOPED_TRACE(k.answers);
        QFile::remove(boxes());
        {
            ScopedEnvironment record("CV_MESSAGE_RECORD", boxes());
            ScopedEnvironment answers("CV_MESSAGE_ANSWERS", QLatin1String(k.answers));
            ScopedEnvironment faults("CV_FILE_FAULTS", QStringLiteral("Create:01-20-Category.cvw*:1"));
            startPlaced();
        }
        ASSERT_FALSE(window.isEmpty());
        ASSERT_TRUE(type(window,
            {QString(QLatin1Char(k.word[0])), QString(QLatin1Char(k.word[1])), QString(QLatin1Char(k.word[2]))}));
        ASSERT_TRUE(e2e::waitUntil([&] { return platform::isReadOnly(categoryFile(20)); }));
        ASSERT_TRUE(type(window, {"ctrl+alt+Down"}));
        if (k.moved) {
            ASSERT_TRUE(e2e::waitUntil([&] {
                return loadColumn(folder + QStringLiteral("Column2.xml")).columnCategories[0].categoryName == north;
            }));
        } else {
            ASSERT_TRUE(e2e::waitForFileText(boxes(), "could not be saved, so it has not been moved"));
            // Not moved: the save after the refused move keeps the word beside its own name.
            ASSERT_TRUE(e2e::waitForFileText(categoryFile(20), "nnn"));
            EXPECT_TRUE(bytesOf(categoryFile(20)).contains("\"Jumps\""));
            EXPECT_TRUE(bytesOf(neighbour) == southNotes);
        }
        ASSERT_EQ(copy->close(cv, window), 0);
        const QString shown = recordedBoxes();
        EXPECT_FALSE(shown.contains(u"Another copy")) << shown.toStdString();
        EXPECT_EQ(shown.count(u"Could not save the file"), 1) << shown.toStdString();
    }
    // Leaving saved the first word where the category stood; the second went with it to column 2.
    EXPECT_EQ(loadColumn(folder + QStringLiteral("Column1.xml")).columnCategories[19].categoryName, south);
    EXPECT_EQ(loadColumn(folder + QStringLiteral("Column2.xml")).columnCategories[0].categoryName, north);
    const QByteArray moved = bytesOf(neighbour);
    EXPECT_TRUE(moved.contains("nnn") && moved.contains("yyy")) << moved.constData();
    EXPECT_EQ(bytesOf(categoryFile(20)), southNotes);
    EXPECT_TRUE(moveFiles().isEmpty()) << moveFiles().join(u' ').toStdString();
}

// A start that cannot write the column (another login holds its lock) does not touch a move it cannot name:
// the files stay as they stand, the record waits and is named, and the killed copy's column copy is not
// offered. Once the column is free, the next start finishes the move.
TEST_F(MoveCrashEndToEnd, AStartThatCannotWriteTheColumnLeavesAnInterruptedMoveWaiting)
{
    if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
        GTEST_SKIP() << "strace is not installed (scripts/packages.txt)";
    killRightAfterTheExchange();
    if (HasFatalFailure())
        return;
    // Locked again since: a lock whose owner nobody on this login can tell.
    const QString column1 = folder + QStringLiteral("Column1.xml");
    ASSERT_TRUE(platform::setReadOnly(column1, false) && platform::setReadOnly(column1, true));

    QString shown = startAnsweringYes();
    EXPECT_TRUE(shown.contains(u"could not be settled yet")) << shown.toStdString();
    EXPECT_FALSE(shown.contains(u"was interrupted") && shown.contains(u"Column1.xml")) << shown.toStdString();
    EXPECT_TRUE(bytesOf(categoryFile(2)).contains("\"Welcome\"")); // the files as they stood
    EXPECT_EQ(loadColumn(column1).columnCategories[0].categoryName, QStringLiteral("Tutorial"));
    EXPECT_TRUE(platform::isReadOnly(column1));
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("CategoryMove_*")}, QDir::Files).size(), 1);

    ASSERT_TRUE(platform::setReadOnly(column1, false)); // the other login has given its lock back
    shown = startAnsweringYes();
    EXPECT_TRUE(shown.contains(u"completed")) << shown.toStdString();
    expectNamesBesideTheirNotes(true);
    EXPECT_TRUE(moveFiles().isEmpty()) << moveFiles().join(u' ').toStdString();
}

// A move record is put in place whole by one rename: a start that cannot read it once does not delete it. It
// says that a move could not be settled yet, and the next start finishes the move.
TEST_F(MoveCrashEndToEnd, AMoveRecordThatCannotBeReadOnceWaitsForTheNextStart)
{
    if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
        GTEST_SKIP() << "strace is not installed (scripts/packages.txt)";
    killRightAfterTheExchange();
    if (HasFatalFailure())
        return;
    QString shown = startAnsweringYes(QStringLiteral("Read:CategoryMove_*:1"));
    EXPECT_TRUE(shown.contains(u"could not be settled yet") && shown.contains(u"CategoryMove_")) << shown.toStdString();
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("CategoryMove_*")}, QDir::Files).size(), 1);
    EXPECT_TRUE(bytesOf(categoryFile(2)).contains("\"Welcome\""));

    shown = startAnsweringYes();
    EXPECT_TRUE(shown.contains(u"completed")) << shown.toStdString();
    expectNamesBesideTheirNotes(true);
    EXPECT_TRUE(moveFiles().isEmpty()) << moveFiles().join(u' ').toStdString();
}

// While a move waits (its record cannot be read once), its two categories can still be typed into, under the
// names they stand beside, and the shown one moved on. The saves give both files new identities; the move's
// take-over of the killed copy's column lock must still put each name beside its own notes, not give the
// record up as "changed since" and move the crossed names along with the files.
TEST_F(MoveCrashEndToEnd, BothCategoriesOfAWaitingMoveTypedIntoThenMovedKeepTheirNames)
{
    if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
        GTEST_SKIP() << "strace is not installed (scripts/packages.txt)";
    startWithTheMoveWaiting();
    if (HasFatalFailure())
        return;
    const QString column1 = folder + QStringLiteral("Column1.xml");
    // Button 1 ("Tutorial" beside the notes of "Examples"), then button 2; each switch saves the one left.
    ASSERT_TRUE(type(window, {"q", "q", "q", "ctrl+Down", "z", "z", "z", "ctrl+Up"}));
    ASSERT_TRUE(e2e::waitForFileText(categoryFile(1), "qqq"));
    ASSERT_TRUE(e2e::waitForFileText(categoryFile(2), "zzz"));
    const QString atOne = loadColumn(column1).columnCategories[0].categoryName;
    ASSERT_TRUE(type(window, {"ctrl+alt+Down"}));
    ASSERT_TRUE(e2e::waitUntil([&] {
        return loadColumn(column1).columnCategories[0].categoryName != atOne && !platform::isReadOnly(column1);
    }));
    ASSERT_EQ(copy->close(cv, window), 0);
    const QString shownThen = recordedBoxes();
    EXPECT_FALSE(shownThen.contains(u"could not be told")) << shownThen.toStdString();
    const bool tutorialAtTwo = bytesOf(categoryFile(2)).contains("\"Welcome\"");
    expectNamesBesideTheirNotes(tutorialAtTwo);

    startAnsweringYes();
    expectNamesBesideTheirNotes(tutorialAtTwo);
    EXPECT_TRUE(bytesOf(categoryFile(tutorialAtTwo ? 2 : 1)).contains("zzz"));
    EXPECT_TRUE(bytesOf(categoryFile(tutorialAtTwo ? 1 : 2)).contains("qqq"));
    EXPECT_TRUE(moveFiles().isEmpty()) << moveFiles().join(u' ').toStdString();
}

// The killed copy left its column's new order in a complete copy beside the column file. The record decides
// the names: once a take-over has settled it and a later move has changed the column, that copy is out of date
// and the next start must not offer to put it in place (Yes would put old names beside other notes).
TEST_F(MoveCrashEndToEnd, AColumnCopyOfAMoveSettledByATakeOverIsNotOfferedLater)
{
    if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
        GTEST_SKIP() << "strace is not installed (scripts/packages.txt)";
    startWithTheMoveWaiting();
    if (HasFatalFailure())
        return;
    ASSERT_FALSE(QDir(folder).entryList({QStringLiteral("Column1.xml_*.tmp")}, QDir::Files).isEmpty());
    const QString column1 = folder + QStringLiteral("Column1.xml");
    // The move takes the killed copy's column lock over, which settles the record first.
    ASSERT_TRUE(type(window, {"ctrl+alt+Down"}));
    ASSERT_TRUE(e2e::waitUntil([&] {
        return QDir(folder).entryList({QStringLiteral("CategoryMove_*")}, QDir::Files).isEmpty()
            && !platform::isReadOnly(column1);
    }));
    ASSERT_EQ(copy->close(cv, window), 0);
    EXPECT_TRUE(recordedBoxes().contains(u"completed")) << recordedBoxes().toStdString();
    const bool tutorialAtTwo = bytesOf(categoryFile(2)).contains("\"Welcome\"");
    expectNamesBesideTheirNotes(tutorialAtTwo);

    const QString shown = startAnsweringYes();
    EXPECT_FALSE(shown.contains(u"A save of Column1.xml was interrupted")) << shown.toStdString();
    expectNamesBesideTheirNotes(tutorialAtTwo);
    EXPECT_TRUE(moveFiles().isEmpty()) << moveFiles().join(u' ').toStdString();
}

} // namespace
