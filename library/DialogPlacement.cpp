/*
 * Places and runs the library's modal dialogs relative to the host program's main window, which is
 * found from a raw window handle through QWidget::find. screenOfHandle picks the monitor and
 * centreOnMonitorOf moves a window to its middle. placeLibraryDialog adds window modality, and the
 * two run functions build on it, so each placement happens before the dialog is shown.
 */
#include "library/DialogPlacement.h"

#include "platform/WindowTopmost.h"

#include <QDialog>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QWindow>
#include <QScreen>
#include <QWidget>

#include <cmath>

QScreen* screenOfHandle(uint64_t mainHandle)
{
    // A handle of 0, one that names no widget in this process, or a window without a screen all
    // fall back to the primary screen.
    if (QWidget* main = mainHandle ? QWidget::find(WId(mainHandle)) : nullptr)
        if (QScreen* screen = main->window()->screen())
            return screen;
    return QGuiApplication::primaryScreen();
}

void centreOnMonitorOf(QWidget* window, uint64_t mainHandle, QSize outerSize)
{
    const QScreen* screen = screenOfHandle(mainHandle);
    // primaryScreen can be null when there is no screen; the window then stays where it was.
    if (!screen)
        return;
    // A 1920-wide monitor and an outer width of 413 give 960 - 206.5 = 753.5. The default rounding
    // mode takes that to the even neighbour, 754.
    const QRect area = screen->geometry();
    window->move(area.left() + int(std::nearbyint(area.width() / 2.0 - outerSize.width() / 2.0)),
        area.top() + int(std::nearbyint(area.height() / 2.0 - outerSize.height() / 2.0)));
}

bool dragByBackground(QWidget* window, QMouseEvent* event)
{
    QWindow* handle = window->windowHandle();
    if (event->button() != Qt::LeftButton || !handle)
        return false;
    handle->startSystemMove();
    return true;
}

void placeLibraryDialog(QDialog* dialog, uint64_t mainHandle, QSize outerSize)
{
    if (QWidget* main = mainHandle ? QWidget::find(WId(mainHandle)) : nullptr) {
        // setParent would reset the window flags, so the dialog's own flags are passed back.
        dialog->setParent(main->window(), dialog->windowFlags());
        dialog->setWindowModality(Qt::WindowModal);
    }
    centreOnMonitorOf(dialog, mainHandle, outerSize);
}

int runLibraryDialog(QDialog* dialog, uint64_t mainHandle, QSize outerSize, const std::function<void()>& beforeShow)
{
    placeLibraryDialog(dialog, mainHandle, outerSize);
    if (beforeShow)
        beforeShow();
    return dialog->exec();
}

int runLibraryDialogOnTop(QDialog* dialog, uint64_t mainHandle, QSize outerSize, bool stayOnTop)
{
    return runLibraryDialog(dialog, mainHandle, outerSize, [dialog, stayOnTop] {
        if (stayOnTop) {
            // winId makes the native window exist before setTopmost acts on it.
            dialog->winId();
            platform::setTopmost(dialog, true);
        }
    });
}
