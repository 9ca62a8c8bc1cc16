/*
 * Writes the appointment list as ReminderData.xml lines and decodes them back. Each appointment
 * takes 23 lines: an opening DataSet line, 21 value lines in a fixed order, and a closing line.
 * Numbers are written in decimal and enums as words from the word tables. Raised states go in a
 * separate block after the sets, one word per appointment, so parseReminderDataRows pairs state i
 * with appointment i. Decoding steps through the sets by the distance from the sets' start line to
 * the first closing line, and stops at the first appointment it cannot read.
 */
#include "appointments/ReminderDataFile.h"

#include "shared/LoadSaveReminder.h"
#include "shared/MakerAddresses.h"
#include "shared/SettingsLines.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {

const QString kDeclaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");

// Any other value is written, and any other word read, as the first entry's.
constexpr std::pair<TReminderAlarmType, const char*> kAlarmTypeWords[]
    = {{OFF, "OFF"}, {POPUP, "POPUP"}, {ZOLTA, "ZOLTA"}, {MYOWN, "MYOWN"}};
constexpr std::pair<TReminderAlarmRepeat, const char*> kAlarmRepeatWords[]
    = {{ATDATE, "ATDATE"}, {BEFORE, "BEFORE"}, {BOTH, "BOTH"}};
constexpr std::pair<TReminderRepetitionTerm, const char*> kRepetitionWords[]
    = {{NONE, "NONE"}, {DAILY, "DAILY"}, {WEEKLY, "WEEKLY"}, {MONTHLY, "MONTHLY"}, {YEARLY, "YEARLY"}};
constexpr std::pair<TReminderState, const char*> kAlarmStateWords[]
    = {{NOTALARMED, "NOTALARMED"}, {WARNED, "WARNED"}, {ALARMED, "ALARMED"}};

// What the watcher raised, one word per appointment in list order, in a block after the appointments: a
// reader that knows only the appointments' own lines passes over it, and a file without any raised alarm
// keeps exactly the shape it always had.
const QString kAlarmStatesStart = QStringLiteral("<ReminderAlarmStates>");
const QString kAlarmStatesEnd = QStringLiteral("</ReminderAlarmStates>");

template <typename Table> auto valueOfWord(const Table& table, const QString& word)
{
    return enumFromWord(word, table, table[0].first);
}

template <typename Table, typename E> QString wordOf(const Table& table, E value)
{
    return wordFromEnum(value, table, table[0].second);
}

// Maps the stored spellings "High" and "Low" to the file words; anything else, including an empty
// text, is written as NORMAL.
QString priorityWord(const QString& priority)
{
    if (priority == u"High")
        return QStringLiteral("HIGH");
    if (priority == u"Low")
        return QStringLiteral("LOW");
    return QStringLiteral("NORMAL");
}

QString priorityOfWord(const QString& word)
{
    // Accepts both the file word and the stored spelling, so "HIGH" and "High" both read as
    // "High"; any other word reads as "Normal".
    if (word == u"HIGH" || word == u"High")
        return QStringLiteral("High");
    if (word == u"LOW" || word == u"Low")
        return QStringLiteral("Low");
    return QStringLiteral("Normal");
}

