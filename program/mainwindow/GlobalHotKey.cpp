// The system-wide hot key: registered from the user's choice, released on leaving, and answered by
// hiding the active window or bringing it back from anywhere.
#include "mainwindow/CVMainSRC.h"

#include "appointments/Appointments.h"
#include "categories/CategoryStore.h"
#include "pages/PagesAndTabs.h"
#include "platform/HotKeys.h"
#include "shell/Trace.h"

namespace {
constexpr int HOTKEY_ID = 1;
}

// The registry goes by the identifier; asking for the handle would create the window before it is placed.
void TForm1::registerUserHotkey(int code)
{
    platform::registerHotKey(uint64_t(internalWinId()), HOTKEY_ID, platform::hotKeyOfCode(code));
}

void TForm1::releaseUserHotkey()
{
    platform::unregisterHotKey(uint64_t(internalWinId()), HOTKEY_ID);
}

void TForm1::listenToHotkey()
{
    // Only this window registers hot keys in the process; its handle may change with its frame.
    platform::setHotKeyHandler([this](quint64, int id) { WMHotkey(id); });
}

void TForm1::WMHotkey(int id)
{
    if (id != HOTKEY_ID)
        return;
    if (state_->startedMinimized()) {
        showNormal();
        state_->setStartedMinimized(false);
        try {
            if (QWidget* first = pages_->elements().getFirstTextFieldOfPage(pages_->shownPage()))
                first->setFocus(Qt::OtherFocusReason);
        } catch (...) {
            traceMessage(QStringLiteral("Exception"));
        }
        return;
    }
    // Minimizing saves; while a save, a load or a box is under way that would run twice, so the window
    // is only brought to the front then.
    if (programBusy()) {
        if (!isActiveWindow()) {
            showNormal();
            raise();
            activateWindow();
        }
        return;
    }
    if (isActiveWindow() && !isMinimized()) {
        minimizeCorvellum();
        return;
    }
    traceMessage(QStringLiteral("Hotkey-Restore"));
    showNormal();
    placeWindowAt(userData.userFormPositionLeft, userData.userFormPositionTop);
    userDataChanged = true;
    raise();
    activateWindow();
    appointments_->refreshAllDateRelevantThings();
}
