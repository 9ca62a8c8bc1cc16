// The real program after it was killed: the next start offers a complete copy that an interrupted save
// left, and takes over the category lock that the killed copy held.
#include "TypingSession.h"

#include "categories/CategoryContent.h"
#include "categories/CategoryFileWriter.h"
#include "pages/DesignTables.h"
#include "platform/FileSystem.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>
#include <gtest/gtest.h>

namespace {

using e2e::bytesOf;
using e2e::ScopedEnvironment;

constexpr int SHOWN_CATEGORY = 5; // empty after the first start
const QString kCategory = QStringLiteral("01-05-Category.cvw");

struct CrashRecoveryEndToEnd : e2e::FirstStartedSession {
    CrashRecoveryEndToEnd()
        : FirstStartedSession(SHOWN_CATEGORY)
    {
    }

    QString boxes() const { return copy->runtimeDir() + QStringLiteral("/boxes.txt"); }
    // A category of one page whose first field holds text, written to path.
    static void writeCategoryHolding(const QString& path, const QString& text)
    {
        TCategoryContent content;
        TCategoryPage& page = content.pages.emplace_back();
        page.designCode = TWO_FIELDS_HORIZONTAL;
        TCategoryField& field = page.fields.emplace_back();
        field.isEmpty = false;
        field.rtfLines = {QStringLiteral("{\\rtf1\\ansi %1\\par").arg(text), QStringLiteral("}")};
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(writeCategoryFile(content));
    }
    QString recordedBoxes() const { return QString::fromUtf8(bytesOf(boxes())); }
    // One start of the program with every question answered Yes, keys typed once it has started, and its
    // leaving once it has shown boxesAwaited boxes; the boxes it showed.
    void startAndLeaveAnsweringYes(QStringList& shown, const QStringList& keys = {}, int boxesAwaited = 0)
    {
        ScopedEnvironment record("CV_MESSAGE_RECORD", boxes());
        ScopedEnvironment answers("CV_MESSAGE_ANSWERS", QStringLiteral("Yes"));
        window = startAndWait(*copy, cv);
        ASSERT_FALSE(window.isEmpty());
        if (!keys.isEmpty()) {
            ASSERT_TRUE(type(window, keys));
        }
        ASSERT_TRUE(e2e::waitUntil([&] { return recordedBoxes().count(u'\n') >= boxesAwaited; }))
            << recordedBoxes().toStdString();
        ASSERT_EQ(copy->close(cv, window), 0);
        shown = recordedBoxes().split(u'\n', Qt::SkipEmptyParts);
    }
    // Whether a whole note of a lock taken by process pid lies in the copy's state folder.
    bool lockNoted(qint64 pid) const
    {
        const QDir notes(copy->stateDir() + QStringLiteral("/corvellum/locks"));
        for (const QString& name : notes.entryList(QDir::Files)) {
            const QByteArray note = bytesOf(notes.filePath(name));
            if (note.endsWith('\n') && note.split(' ').value(3) == QByteArray::number(pid))
                return true;
        }
        return false;
    }
};

TEST_F(CrashRecoveryEndToEnd, ACopyThatAnInterruptedSaveLeftIsOfferedAndPutInPlace)
{
    const QString leftover = folder + kCategory + QStringLiteral("_{12345678-1234-1234-1234-123456789ABC}.tmp");
    writeCategoryHolding(leftover, QStringLiteral("rescued words"));

    QStringList shown;
    ASSERT_NO_FATAL_FAILURE(startAndLeaveAnsweringYes(shown));
    ASSERT_EQ(shown.size(), 1) << recordedBoxes().toStdString();
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Yes\tA save of ") + kCategory)) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(u"rescued words")) << shown[0].toStdString();
    EXPECT_TRUE(bytesOf(folder + kCategory).contains("rescued words"));
    EXPECT_TRUE(leftovers(folder).isEmpty()) << leftovers(folder).join(u' ').toStdString();
}

// A copy that outlived a later save of its file (held back at the start after the crash, then the category
// was saved again): a hurried Yes must not put the older text over the later one. The start keeps the copy
// and names it instead of asking.
TEST_F(CrashRecoveryEndToEnd, ACopyOlderThanALaterSaveIsKeptAndNamedNotOffered)
{
    const QString leftover = folder + kCategory + QStringLiteral("_{12345678-1234-1234-1234-123456789ABC}.tmp");
    writeCategoryHolding(leftover, QStringLiteral("typed before the crash"));
    {
        QFile copyFile(leftover);
        ASSERT_TRUE(copyFile.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            copyFile.setFileTime(QDateTime::currentDateTime().addSecs(-600), QFileDevice::FileModificationTime));
    }
    writeCategoryHolding(folder + kCategory, QStringLiteral("saved after the next start"));

    // While the kept copy is there the category does not move, and the box says what frees the move: a later
    // start does not, since it keeps the copy again.
    QStringList shown;
    ASSERT_NO_FATAL_FAILURE(startAndLeaveAnsweringYes(shown, {QStringLiteral("ctrl+alt+Down")}, 2));
    ASSERT_EQ(shown.size(), 2) << recordedBoxes().toStdString();
    EXPECT_TRUE(shown[0].contains(u"and have been kept")) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].endsWith(QFileInfo(leftover).fileName())) << shown[0].toStdString();
    EXPECT_TRUE(shown[1].contains(QFileInfo(leftover).fileName())) << shown[1].toStdString();
    EXPECT_TRUE(shown[1].contains(u"if a start has kept the copy instead")) << shown[1].toStdString();
    EXPECT_TRUE(bytesOf(folder + kCategory).contains("saved after the next start"));
    EXPECT_TRUE(bytesOf(leftover).contains("typed before the crash"));
    EXPECT_FALSE(bytesOf(folder + QStringLiteral("01-06-Category.cvw")).contains("saved after the next start"));
}

