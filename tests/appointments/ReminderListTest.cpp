/*
 * Tests TReminderList on top of its data file. It covers sorted insertion, changes and deletes
 * found by entry id, giving way to a file another running copy wrote, and failed saves with their
 * question and retry. It also covers loads of missing, damaged, unreadable or impossible data.
 * ReminderListFile starts each test from the round-trip fixture, loaded under a fixed clock;
 * ReminderListLoad starts with no file and no fixed clock. TListSetup supplies the file, scripted
 * answers and recorded waits; injected file faults are cleared in TearDown so they cannot reach
 * the next test.
 */
#include "common/AppointmentTestSupport.h"
#include "common/FileTimes.h"
#include "common/ReminderEntries.h"
#include "platform/Clock.h"
#include "platform/FileFaults.h"
#include "program/appointments/ReminderWatcher.h"

#include <gtest/gtest.h>

namespace {

TReminderEntry appointment(int y, int mo, int d, int h, int mi, const char* subject)
{
    // The leading :: reaches the shared helper, which this overload's name would otherwise hide.
    return ::appointment(QDate(y, mo, d), h, mi, QString::fromUtf8(subject));
}

QStringList subjects(const TReminderList& list)
{
    QStringList out;
    for (const TReminderEntry& e : list.entries())
        out << e.reminderSubject;
    return out;
}

struct ReminderListFile : testing::Test {
    TListSetup s;
    void SetUp() override
    {
        platform::setClock([] { return at(2024, 5, 14, 9, 0); });
        ASSERT_TRUE(writeBytes(s.file(), readBytes(appointmentFixture("ReminderData-roundtrip.xml"))));
        ASSERT_EQ(s.list.loadReminderData(false), TReminderLoadOutcome::LOADED);
    }
    void TearDown() override
    {
        platform::clearFileFaults();
        platform::setClock({});
    }
    // Another running copy writes the file (with a file time of its own).
    void otherCopyWrites(const QByteArray& bytes)
    {
        ASSERT_TRUE(writeBytes(s.file(), bytes));
        // The new file time is what tells the list that the file is no longer the one it loaded.
        moveFileTimeOn(s.file());
    }
};

TEST_F(ReminderListFile, InsertionKeepsTheOrderAndGoesBeforeTheSameMoment)
{
    // The loaded order; the third appointment has an empty subject.
    EXPECT_EQ(subjects(s.list),
        (QStringList{QStringLiteral("Dentist – Dr. Müller (€ 20)"), QStringLiteral("Anniversary"), QString()}));
    // The same moment as "Anniversary" (29 February 2024, 00:00) goes before it, at index 1.
    EXPECT_EQ(s.list.addReminder(appointment(2024, 2, 29, 0, 0, "same moment")).index, 1);
    EXPECT_EQ(s.list.addReminder(appointment(2099, 1, 1, 0, 0, "last")).index, 4);
    EXPECT_EQ(s.list.addReminder(appointment(1999, 1, 1, 0, 0, "first")).index, 0);
    // By now the list holds first, Dentist, same moment, Anniversary, the 2030 appointment and
    // last; 00:01 on the 29th sorts after Anniversary, at index 4.
    EXPECT_EQ(s.list.addReminder(appointment(2024, 2, 29, 0, 1, "a minute later")).index, 4);
    // Each add saved the file at once, so nothing is left marked changed.
    EXPECT_FALSE(s.list.reminderDataChanged);

    // Every change was saved: a fresh load sees the same order.
    TListSetup other;
    ASSERT_TRUE(writeBytes(other.file(), readBytes(s.file())));
    other.list.loadReminderData(false);
    EXPECT_EQ(subjects(other.list), subjects(s.list));
}

TEST_F(ReminderListFile, ChangeAndDeleteFindTheirAppointmentAfterTheListWasResorted)
{
    // Ids, not indexes, identify an appointment across changes.
    const uint64_t anniversary = s.list.entries()[1].entryId;
    // Meanwhile (a dialog is open) an appointment moves in before it.
    s.list.addReminder(appointment(2000, 1, 1, 0, 0, "earlier"));
    // The earlier add pushed it from index 1 to 2.
    ASSERT_EQ(s.list.indexOfId(anniversary), 2);

    TReminderEntry changed = s.list.entries()[2];
    changed.reminderYear = 2031;
    const TReminderCommit commit = s.list.changeReminder(anniversary, changed);
    EXPECT_EQ(commit.saved, TReminderSaveOutcome::SAVED);
    // Moved to 2031, it now sorts after the 2030 appointment, at the end.
    EXPECT_EQ(commit.index, 3);
    EXPECT_EQ(s.list.entries()[3].entryId, anniversary);
    EXPECT_EQ(s.list.entries().size(), 4u);

    EXPECT_EQ(s.list.deleteReminder(anniversary).saved, TReminderSaveOutcome::SAVED);
    EXPECT_EQ(s.list.indexOfId(anniversary), -1);
    EXPECT_EQ(s.list.entries().size(), 3u);
    // Deleting it once more changes nothing.
    EXPECT_EQ(s.list.deleteReminder(anniversary).saved, TReminderSaveOutcome::UNCHANGED);
    EXPECT_EQ(s.list.entries().size(), 3u);
}

TEST_F(ReminderListFile, AChangeOfAnAppointmentThatIsGoneIsKeptAsANewOne)
{
    TReminderEntry edited = s.list.entries()[0];
    const uint64_t id = edited.entryId;
    s.list.deleteReminder(id);
    edited.reminderSubject = QStringLiteral("edited");
    // Changing an appointment that was deleted meanwhile adds it back, so the list returns to
    // three.
    const TReminderCommit commit = s.list.changeReminder(id, edited);
    EXPECT_EQ(s.list.entries().size(), 3u);
    EXPECT_EQ(s.list.entries()[size_t(commit.index)].reminderSubject, QStringLiteral("edited"));
}

TEST_F(ReminderListFile, AnotherCopysFileWinsOverAnUnsavedChange)
{
    QByteArray theirs = readBytes(s.file());
    theirs.replace("Anniversary", "Their anniversary");
    otherCopyWrites(theirs);

    // The check sees the other copy's file and reloads it.
    EXPECT_TRUE(s.list.testForReminderChange());
    EXPECT_EQ(s.list.entries()[1].reminderSubject, QStringLiteral("Their anniversary"));

    otherCopyWrites(readBytes(appointmentFixture("ReminderData-roundtrip.xml")));
    // With the file changed again, the add gives way: the list reloads, index -1 reports that
    // "mine" is not there, and the other copy's bytes stay on disk.
    const TReminderCommit commit = s.list.addReminder(appointment(2025, 1, 1, 0, 0, "mine"));
    EXPECT_EQ(commit.saved, TReminderSaveOutcome::RELOADED);
    EXPECT_EQ(commit.index, -1);
    EXPECT_EQ(s.list.entries().size(), 3u);
    EXPECT_EQ(readBytes(s.file()), readBytes(appointmentFixture("ReminderData-roundtrip.xml")));
}

TEST_F(ReminderListFile, AVanishedFileIsWrittenFromTheListNotFromTheExamples)
{
    ASSERT_TRUE(QFile::remove(s.file()));
    // A removed file reports no change and leaves the list as it is; the next save writes the
    // list's contents, which equal the fixture.
    EXPECT_FALSE(s.list.testForReminderChange());
    EXPECT_EQ(s.list.entries().size(), 3u);
    EXPECT_EQ(s.list.saveReminder(), TReminderSaveOutcome::SAVED);
    EXPECT_EQ(readBytes(s.file()), readBytes(appointmentFixture("ReminderData-roundtrip.xml")));
}

TEST_F(ReminderListFile, AFailedSaveAlreadyReportedStaysChangedAndAsksNothing)
{
    // A series already reported fails without a question and keeps the list marked changed.
    s.saveErrorReported.on = true; // also: no wait before the retry
    // Both writing and creating the file fail, so neither path can save.
    platform::injectFileFault(platform::FileOp::Write, QStringLiteral("ReminderData.xml"));
    platform::injectFileFault(platform::FileOp::Create, QStringLiteral("ReminderData.xml"));
    EXPECT_EQ(s.list.addReminder(appointment(2025, 1, 1, 0, 0, "new")).saved, TReminderSaveOutcome::FAILED);
    EXPECT_TRUE(s.list.reminderDataChanged);
    EXPECT_TRUE(s.questions.saveQuestions.empty());
    EXPECT_TRUE(s.saveErrorReported.on);

    platform::clearFileFaults();
    // Once the faults are gone, a save succeeds and ends the series.
    EXPECT_EQ(s.list.saveReminder(), TReminderSaveOutcome::SAVED);
    EXPECT_FALSE(s.list.reminderDataChanged);
    EXPECT_FALSE(s.saveErrorReported.on);
}

TEST_F(ReminderListFile, AFirstFailedSaveAsksAndTriesAgainOnYes)
{
    platform::injectFileFault(platform::FileOp::Write, QStringLiteral("ReminderData.xml"));
    platform::injectFileFault(platform::FileOp::Create, QStringLiteral("ReminderData.xml"));
    // The scripted yes clears the faults before the retry, so the retry saves.
    s.questions.answerSave = [] {
        platform::clearFileFaults(); // the user freed the file
        return true;
    };
    EXPECT_EQ(s.list.addReminder(appointment(2025, 1, 1, 0, 0, "new")).saved, TReminderSaveOutcome::SAVED);
    ASSERT_EQ(s.questions.saveQuestions.size(), 1u);
    EXPECT_TRUE(s.questions.saveQuestions[0].startsWith(QStringLiteral("Could not save the file ") + s.file()));
    EXPECT_TRUE(s.saveErrorReported.on); // a question was asked in this series
    EXPECT_FALSE(s.list.reminderDataChanged);
    // The first failure of a series waits before its retry, a second at most.
    EXPECT_EQ(s.recorded.waits, std::vector<int>{1000});
}

struct ReminderListLoad : testing::Test {
    TListSetup s;
    void TearDown() override { platform::clearFileFaults(); }
};

TEST_F(ReminderListLoad, AMissingFileIsNotWaitedFor)
{
    // A missing file writes the examples without waiting, both on a first start and on a later
    // load.
    EXPECT_EQ(s.list.loadReminderData(true), TReminderLoadOutcome::EXAMPLES);
    EXPECT_TRUE(s.recorded.waits.empty());
    ASSERT_TRUE(QFile::remove(s.file()));
    EXPECT_EQ(s.list.loadReminderData(false), TReminderLoadOutcome::EXAMPLES);
    EXPECT_TRUE(s.recorded.waits.empty());
    EXPECT_TRUE(QFile::exists(s.file()));
}

TEST_F(ReminderListLoad, ADamagedFileAsksForRepairAndKeepsWhatWasDecodedWhenRefused)
{
    QByteArray bytes = readBytes(appointmentFixture("ReminderData-roundtrip.xml"));
    bytes.replace("<ReminderDataRows>\r\n3\r\n", "<ReminderDataRows>\r\n999999999\r\n");
    ASSERT_TRUE(writeBytes(s.file(), bytes));
    // The repair question is answered no by default: the three decoded entries are kept and the
    // file is left untouched.
    EXPECT_EQ(s.list.loadReminderData(true), TReminderLoadOutcome::DAMAGED_KEPT);
    EXPECT_EQ(s.questions.repairStates, std::vector<TInternalLoadSaveState>{RESULT_ERRORPARSE});
    EXPECT_EQ(s.list.entries().size(), 3u);
    EXPECT_EQ(readBytes(s.file()), bytes);
}

TEST_F(ReminderListLoad, ARepairedFileStartsAgainFromTheExamples)
{
    ASSERT_TRUE(writeBytes(s.file(),
        "<?xml?>\r\n<CorvellumReminderData>\r\n<ReminderDataRows>\r\n-1\r\n"
        "</ReminderDataRows>\r\n</CorvellumReminderData>\r\n"));
    s.questions.answerRepair
        = [](const QString& file) { return QFile::rename(file, file + QStringLiteral(".damaged")); };
    EXPECT_EQ(s.list.loadReminderData(true), TReminderLoadOutcome::EXAMPLES);
    EXPECT_EQ(s.questions.repairStates, std::vector<TInternalLoadSaveState>{RESULT_ERRORINDEX});
    EXPECT_EQ(s.list.entries().size(), 2u);
    // Two examples: 8 frame lines + 2 × 23 = 54 line breaks.
    EXPECT_EQ(readBytes(s.file()).count('\n'), 54);
    EXPECT_TRUE(QFile::exists(s.file() + QStringLiteral(".damaged")));
}

TEST_F(ReminderListLoad, AnUnreadableFileAsksForTheEmergencyExit)
{
    ASSERT_TRUE(writeBytes(s.file(), readBytes(appointmentFixture("ReminderData-roundtrip.xml"))));
    platform::injectFileFault(platform::FileOp::Read, QStringLiteral("ReminderData.xml"));
    // A read fault leads to the locked question instead of the repair question.
    EXPECT_EQ(s.list.loadReminderData(true), TReminderLoadOutcome::LOCKED);
    EXPECT_EQ(s.questions.lockedCalls, 1);
    EXPECT_TRUE(s.questions.repairStates.empty());
}

TEST_F(ReminderListLoad, AnImpossibleDateIsRepairedInTheListAndSavedWithTheNextSave)
{
    QByteArray bytes = readBytes(appointmentFixture("ReminderData-roundtrip.xml"));
    // 31 June and month 13 still load without a parse error.
    bytes.replace("2030\r\n7\r\n1\r\n", "2030\r\n6\r\n31\r\n");
    bytes.replace("2024\r\n2\r\n29\r\n", "2024\r\n13\r\n29\r\n");
    ASSERT_TRUE(writeBytes(s.file(), bytes));
    ASSERT_EQ(s.list.loadReminderData(true), TReminderLoadOutcome::LOADED);

    TReminderWatcher watcher;
    // Repairs happen in the watcher's scan: month 13 becomes 1 January 1900 at 00:00, 31 June
    // becomes 30 June at 23:59, and the list is marked changed.
    watcher.scan(s.list, at(2024, 5, 14, 9, 0));
    EXPECT_TRUE(s.list.reminderDataChanged);
    EXPECT_EQ(reminderSortKey(s.list.entries()[1]),
        std::make_tuple(1900, uint8_t(1), uint8_t(1), uint8_t(0), uint8_t(0)));
    EXPECT_EQ(reminderSortKey(s.list.entries()[2]),
        std::make_tuple(2030, uint8_t(6), uint8_t(30), uint8_t(23), uint8_t(59)));
    EXPECT_EQ(s.list.saveReminder(), TReminderSaveOutcome::SAVED);
    // The repaired date reaches the file with the next save.
    EXPECT_TRUE(readBytes(s.file()).contains("2030\r\n6\r\n30\r\n"));
}

} // namespace