// A line break inside a value would shift every later line of the file.
QString oneLine(QString text)
{
    // Each line break becomes one space, so "a\r\nb" is written as "a  b"; reading does not
    // restore the breaks.
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

// Thrown by number and caught in parseReminderDataRows, which then returns RESULT_ERRORPARSE.
struct TDecodeError { };

// A decimal number that fits 32 bits, else the appointment cannot be decoded.
int32_t number(const QString& text)
{
    bool ok = false;
    // Surrounding spaces are allowed. An empty line, any text that is not a whole decimal number,
    // or a value such as 3000000000 fails.
    const qlonglong value = text.trimmed().toLongLong(&ok, 10);
    if (!ok || value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        throw TDecodeError{};
    return int32_t(value);
}

TReminderEntry decodeAppointment(const QStringList& lines, qsizetype base)
{
    // k counts from base, the line just before the opening DataSet line: line(2) is the year and
    // line(22) the second free text.
    auto line = [&](int k) -> const QString& { return lineAt(lines, base + k); };
    TReminderEntry e;
    e.reminderYear = number(line(2));
    e.reminderMonth = uint8_t(number(line(3)));
    e.reminderDay = uint8_t(number(line(4)));
    // Clamped, so that no impossible time reaches the comparisons or the texts.
    e.reminderHour = uint8_t(qBound(0, number(line(5)), 23));
    e.reminderMinute = uint8_t(qBound(0, number(line(6)), 59));
    e.reminderSubject = line(7);
    e.reminderLocation = line(8);
    e.reminderPriority = priorityOfWord(line(9));
    e.reminderAlarmType = valueOfWord(kAlarmTypeWords, line(10));
    e.reminderAlarmBeforeDays = uint8_t(number(line(11)));
    e.reminderAlarmBeforeHours = uint8_t(number(line(12)));
    e.reminderAlarmBeforeMins = uint8_t(number(line(13)));
    e.reminderAlarmRepeat = valueOfWord(kAlarmRepeatWords, line(14));
    e.reminderCategory = line(15);
    e.reminderPage = line(16);
    e.reminderField = line(17);
    e.reminderRepetitionTerm = valueOfWord(kRepetitionWords, line(18));
    e.reminderRepetitionDetail = line(19);
    e.reminderBirthYear = uint16_t(number(line(20)));
    e.reminderFree1 = line(21);
    e.reminderFree2 = line(22);
    // Only a default; parseReminderDataRows sets the state from the states block right after
    // decoding.
    e.reminderHasBeenReminded = NOTALARMED;
    return e;
}

} // namespace

QString reminderMakerWebAddress()
{
    return QString::fromUtf16(CORVELLUM_HOME_PAGE);
}

QStringList buildReminderDataLines(const std::vector<TReminderEntry>& list)
{
    QStringList out;
    out.reserve(qsizetype(list.size()) * 23 + 8);
    // Six opening lines and two closing lines plus 23 per appointment, matching the reserve above.
    // The row count written is the list size.
    out << kDeclaration << QStringLiteral("<CorvellumReminderData>") << QStringLiteral("<ReminderDataRows>")
        << QString::number(list.size()) << QStringLiteral("</ReminderDataRows>")
        << QStringLiteral("<ReminderDataSets>");
    int id = 0;
    for (const TReminderEntry& e : list) {
        // The DataSet ids count from 1 in each file and are never read back; entryId is not
        // written.
        out << QStringLiteral("<DataSet id= \"%1\" >").arg(++id) << QString::number(e.reminderYear)
            << QString::number(e.reminderMonth) << QString::number(e.reminderDay) << QString::number(e.reminderHour)
            << QString::number(e.reminderMinute) << oneLine(e.reminderSubject) << oneLine(e.reminderLocation)
            << priorityWord(e.reminderPriority) << wordOf(kAlarmTypeWords, e.reminderAlarmType)
            << QString::number(e.reminderAlarmBeforeDays) << QString::number(e.reminderAlarmBeforeHours)
            << QString::number(e.reminderAlarmBeforeMins) << wordOf(kAlarmRepeatWords, e.reminderAlarmRepeat)
            << oneLine(e.reminderCategory) << oneLine(e.reminderPage) << oneLine(e.reminderField)
            << wordOf(kRepetitionWords, e.reminderRepetitionTerm) << oneLine(e.reminderRepetitionDetail)
            << QString::number(e.reminderBirthYear) << oneLine(e.reminderFree1) << oneLine(e.reminderFree2)
            << QStringLiteral("</DataSet>");
    }
    out << QStringLiteral("</ReminderDataSets>");
    // The block is written only when some appointment was raised. It holds one word for every
    // appointment, raised or not, so position i keeps matching appointment i.
    if (std::any_of(list.begin(), list.end(),
            [](const TReminderEntry& e) { return e.reminderHasBeenReminded != NOTALARMED; })) {
        out << kAlarmStatesStart;
        for (const TReminderEntry& e : list)
            out << wordOf(kAlarmStateWords, e.reminderHasBeenReminded);
        out << kAlarmStatesEnd;
    }
    out << QStringLiteral("</CorvellumReminderData>");
    return out;
}

TInternalLoadSaveState parseReminderDataRows(const QStringList& lines, std::vector<TReminderEntry>& list)
{
    // lines[0] must be a whole, non-negative count; anything else gives RESULT_ERRORINDEX.
    if (lines.isEmpty())
        return RESULT_ERRORINDEX;
    bool ok = false;
    const qlonglong count = lines[0].trimmed().toLongLong(&ok, 10);
    if (!ok || count < 0)
        return RESULT_ERRORINDEX;

    const int s = findEqualLineIndex(lines, QStringLiteral("<ReminderDataSets>"));
    const int e = findEqualLineIndex(lines, QStringLiteral("</CorvellumReminderData>"));
    const int firstEnd = findEqualLineIndex(lines, QStringLiteral("</DataSet>"));
    // This is the stride per appointment: with the layout written above, the first closing line
    // lies 23 lines after the sets' start line.
    const qsizetype d = qsizetype(firstEnd) - s;
    // No appointment to read. Without the root end line, or with it at index 0, the result is
    // RESULT_ERRORINDEX. Otherwise a positive count with no set gives RESULT_ERROREMPTY, and a
    // zero count gives an empty, valid list.
    if (d < 1 || count < 1 || e < 0) {
        if (e < 1)
            return RESULT_ERRORINDEX;
        return count > 0 ? RESULT_ERROREMPTY : RESULT_LOADSAVEOKAY;
    }

    // A state line that is missing or unknown leaves the appointment not alarmed.
    const int states = findEqualLineIndex(lines, kAlarmStatesStart);
    // If the start line exists but the end line does not, statesEnd is -1 and every appointment
    // reads as not alarmed.
    const int statesEnd = states < 0 ? -1 : int(lines.indexOf(kAlarmStatesEnd, states));
    auto alarmState = [&](qlonglong i) {
        const qsizetype at = states + 1 + i;
        return states < 0 || at >= statesEnd ? NOTALARMED : valueOfWord(kAlarmStateWords, lines[at]);
    };

    // The list grows only as appointments decode, so a count far beyond the lines costs nothing.
    for (qlonglong i = 0; i < count; ++i) {
        const qsizetype base = s + i * d;
        // base + 22 is the appointment's last value line. A file cut short ends the loop with
        // RESULT_ERRORPARSE, and the appointments already appended stay in list.
        if (base + 22 >= lines.size())
            return RESULT_ERRORPARSE;
        try {
            list.push_back(decodeAppointment(lines, base));
            list.back().reminderHasBeenReminded = alarmState(i);
        } catch (const TDecodeError&) {
            return RESULT_ERRORPARSE;
        } catch (const TLineMissing&) {
            return RESULT_ERRORPARSE;
        }
    }
    return RESULT_LOADSAVEOKAY;
}

std::vector<TReminderEntry> exampleReminderData(const QDate& today)
{
    // Due a week from today at 23:00, repeating weekly, with the default alarm type.
    TReminderEntry first;
    const QDate inAWeek = today.addDays(7);
    first.reminderYear = inAWeek.year();
    first.reminderMonth = uint8_t(inAWeek.month());
    first.reminderDay = uint8_t(inAWeek.day());
    first.reminderHour = 23;
    first.reminderMinute = 0;
    first.reminderSubject
        = QStringLiteral("Make Backup! (With F9). This is an example date. You can change it if you want.");
    first.reminderLocation = QString();
    first.reminderPriority = QStringLiteral("Normal");
    first.reminderRepetitionTerm = WEEKLY;

    TReminderEntry second;
    // Same month and day next year at 23:30, with a popup, repeating yearly.
    second.reminderYear = today.year() + 1;
    second.reminderMonth = uint8_t(today.month());
    second.reminderDay = uint8_t(today.day());
    repairEntryDate(second); // 29 February has no twin next year
    second.reminderHour = 23;
    second.reminderMinute = 30;
    second.reminderSubject = QStringLiteral("Check if there maybe is a Corvellum update! ") + reminderMakerWebAddress();
    second.reminderLocation = reminderMakerWebAddress();
    second.reminderPriority = QStringLiteral("High");
    second.reminderAlarmType = POPUP;
    second.reminderRepetitionTerm = YEARLY;
    second.reminderFree1 = QStringLiteral("Free1x");
    second.reminderFree2 = QStringLiteral("Free2x");
    return {first, second};
}
