#pragma once
// Where the library's dialogs appear: centred on the monitor that shows the program's main window.
#include <QSize>
#include <cstdint>

#include <functional>

class QDialog;
class QWidget;
class QScreen;

// The monitor that shows the window with this handle, else the primary one.
QScreen* screenOfHandle(uint64_t mainHandle);
// Moves the window so that a window of outerSize stands in the middle of that monitor: left = the monitor's
// left + (its width / 2 - outer width / 2) rounded, halves to the even neighbour; top likewise.
void centreOnMonitorOf(QWidget* window, uint64_t mainHandle, QSize outerSize);
class QMouseEvent;
// A left press on a dialog's background drags the window like its caption; true when it did.
bool dragByBackground(QWidget* window, QMouseEvent* event);
// Makes a library dialog window-modal over the window of mainHandle (so alarm popups raised meanwhile
// still work) and centres it on its monitor, without showing it.
void placeLibraryDialog(QDialog* dialog, uint64_t mainHandle, QSize outerSize);
// Places and shows a library dialog modally; beforeShow runs just before the dialog opens.
int runLibraryDialog(QDialog* dialog, uint64_t mainHandle, QSize outerSize,
    const std::function<void()>& beforeShow = {});
// The same for a dialog that stays on top when stayOnTop is set.
int runLibraryDialogOnTop(QDialog* dialog, uint64_t mainHandle, QSize outerSize, bool stayOnTop);
