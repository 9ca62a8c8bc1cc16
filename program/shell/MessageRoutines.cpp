/*
 * Shows the program's message boxes through one helper that traces the text and lifts the main
 * window's topmost state while the box is open. Also builds the fixed texts for load, save,
 * folder-rights and unexpected-exception errors. The asking functions turn the box's answer into
 * their own results and swallow any exception the box throws, reporting it as failure or No.
 */
#include "shell/MessageRoutines.h"

#include "shell/StayOnTop.h"
#include "shell/Trace.h"
#include "platform/FileSystem.h"
#include "platform/MessageBoxes.h"

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageKind;

namespace {

// Topmost is suspended before the box and resumed on both the normal and the throwing path, so a
// failing box never leaves it off; the exception itself still reaches the caller.
MessageAnswer showBox(MessageKind kind, MessageButtons buttons, const QString& text)
{
    traceDialogText(text);
    suspendStayOnTop();
    QWidget* owner = boxOwner();
    MessageAnswer answer;
    try {
        answer = platform::showMessage(kind, buttons, text, owner);
    } catch (...) {
        resumeStayOnTop();
        throw;
    }
    resumeStayOnTop();
    return answer;
}

} // namespace

void showInformation(const QString& text)
{
    showBox(MessageKind::INFORMATION, MessageButtons::OK, text);
}

void showError(const QString& text)
{
    showBox(MessageKind::ERROR, MessageButtons::OK, text);
}

int askConfirmation(const QString& text)
{
    try {
        // Yes gives 6 and No gives 7. Any other answer, or an exception from the box, gives
        // CONFIRM_FAILED (2).
        switch (showBox(MessageKind::CONFIRMATION, MessageButtons::YES_NO, text)) {
        case MessageAnswer::YES: return CONFIRM_YES;
        case MessageAnswer::NO: return CONFIRM_NO;
        default: return CONFIRM_FAILED;
        }
    } catch (...) {
        return CONFIRM_FAILED;
    }
}

bool askYesNo(const QString& text)
{
    try {
        // Only Yes is true; a box that throws counts as No.
        return showBox(MessageKind::CONFIRMATION, MessageButtons::YES_NO, text) == MessageAnswer::YES;
    } catch (...) {
        return false;
    }
}

void showLoadErrorDamaged(const QString& fileName)
{
    showError(QStringLiteral("Load Error! File damaged:\r\n%1\r\n\r\nMaybe there is a file system problem. You "
                             "can try to reload the file, get a backup or inspect the file with a text editor "
                             "to recover some of the data.")
                  .arg(fileName));
}

void showLoadErrorLocked(const QString& fileName)
{
    // Something under the name that is not a regular file gets its own text, so the in-use message
    // is not shown for it.
    if (platform::isSpecialPath(fileName)) {
        showError(QStringLiteral("Load Error! %1 is not a file: a folder, a device, a pipe or a broken link stands "
                                 "under this name. Corvellum cannot read it and leaves it as it is. Move it away or "
                                 "put the file back, then start Corvellum again. Corvellum exits now.")
                      .arg(fileName));
        return;
    }
    showError(QStringLiteral("Load Error! File %1 is in use and locked. Close the program that uses the file and "
                             "try again. Corvellum exists now.")
                  .arg(fileName));
}

void showSaveErrorLocked(const QString& fileName)
{
    showError(QStringLiteral("Save Error! File %1 is in use and locked.\r\nSaving to this file is not possible. "
                             "Find out which progam locks the file and turn it off.")
                  .arg(fileName));
}

QString fileRightsErrorText(int code, const QString& folder)
{
    // The codes are steps 1..5 of the folder write test. Any other code gives an empty text, for
    // which showFileRightsError shows nothing.
    switch (code) {
    case 1:
        return QStringLiteral("Error: Corvellum could not create any files! Please check if you have sufficient "
                              "Windows User rights to create files in this folder:\r\n")
            + folder;
    case 2:
        return QStringLiteral("Attributes: Problem at setting file readable/read-only! Please check if you have "
                              "sufficient rights to change file settings in:\r\n")
            + folder;
    case 3:
        return QStringLiteral("Write: Problem to save to file! Please check if you have sufficient rights to save "
                              "in files in:\r\n")
            + folder;
    case 4:
        return QStringLiteral("Read: Problem to read exact text from test file! Please check if you have "
                              "sufficient rights to read from files in:\r\n")
            + folder;
    case 5:
        return QStringLiteral("Delete: Cannot delete a exiting file! Please check if you have sufficient rights "
                              "to delete files in:\r\n")
            + folder;
    default: return QString();
    }
}

void showFileRightsError(int code, const QString& folder)
{
    const QString text = fileRightsErrorText(code, folder);
    if (!text.isEmpty())
        showError(text);
}

QString guardedExceptionText(const QString& operation, const QString& detail)
{
    // With operation "Save" and detail "disk full" the text starts "Exception in Save: disk full:
    // ". An empty detail leaves "Exception in Save: ".
    QString text = QStringLiteral("Exception in ") + operation + QStringLiteral(": ");
    if (!detail.isEmpty())
        text += detail + QStringLiteral(": ");
    return withReportRequest(text);
}

QString withReportRequest(const QString& text)
{
    // The request is appended without a gap of its own, so the given text supplies any separator,
    // as guardedExceptionText's trailing ": " does.
    return text
        + QStringLiteral("This is - likely - an undiscovered bug!\r\nPlease report the bug to the Corvellum team "
                         "at:\r\n")
        + QString::fromUtf16(CORVELLUM_SUPPORT_ADDRESS) + QStringLiteral("    Thank you!");
}

void showGuardedException(const QString& operation, const QString& detail)
{
    showError(guardedExceptionText(operation, detail));
}
