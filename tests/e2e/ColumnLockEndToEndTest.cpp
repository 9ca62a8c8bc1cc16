// The column file's lock between copies of the real program. A copy killed in the middle of a category
// move leaves its column file read-only; the next start on this computer takes that lock over without a
// question, in the same login, a new one or after a restart. A copy that still runs keeps its lock
// against a start in another login.
#include "HeldRenames.h"
#include "TwoCopies.h"
#include "TypingSession.h"

#include "categories/LockOwner.h"
#include "platform/FileSystem.h"
#include "shared/LoadSaveColumn.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <optional>

namespace {

using e2e::bytesOf;
using e2e::ScopedEnvironment;

const QString kMovedDown = QStringLiteral("C2 bravo, C1 alpha");
const QString kAsWritten = QStringLiteral("C1 alpha, C2 bravo");
// The exchange of the two category files; the notes of the locks and the move's record are put in place with
// plain renames before it.
const QString kExchange = QStringLiteral("renameat2");

struct ColumnLockEndToEnd : e2e::FirstStartedSession {
    void SetUp() override
    {
        FirstStartedSession::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!e2e::toolInstalled(QStringLiteral("strace")))
            GTEST_SKIP() << "strace is not installed; it holds the program in the middle of a move";
        QString whyNot;
        ASSERT_TRUE(e2e::writeTwoCategories(folder, &whyNot)) << whyNot.toStdString();
    }

    QString column() const { return folder + QStringLiteral("Column1.xml"); }
    QString boxes() const { return copy->runtimeDir() + QStringLiteral("/boxes.txt"); }
    // Buttons 1 and 2 as the files show them, each name with the word of its notes: "C1 alpha, C2 bravo".
    QString buttons() const
    {
        const TColumn names = loadColumn(column());
        QStringList shown;
        for (const int button : {1, 2}) {
            const QByteArray notes = bytesOf(folder + QStringLiteral("01-0%1-Category.cvw").arg(button));
            const char* word = notes.contains("alpha") ? "alpha" : notes.contains("bravo") ? "bravo" : "-";
            shown << names.columnCategories[size_t(button - 1)].categoryName + u' ' + QLatin1String(word);
        }
        return shown.join(QStringLiteral(", "));
    }
    // The read-only files and the temporary ones in the data folder.
    QStringList leftBehind() const
    {
        QStringList found = leftovers(folder);
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            if (platform::isReadOnly(folder + name))
                found << name + QStringLiteral(" (read-only)");
        return found;
    }
    // Ctrl+Alt+Down or Up, and the program has handled it once its main menu opens.
    bool move(QProcess* process, const QString& at, bool down) const
    {
        return type(at, {down ? QStringLiteral("ctrl+alt+Down") : QStringLiteral("ctrl+alt+Up")})
            && opensItsMainMenu(process, at);
    }
};

TEST_F(ColumnLockEndToEnd, TheColumnLockOfACopyKilledInAMoveIsTakenOverAtTheNextStart)
{
    struct Case {
        const char* what;
        const char* login; // the runtime folder of the next start; empty: the killed copy's own
        const char* bootId;
    };
    const Case cases[] = {
        {"the same login", "", ""},
        {"a new login", "login-2", ""},
        {"after a restart", "login-3", "a-later-boot"},
    };
    bool down = true; // C1 goes down to button 2, back up, and down again
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const QString before = buttons();
        const QString key = down ? QStringLiteral("ctrl+alt+Down") : QStringLiteral("ctrl+alt+Up");
        window = startAndWait(*copy, cv);
        ASSERT_FALSE(window.isEmpty());
        {
            e2e::HeldRenames held(cv->processId(), kExchange);
            ASSERT_TRUE(held.attached()) << held.whyNot().toStdString();
            ASSERT_TRUE(type(window, {key}));
            // The move has taken the column's lock, noted itself, and stands at the exchange of the files.
            ASSERT_TRUE(held.waitUntilHeld(e2e::kStartLimitMs));
            ASSERT_TRUE(platform::isReadOnly(column())) << held.heldCall().toStdString();
            cv->kill();
            held.release(); // the end of a traced program reaches this test only once strace lets go
            ASSERT_TRUE(cv->waitForFinished(e2e::kStartLimitMs));
        }
        ASSERT_EQ(buttons().toStdString(), before.toStdString());
        ASSERT_TRUE(platform::isReadOnly(column()));

        const QString session = *k.login ? copy->newLogin(QLatin1String(k.login)) : QString();
        ASSERT_EQ(session.isEmpty(), !*k.login);
        QFile::remove(boxes());
        ScopedEnvironment record("CV_MESSAGE_RECORD", boxes());
        std::optional<ScopedEnvironment> boot;
        if (*k.bootId)
            boot.emplace("CV_BOOT_ID", QLatin1String(k.bootId));
        cv = copy->start({}, session);
        window = copy->waitForStartedWindow(cv, e2e::kMainWindowTitle);
        ASSERT_FALSE(window.isEmpty());
        ASSERT_TRUE(move(cv, window, down));
        ASSERT_EQ(copy->close(cv, window), 0);

        // The start settles the move the killed copy left (its files had not changed yet) and gives back the
        // column's lock that its note names; it tells that once, and nothing asks.
        const QString shown = QString::fromUtf8(bytesOf(boxes()));
        EXPECT_TRUE(shown.startsWith(u"OK\tA move of a category was interrupted earlier")) << shown.toStdString();
        EXPECT_TRUE(shown.contains(u"It has been undone")) << shown.toStdString();
        EXPECT_EQ(shown.count(u'\n'), 1) << shown.toStdString();
        EXPECT_EQ(buttons().toStdString(), (down ? kMovedDown : kAsWritten).toStdString());
        EXPECT_EQ(leftBehind().join(u' ').toStdString(), "");
        down = !down;
    }
}