// Whether the next start comes in the same login, a new one (the runtime folder emptied) or after a
// restart of the machine, the lock of the killed copy is taken over without the write-protection question.
TEST_F(CrashRecoveryEndToEnd, TheLockOfAKilledCopyIsTakenOverAtTheNextStart)
{
    struct Case {
        const char* what;
        const char* login; // the runtime folder of the next start; empty: the killed copy's own
        const char* bootId;
        QStringList keys;
    };
    const Case cases[] = {
        {"the same login", "", "", {"x", "y"}},
        {"a new login", "login-2", "", {"u", "v"}},
        {"after a restart", "login-3", "a-later-boot", {"p", "q"}},
    };
    for (const Case& k : cases) {
        window = startAndWait(*copy, cv);
        ASSERT_FALSE(window.isEmpty()) << k.what;
        ASSERT_TRUE(type(window, {"a", "b", "c"})) << k.what;
        ASSERT_TRUE(e2e::waitUntil([&] { return platform::isReadOnly(folder + kCategory); })) << k.what;
        // The lock is taken once its note is written too, right after the attribute.
        ASSERT_TRUE(e2e::waitUntil([&] { return lockNoted(cv->processId()); })) << k.what;
        cv->kill();
        cv->waitForFinished();

        const QString session = *k.login ? copy->newLogin(QLatin1String(k.login)) : QString();
        ASSERT_EQ(session.isEmpty(), !*k.login) << k.what;
        QFile::remove(boxes());
        ScopedEnvironment record("CV_MESSAGE_RECORD", boxes());
        ScopedEnvironment answers("CV_MESSAGE_ANSWERS", QStringLiteral("OK"));
        std::optional<ScopedEnvironment> boot;
        if (*k.bootId)
            boot.emplace("CV_BOOT_ID", QLatin1String(k.bootId));
        cv = copy->start({}, session);
        window = copy->waitForStartedWindow(cv, e2e::kMainWindowTitle);
        ASSERT_FALSE(window.isEmpty()) << k.what;
        ASSERT_TRUE(type(window, k.keys)) << k.what;
        ASSERT_EQ(copy->close(cv, window), 0) << k.what;

        const QString shown = recordedBoxes();
        EXPECT_TRUE(shown.startsWith(u"OK\tThis category was still locked by a copy of Corvellum on this computer"))
            << k.what << ": " << shown.toStdString();
        EXPECT_FALSE(shown.contains(u"write protected")) << k.what << ": " << shown.toStdString();
        EXPECT_TRUE(bytesOf(folder + kCategory).contains(k.keys.join(QString()).toLatin1())) << k.what;
        EXPECT_FALSE(platform::isReadOnly(folder + kCategory)) << k.what;
    }
}

// A copy that still runs keeps its lock against a start in another login.
TEST_F(CrashRecoveryEndToEnd, TheLockOfALiveCopyIsRefusedToAnotherLogin)
{
    window = startAndWait(*copy, cv);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(type(window, {"a", "b", "c"}));
    ASSERT_TRUE(e2e::waitUntil([&] { return platform::isReadOnly(folder + kCategory); }, e2e::kStartLimitMs));

    QProcess* other = nullptr;
    const QString otherWindow = startInAnotherLogin(QStringLiteral("login-2"), boxes(), other);
    ASSERT_FALSE(otherWindow.isEmpty()) << (other ? copy->whatRuns(other).toStdString() : "");
    ASSERT_TRUE(type(otherWindow, {"x", "y"}));
    ASSERT_TRUE(e2e::waitForFileText(boxes(), "write protected", e2e::kStartLimitMs));
    EXPECT_EQ(copy->close(other, otherWindow), 0);
    EXPECT_TRUE(platform::isReadOnly(folder + kCategory)); // still the first copy's
    EXPECT_EQ(copy->close(cv, window), 0);

    const QString shown = recordedBoxes();
    EXPECT_TRUE(shown.startsWith(u"OK\tThis Category is write protected.")) << shown.toStdString();
    EXPECT_FALSE(shown.contains(u"taken over")) << shown.toStdString();
    EXPECT_TRUE(bytesOf(folder + kCategory).contains("abc"));
    EXPECT_FALSE(bytesOf(folder + kCategory).contains("xy"));
    EXPECT_FALSE(platform::isReadOnly(folder + kCategory));
}

