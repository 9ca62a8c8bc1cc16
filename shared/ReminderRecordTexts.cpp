/*
 * Moves appointment texts between QString and malloc-owned, null-terminated UTF-16 buffers.
 * Through one shared list of the nine text fields, it copies, frees or replaces every text of a
 * record together.
 */
#include "shared/ReminderRecordTexts.h"

#include <cstdlib>
#include <cstring>
#include <new>

char16_t* reminderTextDup(const QString& text)
{
    // One extra unit holds the terminator, so an empty string gives a one-unit buffer holding only
    // the null.
    const size_t units = size_t(text.size()) + 1;
    auto* copy = static_cast<char16_t*>(std::malloc(units * sizeof(char16_t)));
    if (!copy)
        throw std::bad_alloc();
    std::memcpy(copy, text.utf16(), (units - 1) * sizeof(char16_t));
    copy[units - 1] = u'\0';
    return copy;
}

QString reminderText(const char16_t* text)
{
    return text ? QString::fromUtf16(text) : QString();
}

namespace {
template <typename F> void forEachText(TReminderDataRecord& r, F f)
{
    for (char16_t** p : {&r.reminderSubject, &r.reminderLocation, &r.reminderPriority, &r.reminderCategory,
             &r.reminderPage, &r.reminderField, &r.reminderRepetitionDetail, &r.reminderFree1, &r.reminderFree2})
        f(*p);
}
} // namespace

TReminderDataRecord copyReminderRecord(const TReminderDataRecord& source)
{
    TReminderDataRecord copy = source;
    // A null text reads as an empty QString, so every text of the copy is a non-null allocation,
    // even where the source held null.
    forEachText(copy, [](char16_t*& text) { text = reminderTextDup(reminderText(text)); });
    return copy;
}

void freeReminderTexts(TReminderDataRecord& record)
{
    forEachText(record, [](char16_t*& text) {
        std::free(text);
        text = nullptr;
    });
}

void replaceReminderText(char16_t*& field, const QString& text)
{
    // Allocating before freeing leaves the old text in place when the allocation throws.
    char16_t* copy = reminderTextDup(text);
    std::free(field);
    field = copy;
}
