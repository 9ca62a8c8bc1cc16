#include "platform/WindowTopmost.h"

#include <QWidget>
#include <QWindow>

namespace platform {

void setTopmost(QWidget* widget, bool on)
{
    if (!widget)
        return;
    QWidget* top = widget->window();
    // QWidget::setWindowFlags would destroy and re-create a shown window; the QWindow flag does not.
    if (!top->windowHandle())
        top->winId();
    if (QWindow* handle = top->windowHandle())
        handle->setFlag(Qt::WindowStaysOnTopHint, on);
}

bool isTopmost(const QWidget* widget)
{
    if (!widget)
        return false;
    const QWindow* handle = widget->window()->windowHandle();
    return handle && handle->flags().testFlag(Qt::WindowStaysOnTopHint);
}

} // namespace platform