// A copy refused the category keeps typing in the same field: once the copy that held the lock was killed,
// its next key there takes the lock over and types, without a second write-protection question.
TEST_F(CrashRecoveryEndToEnd, TheNextKeyInTheRefusedFieldTakesOverTheLockOfAKilledCopy)
{
    window = startAndWait(*copy, cv);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(type(window, {"a", "b", "c"}));
    ASSERT_TRUE(e2e::waitUntil([&] { return platform::isReadOnly(folder + kCategory); }));
    ASSERT_TRUE(e2e::waitUntil([&] { return lockNoted(cv->processId()); }));

    QProcess* other = nullptr;
    const QString otherWindow = startInAnotherLogin(QStringLiteral("login-2"), boxes(), other);
    ASSERT_FALSE(otherWindow.isEmpty()) << (other ? copy->whatRuns(other).toStdString() : "");
    ASSERT_TRUE(type(otherWindow, {"x", "y"}));
    ASSERT_TRUE(e2e::waitForFileText(boxes(), "write protected"));
    cv->kill();
    cv->waitForFinished();

    ASSERT_TRUE(type(otherWindow, {"p", "q"}));
    ASSERT_TRUE(e2e::waitForFileText(boxes(), "taken over")) << recordedBoxes().toStdString();
    EXPECT_EQ(copy->close(other, otherWindow), 0);
    const QString shown = recordedBoxes();
    EXPECT_EQ(shown.count(u"write protected"), 1) << shown.toStdString();
    EXPECT_TRUE(bytesOf(folder + kCategory).contains("pq")) << bytesOf(folder + kCategory).constData();
    EXPECT_FALSE(bytesOf(folder + kCategory).contains("xy"));
    EXPECT_FALSE(platform::isReadOnly(folder + kCategory));
}

// Where the notes folder takes no note (full, or write protected), the copy says so once and keeps its lock
// without a note. Killed, it leaves a lock that no start can tell ended: the next start does not take it
// over, the user decides about it.
TEST_F(CrashRecoveryEndToEnd, ALockWhoseNoteCouldNotBeWrittenIsLeftToTheUserAfterAKill)
{
    const QString notes = copy->stateDir() + QStringLiteral("/corvellum/locks/*");
    {
        ScopedEnvironment record("CV_MESSAGE_RECORD", boxes());
        ScopedEnvironment faults("CV_FILE_FAULTS", QStringLiteral("Create:%1;Write:%1").arg(notes));
        window = startAndWait(*copy, cv);
        ASSERT_FALSE(window.isEmpty());
        ASSERT_TRUE(type(window, {"a", "b", "c"}));
        ASSERT_TRUE(e2e::waitForFileText(boxes(), "could not write to the folder", e2e::kStartLimitMs));
        ASSERT_TRUE(e2e::waitUntil([&] { return platform::isReadOnly(folder + kCategory); }, e2e::kStartLimitMs));
        ASSERT_TRUE(type(window, {"d", "e"}));
        ASSERT_TRUE(opensItsMainMenu(cv, window));
        cv->kill();
        cv->waitForFinished();
    }
    const QStringList said = recordedBoxes().split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(said.size(), 1) << recordedBoxes().toStdString();
    EXPECT_TRUE(said[0].startsWith(QStringLiteral("OK\tCorvellum could not write to the folder %1,")
                                       .arg(copy->stateDir() + QStringLiteral("/corvellum/locks"))))
        << said[0].toStdString();

    QFile::remove(boxes());
    ScopedEnvironment record("CV_MESSAGE_RECORD", boxes());
    ScopedEnvironment answers("CV_MESSAGE_ANSWERS", QStringLiteral("OK"));
    window = startAndWait(*copy, cv);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(type(window, {"x", "y"}));
    ASSERT_TRUE(e2e::waitForFileText(boxes(), "write protected", e2e::kStartLimitMs));
    EXPECT_EQ(copy->close(cv, window), 0);
    const QString shown = recordedBoxes();
    EXPECT_TRUE(shown.startsWith(u"OK\tThis Category is write protected.")) << shown.toStdString();
    EXPECT_FALSE(shown.contains(u"taken over")) << shown.toStdString();
    EXPECT_TRUE(platform::isReadOnly(folder + kCategory));
    EXPECT_FALSE(bytesOf(folder + kCategory).contains("xy"));
    ASSERT_TRUE(platform::setReadOnly(folder + kCategory, false));
}

} // namespace