TEST_F(ColumnLockEndToEnd, TheColumnLockOfALiveCopyIsRefusedToAnotherLogin)
{
    window = startAndWait(*copy, cv);
    ASSERT_FALSE(window.isEmpty());
    e2e::HeldRenames held(cv->processId(), kExchange);
    ASSERT_TRUE(held.attached()) << held.whyNot().toStdString();
    ASSERT_TRUE(type(window, {"ctrl+alt+Down"}));
    ASSERT_TRUE(held.waitUntilHeld(e2e::kStartLimitMs));
    ASSERT_TRUE(platform::isReadOnly(column()));

    QProcess* other = nullptr;
    const QString otherWindow = startInAnotherLogin(QStringLiteral("login-2"), boxes(), other);
    ASSERT_FALSE(otherWindow.isEmpty());
    ASSERT_TRUE(move(other, otherWindow, true));
    EXPECT_TRUE(platform::isReadOnly(column())); // still the first copy's
    EXPECT_EQ(buttons().toStdString(), kAsWritten.toStdString());

    // Let go, the first copy's move runs to its end.
    held.release();
    EXPECT_TRUE(
        e2e::waitUntil([&] { return buttons() == kMovedDown && !platform::isReadOnly(column()); }, e2e::kStartLimitMs))
        << buttons().toStdString();
    EXPECT_EQ(copy->close(other, otherWindow), 0);
    EXPECT_EQ(copy->close(cv, window), 0);

    const QStringList shown = QString::fromUtf8(bytesOf(boxes())).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(shown.size(), 1) << shown.join(u'\n').toStdString();
    EXPECT_TRUE(shown[0].startsWith(u"OK\tThis Column is write protected.")) << shown[0].toStdString();
    EXPECT_EQ(buttons().toStdString(), kMovedDown.toStdString());
    EXPECT_EQ(leftBehind().join(u' ').toStdString(), "");
}

// A column change whose save failed is written again when the copy leaves; by then another copy holds the
// column's lock (here this test, noted as a copy that runs in the same login). Leaving neither clears that
// lock nor writes the old names over the column; it tells the failed save as any, and ends.
TEST_F(ColumnLockEndToEnd, LeavingAfterAFailedColumnSaveLeavesAnotherCopysLockAndColumn)
{
    QFile::remove(boxes());
    ScopedEnvironment record("CV_MESSAGE_RECORD", boxes());
    ScopedEnvironment answers("CV_MESSAGE_ANSWERS", QStringLiteral("No"));
    ScopedEnvironment faults("CV_FILE_FAULTS", QStringLiteral("Rename:Column1.xml:1"));
    window = startAndWait(*copy, cv);
    ASSERT_FALSE(window.isEmpty());
    const QString before = buttons();
    // After a category was chosen by the keys, F2 renames it; the save of its column fails, and No declines
    // another try.
    ASSERT_TRUE(type(window, {"ctrl+Down", "ctrl+Up", "F2", "N", "e", "w", "Return"}));
    ASSERT_TRUE(opensItsMainMenu(cv, window));
    ASSERT_TRUE(bytesOf(boxes()).startsWith("No\tCould not save the file " + column().toUtf8()))
        << bytesOf(boxes()).constData() << " / " << buttons().toStdString() << " / " << bytesOf(column()).constData();
    ASSERT_FALSE(platform::isReadOnly(column()));
    ASSERT_EQ(buttons().toStdString(), before.toStdString());

    const QString notes = copy->stateDir() + QStringLiteral("/corvellum/locks");
    ASSERT_TRUE(platform::setReadOnly(column(), true));
    ASSERT_TRUE(noteLockTaken(notes, column(), TLockOwner::thisCopy()));
    const QByteArray theirs = bytesOf(column());
    ASSERT_EQ(copy->close(cv, window), 0);

    EXPECT_TRUE(platform::isReadOnly(column()));
    EXPECT_EQ(lockNoteOwner(notes, column()), TLockOwner::thisCopy());
    EXPECT_EQ(bytesOf(column()), theirs);
    // Leaving may tell the failure again (a save in between ended the series); nothing else is asked.
    for (const QString& line : QString::fromUtf8(bytesOf(boxes())).split(u'\n', Qt::SkipEmptyParts))
        EXPECT_TRUE(line.startsWith(QStringLiteral("No\tCould not save the file ") + column())) << line.toStdString();
    ASSERT_TRUE(platform::setReadOnly(column(), false));
    EXPECT_EQ(buttons().toStdString(), before.toStdString());
}

} // namespace
