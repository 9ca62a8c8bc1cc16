/*
 * Compares, dates and converts appointments. sameData compares every stored field except the
 * identity, and the date helpers repair an entry's date in place before using it. The record
 * conversions copy the plain value fields directly and pass each text field through a conversion,
 * clamping the time on the way in.
 */
#include "appointments/ReminderEntry.h"

#include "shared/ReminderDates.h"
#include "shared/ReminderRecordTexts.h"

#include <tuple>
#include <utility>

namespace {
auto dataTie(const TReminderEntry& e)
{
    // Includes the raised state but not entryId. A field added to the entry must also be added
    // here, or sameData will not compare it.
    return std::tie(e.reminderYear, e.reminderMonth, e.reminderDay, e.reminderHour, e.reminderMinute, e.reminderSubject,
        e.reminderLocation, e.reminderPriority, e.reminderAlarmType, e.reminderAlarmBeforeDays,
        e.reminderAlarmBeforeHours, e.reminderAlarmBeforeMins, e.reminderAlarmRepeat, e.reminderCategory,
        e.reminderPage, e.reminderField, e.reminderRepetitionTerm, e.reminderRepetitionDetail, e.reminderBirthYear,
        e.reminderFree1, e.reminderFree2, e.reminderHasBeenReminded);
}
} // namespace

bool TReminderEntry::sameData(const TReminderEntry& other) const
{
    return dataTie(*this) == dataTie(other);
}

bool repairEntryDate(TReminderEntry& entry)
{
    return repairReminderDate(entry.reminderYear, entry.reminderMonth, entry.reminderDay);
}

QDate entryDate(TReminderEntry& entry)
{
    // Writes the repaired date back into the entry, so passing the list's own entry changes that
    // entry.
    repairEntryDate(entry);
    return QDate(entry.reminderYear, entry.reminderMonth, entry.reminderDay);
}

int64_t minuteStamp(const QDate& date, int hour, int minute)
{
    // A day has 1440 minutes: on Julian day J, 23:59 gives J*1440 + 1439 and 00:00 of J+1 gives
    // one more, so moments can be compared and subtracted as plain numbers.
    return date.toJulianDay() * 1440 + hour * 60 + minute;
}

int64_t entryMoment(TReminderEntry& entry)
{
    return minuteStamp(entryDate(entry), entry.reminderHour, entry.reminderMinute);
}

namespace {
// The fields that are plain values: the same names in the record and in the entry.
template <typename To, typename From> void copyValueFields(To& to, const From& from)
{
    to.reminderYear = from.reminderYear;
    to.reminderMonth = from.reminderMonth;
    to.reminderDay = from.reminderDay;
    to.reminderHour = from.reminderHour;
    to.reminderMinute = from.reminderMinute;
    to.reminderAlarmType = from.reminderAlarmType;
    to.reminderAlarmBeforeDays = from.reminderAlarmBeforeDays;
    to.reminderAlarmBeforeHours = from.reminderAlarmBeforeHours;
    to.reminderAlarmBeforeMins = from.reminderAlarmBeforeMins;
    to.reminderAlarmRepeat = from.reminderAlarmRepeat;
    to.reminderRepetitionTerm = from.reminderRepetitionTerm;
    to.reminderBirthYear = from.reminderBirthYear;
    to.reminderHasBeenReminded = from.reminderHasBeenReminded;
}

// The text fields of both, in the same order.
template <typename R> auto textFields(R& r)
{
    return std::tie(r.reminderSubject, r.reminderLocation, r.reminderPriority, r.reminderCategory, r.reminderPage,
        r.reminderField, r.reminderRepetitionDetail, r.reminderFree1, r.reminderFree2);
}

// Sets every text of `to` to convert(the same text of `from`).
template <typename To, typename From, typename Convert> void copyTextFields(To& to, const From& from, Convert convert)
{
    auto target = textFields(to);
    const auto source = textFields(from);
    // Expands to one assignment per index, pairing the k-th text of target with the k-th text of
    // source.
    [&]<size_t... I>(std::index_sequence<I...>)
    {
        ((std::get<I>(target) = convert(std::get<I>(source))), ...);
    }
    (std::make_index_sequence<std::tuple_size_v<decltype(target)>>());
}
} // namespace

TReminderDataRecord toReminderRecord(const TReminderEntry& e)
{
    // Starts with every field zeroed, so if a duplication fails, the texts not yet set are still
    // zero when freeReminderTexts runs; the exception then passes on to the caller.
    TReminderDataRecord r{};
    copyValueFields(r, e);
    try {
        copyTextFields(r, e, [](const QString& text) { return reminderTextDup(text); });
    } catch (...) {
        freeReminderTexts(r);
        throw;
    }
    return r;
}

TReminderEntry fromReminderRecord(const TReminderDataRecord& r)
{
    TReminderEntry e;
    copyValueFields(e, r);
    // The editor normalizes the time; a record from elsewhere must not bring an impossible one in.
    e.reminderHour = qMin<uint8_t>(r.reminderHour, 23);
    e.reminderMinute = qMin<uint8_t>(r.reminderMinute, 59);
    copyTextFields(e, r, [](const char16_t* text) { return reminderText(text); });
    return e;
}
