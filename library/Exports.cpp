/*
 * Defines the library's exported C entry points. Each one is a thin wrapper that turns UTF-16 C
 * strings into QString and a nonzero TCvBool into true. It then calls the matching function from
 * DialogEntries.h, or congruencyReply for TestCongruency. TestCongruency is the only export that
 * returns text, and it keeps that text in a file-level buffer so the pointer outlives the call.
 */
#define CV_BUILDING_LIBRARY
#include "library/CvExports.h"
#include "library/CongruencySRC.h"
#include "library/DialogEntries.h"

#include <QString>

namespace {
// Text arguments are copied on entry; the caller may free them as soon as the call returns.
QString arg(const char16_t* text)
{
    // A null pointer becomes a null QString rather than a failure.
    return text ? QString::fromUtf16(text) : QString();
}

// Keeps the last reply of TestCongruency alive until the next call.
std::u16string lastCongruencyReply;
} // namespace

CV_EXPORT const char16_t* TestCongruency(const char16_t* Version, const char16_t* Language)
{
    lastCongruencyReply = congruencyReply(arg(Version), arg(Language)).toStdU16String();
    // The returned pointer stays valid only until the next TestCongruency call overwrites the
    // buffer.
    return lastCongruencyReply.c_str();
}

CV_EXPORT void ShowWelcome()
{
    showWelcomeDialog();
}

CV_EXPORT void ShowAbout(TCvBool StayOnTop, TCvHandle MainHandle)
{
    // Any nonzero value counts as true, not only 1.
    showAboutDialog(StayOnTop != 0, MainHandle);
}

CV_EXPORT uint8_t ConfigIt(const char16_t* DatabasePath, uint8_t StartPage, TCvHandle MainHandle)
{
    return configDialog(arg(DatabasePath), StartPage, MainHandle);
}

CV_EXPORT void Backup(const char16_t* DatabasePath, const char16_t* FontName, TCvBool StayOnTop, TCvHandle MainHandle)
{
    backupDialog(arg(DatabasePath), arg(FontName), StayOnTop != 0, MainHandle);
}

CV_EXPORT void GetDate(TReminderDataRecord* Result, uint8_t EntryMode, const char16_t* FontName, TCvBool StayOnTop,
    TCvHandle MainHandle, const TReminderDataRecord* ReminderEntry)
{
    // Result and ReminderEntry pass through unchanged, and the dialog writes the edited record
    // into Result.
    getDateDialog(Result, EntryMode, arg(FontName), StayOnTop != 0, MainHandle, ReminderEntry);
}

CV_EXPORT void PrintIt(int32_t PreviewWidth, int32_t PreviewHeight, const char16_t* DatabasePath,
    const char16_t* FieldFile, uint8_t CategoryNumber, const char16_t* CategoryName, uint8_t PrintMode,
    const char16_t* FontName, TCvBool StayOnTop, const char16_t* FieldTitle, TCvHandle MainHandle)
{
    printDialog(PreviewWidth, PreviewHeight, arg(DatabasePath), arg(FieldFile), CategoryNumber, arg(CategoryName),
        PrintMode, arg(FontName), StayOnTop != 0, arg(FieldTitle), MainHandle);
}

CV_EXPORT void ShowAlarm(const char16_t* AlarmKind, const char16_t* Subject, const char16_t* DateText,
    const char16_t* TimeText, const char16_t* Location, int32_t RepeatCount, TCvBool Reserved, TCvBool Flash,
    const char16_t* FontName, TCvHandle MainHandle)
{
    showAlarmPopup(arg(AlarmKind), arg(Subject), arg(DateText), arg(TimeText), arg(Location), RepeatCount,
        Reserved != 0, Flash != 0, arg(FontName), MainHandle);
}

CV_EXPORT uint8_t GetDesignCategory(uint8_t CurrentDesign, const char16_t* FontName, TCvBool StayOnTop,
    TCvHandle MainHandle)
{
    return designCategoryDialog(CurrentDesign, arg(FontName), StayOnTop != 0, MainHandle);
}

CV_EXPORT uint8_t GetDesignPage(uint8_t CurrentDesign, const char16_t* FontName, TCvBool StayOnTop,
    TCvHandle MainHandle)
{
    return designPageDialog(CurrentDesign, arg(FontName), StayOnTop != 0, MainHandle);
}
