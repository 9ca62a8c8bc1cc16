#pragma once
#include "shared/MakerAddresses.h"
// The program's message boxes and its fixed error messages. Every box passes its text to the trace and
// is shown with the main window's topmost state dropped (see StayOnTop.h).
#include <QString>

// askConfirmation's results.
constexpr int CONFIRM_YES = 6;
constexpr int CONFIRM_NO = 7;
constexpr int CONFIRM_FAILED = 2;

void showInformation(const QString& text);
void showError(const QString& text);
int askConfirmation(const QString& text); // CONFIRM_YES, CONFIRM_NO, or CONFIRM_FAILED when no box could be shown
bool askYesNo(const QString& text);       // true for Yes only

void showLoadErrorDamaged(const QString& fileName);
void showLoadErrorLocked(const QString& fileName);
void showSaveErrorLocked(const QString& fileName);
// The failing step 1..5 of testFolderWriteAccess; other codes show nothing.
void showFileRightsError(int code, const QString& folder);
QString fileRightsErrorText(int code, const QString& folder); // empty for other codes

// The report of an unexpected exception in a guarded operation; a detail, when given, stands between the
// operation's name and the request to report it.
QString guardedExceptionText(const QString& operation, const QString& detail = QString());
void showGuardedException(const QString& operation, const QString& detail = QString());
// An internal error's text followed by the same request to report it.
QString withReportRequest(const QString& text);

// Runs body; any exception it throws is reported as above and failureValue returned instead.
template <class R, class F> R runGuarded(const QString& operation, R failureValue, F&& body)
{
    try {
        return body();
    } catch (...) {
        showGuardedException(operation);
        return failureValue;
    }
}

template <class F> void runGuarded(const QString& operation, F&& body)
{
    try {
        body();
    } catch (...) {
        showGuardedException(operation);
    }
}
