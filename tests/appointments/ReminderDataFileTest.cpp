/*
 * Tests reading and writing the reminder data file. A first start writes two example appointments,
 * and an untouched file is loaded and saved back byte for byte. The file builder's lines are
 * checked along with the row parser's result code and entry count for damaged input. Values
 * outside their fields are brought into range, and each entry is carried through the record type
 * and back. Bytes are decoded as ANSI and split into lines, and only the lines after the rows tag
 * reach parseReminderDataRows.
 */
#include "common/AppointmentTestSupport.h"
#include "platform/AnsiText.h"
#include "platform/Clock.h"
#include "program/appointments/ReminderDataFile.h"
#include "shared/ReminderRecordTexts.h"

#include <gtest/gtest.h>

namespace {

// The lines that the loader hands over: everything after "<ReminderDataRows>".
QStringList rowsOf(const QByteArray& bytes)
{
    // If the tag is missing, indexOf gives -1, and mid(0) then hands over every line.
    QStringList lines = platform::splitLines(platform::fromAnsi(bytes));
    return lines.mid(lines.indexOf(QStringLiteral("<ReminderDataRows>")) + 1);
}

QByteArray withCount(QByteArray bytes, const QByteArray& count)
{
    // Only a count of exactly 3, as in the three-appointment round-trip fixture, is replaced; the
    // bytes are a copy taken by value.
    return bytes.replace("<ReminderDataRows>\r\n3\r\n", "<ReminderDataRows>\r\n" + count + "\r\n");
}

TEST(ReminderDataFile, FirstStartWritesTheTwoExampleAppointments)
{
    // The examples are dated from the clock, so it is fixed for the load and then reset.
    platform::setClock([] { return at(2024, 5, 14, 9, 0); });
    TListSetup s;
    // With no file present, the load writes the examples; the bytes must equal the fixture, and
    // the list is not marked changed because it was just saved.
    EXPECT_EQ(s.list.loadReminderData(true), TReminderLoadOutcome::EXAMPLES);
    platform::setClock({});
    EXPECT_EQ(readBytes(s.file()), readBytes(appointmentFixture("ReminderData-examples.xml")));
    EXPECT_FALSE(s.list.reminderDataChanged);
    ASSERT_EQ(s.list.entries().size(), 2u);
}

TEST(ReminderDataFile, ExampleOnTheTwentyNinthOfFebruaryFallsOnTheTwentyEighthNextYear)
{
    const auto examples = exampleReminderData(QDate(2024, 2, 29));
    // The first example falls a week later, at 23:00 (29 February to 7 March). The second falls a
    // year later, at 23:30, clamped to 28 February because 2025 has no 29th.
    EXPECT_EQ(reminderSortKey(examples[0]), std::make_tuple(2024, uint8_t(3), uint8_t(7), uint8_t(23), uint8_t(0)));
    EXPECT_EQ(reminderSortKey(examples[1]), std::make_tuple(2025, uint8_t(2), uint8_t(28), uint8_t(23), uint8_t(30)));
}

TEST(ReminderDataFile, AnUntouchedFileRoundTripsByteForByte)
{
    TListSetup s;
    const QByteArray original = readBytes(appointmentFixture("ReminderData-roundtrip.xml"));
    ASSERT_TRUE(writeBytes(s.file(), original));
    ASSERT_EQ(s.list.loadReminderData(false), TReminderLoadOutcome::LOADED);
    ASSERT_EQ(s.list.entries().size(), 3u);

    const TReminderEntry& first = s.list.entries()[0];
    // The non-ASCII characters of the subject come through the ANSI decoding.
    EXPECT_EQ(first.reminderSubject, QStringLiteral("Dentist – Dr. Müller (€ 20)"));
    EXPECT_EQ(first.reminderPriority, QStringLiteral("Low"));
    EXPECT_EQ(first.reminderAlarmType, ZOLTA);
    EXPECT_EQ(first.reminderAlarmRepeat, BOTH);
    EXPECT_EQ(first.reminderAlarmBeforeHours, 2);
    EXPECT_EQ(first.reminderRepetitionDetail, QStringLiteral("MO;WE;FR;"));
    EXPECT_EQ(s.list.entries()[1].reminderBirthYear, 1977);
    EXPECT_EQ(s.list.entries()[2].reminderFree2, QStringLiteral("y"));

    // Nothing changed: nothing is written.
    EXPECT_EQ(s.list.saveReminder(), TReminderSaveOutcome::UNCHANGED);
    // Written anyway, the bytes are the same.
    s.list.reminderDataChanged = true;
    // Forced to save, the writer reproduces the fixture byte for byte.
    EXPECT_EQ(s.list.saveReminder(), TReminderSaveOutcome::SAVED);
    EXPECT_EQ(readBytes(s.file()), original);
}

TEST(ReminderDataFile, WordsAndTextsAreWrittenSoTheFileKeepsItsShape)
{
    TReminderEntry e;
    // Each break character becomes one space, so "\r\n" turns into two spaces.
    e.reminderSubject = QStringLiteral("two\r\nlines\nand\rmore");
    e.reminderPriority = QStringLiteral("high"); // only "High" and "Low" have words of their own
    e.reminderAlarmType = TReminderAlarmType(9);
    e.reminderBirthYear = 65535;
    const QStringList lines = buildReminderDataLines({e});
    // 8 frame lines plus 23 lines for each record.
    ASSERT_EQ(lines.size(), 8 + 23);
    EXPECT_EQ(lines[6], QStringLiteral("<DataSet id= \"1\" >"));
    EXPECT_EQ(lines[12], QStringLiteral("two  lines and more"));
    // "high" differs in case from "High", so it is written as NORMAL; alarm type 9 is written as
    // OFF.
    EXPECT_EQ(lines[14], QStringLiteral("NORMAL"));
    EXPECT_EQ(lines[15], QStringLiteral("OFF"));
    // The largest 16-bit birth year is written as it is.
    EXPECT_EQ(lines[25], QStringLiteral("65535"));

    const QStringList empty = buildReminderDataLines({});
    // An empty list still writes the whole frame, with a count of 0.
    EXPECT_EQ(empty,
        (QStringList{QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"),
            QStringLiteral("<CorvellumReminderData>"), QStringLiteral("<ReminderDataRows>"), QStringLiteral("0"),
            QStringLiteral("</ReminderDataRows>"), QStringLiteral("<ReminderDataSets>"),
            QStringLiteral("</ReminderDataSets>"), QStringLiteral("</CorvellumReminderData>")}));
}

TEST(ReminderDataFile, DecodingDamagedRows)
{
    const QByteArray good = readBytes(appointmentFixture("ReminderData-roundtrip.xml"));
    QByteArray lastCut = good;
    // Cut just before the third data set, then closed, so three are announced but only two are
    // present.
    lastCut.truncate(good.indexOf("<DataSet id= \"3\" >"));
    lastCut += "</ReminderDataSets>\r\n</CorvellumReminderData>\r\n";
    QByteArray badYear = good;
    // replace changes every occurrence of the year 2024, and the expected count shows that parsing
    // stops at the first bad record, keeping the one before it.
    badYear.replace("\r\n2024\r\n", "\r\n20x4\r\n");
    QByteArray noEnd = good;
    noEnd.replace("</CorvellumReminderData>", "");

    const struct {
        const char* name;
        QByteArray bytes;
        TInternalLoadSaveState state;
        size_t decoded;
    } cases[] = {
        {"as written", good, RESULT_LOADSAVEOKAY, 3},
        {"huge count", withCount(good, "999999999"), RESULT_ERRORPARSE, 3},
        {"count beyond 32 bits", withCount(good, "99999999999"), RESULT_ERRORPARSE, 3},
        {"negative count", withCount(good, "-2"), RESULT_ERRORINDEX, 0},
        {"count no number", withCount(good, "three"), RESULT_ERRORINDEX, 0},
        {"three announced, two present", lastCut, RESULT_ERRORPARSE, 2},
        {"a year that is no number", badYear, RESULT_ERRORPARSE, 1},
        {"no root end line", noEnd, RESULT_ERRORINDEX, 0},
        {"count 0 with appointments", withCount(good, "0"), RESULT_LOADSAVEOKAY, 0},
        {"count 1 of 3", withCount(good, "1"), RESULT_LOADSAVEOKAY, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh list for each case, so no count carries over from the previous case.
        std::vector<TReminderEntry> list;
        EXPECT_EQ(parseReminderDataRows(rowsOf(c.bytes), list), c.state);
        EXPECT_EQ(list.size(), c.decoded);
    }

    // No data sets at all.
    const QStringList emptyRows
        = {QStringLiteral("0"), QStringLiteral("</ReminderDataRows>"), QStringLiteral("<ReminderDataSets>"),
            QStringLiteral("</ReminderDataSets>"), QStringLiteral("</CorvellumReminderData>")};
    std::vector<TReminderEntry> list;
    EXPECT_EQ(parseReminderDataRows(emptyRows, list), RESULT_LOADSAVEOKAY);
    QStringList announced = emptyRows;
    announced[0] = QStringLiteral("2");
    // Two announced with no data sets gives ERROREMPTY and leaves the list empty.
    EXPECT_EQ(parseReminderDataRows(announced, list), RESULT_ERROREMPTY);
    EXPECT_TRUE(list.empty());
}

TEST(ReminderDataFile, ValuesOutsideTheirFieldsAreBroughtIntoRange)
{
    QByteArray bytes = readBytes(appointmentFixture("ReminderData-roundtrip.xml"));
    // First appointment: month 12 -> 268 (low byte 12), hour 8 -> 25, minute 5 -> -7, lead hours 2 -> 258.
    bytes.replace("2023\r\n12\r\n31\r\n8\r\n5\r\n", "2023\r\n268\r\n31\r\n25\r\n-7\r\n");
    bytes.replace("ZOLTA\r\n0\r\n2\r\n0\r\n", "ZOLTA\r\n0\r\n258\r\n0\r\n");
    // Second: minute 0 -> 75, priority word in lower case, birth year beyond 16 bits.
    bytes.replace("0\r\n0\r\nAnniversary\r\n\r\nNORMAL", "0\r\n75\r\nAnniversary\r\n\r\nhigh");
    bytes.replace("\r\n1977\r\n", "\r\n67513\r\n");
    std::vector<TReminderEntry> list;
    ASSERT_EQ(parseReminderDataRows(rowsOf(bytes), list), RESULT_LOADSAVEOKAY);
    // The month and the lead hours keep their low byte (268 gives 12, 258 gives 2). The hour and
    // minute are clamped (25 to 23, -7 to 0, 75 to 59), a lower-case priority becomes "Normal",
    // and the birth year wraps modulo 65536.
    EXPECT_EQ(list[0].reminderMonth, 12);
    EXPECT_EQ(list[0].reminderHour, 23);
    EXPECT_EQ(list[0].reminderMinute, 0);
    EXPECT_EQ(list[0].reminderAlarmBeforeHours, 2);
    EXPECT_EQ(list[1].reminderMinute, 59);
    EXPECT_EQ(list[1].reminderPriority, QStringLiteral("Normal"));
    EXPECT_EQ(list[1].reminderBirthYear, 67513 - 65536);
}

TEST(ReminderDataFile, BoundaryRecordCarriesEveryField)
{
    std::vector<TReminderEntry> list;
    ASSERT_EQ(parseReminderDataRows(rowsOf(readBytes(appointmentFixture("ReminderData-roundtrip.xml"))), list),
        RESULT_LOADSAVEOKAY);
    for (const TReminderEntry& e : list) {
        // Each entry goes through the record and back unchanged; the record's texts are released
        // before the next one.
        TReminderDataRecord record = toReminderRecord(e);
        EXPECT_TRUE(fromReminderRecord(record).sameData(e));
        freeReminderTexts(record);
    }
}

} // namespace
