/*
 * Limits repaints of a window to one per frameMs while processEvents is called in a loop. The
 * event filter, installed by the first processEvents, swallows update requests that come too soon
 * and marks one as held. A later processEvents or end then posts a fresh request. Example: with
 * frameMs 40, a request 10 ms after a paint is held.
 */
#include "categories/FramePacing.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <utility>

TFramePacing::TFramePacing(QWidget& window, int frameMs)
    : QObject(&window)
    , window_(window)
    , frameMs_(frameMs)
{
}

bool TFramePacing::frameDue() const
{
    // An invalid timer means no paint has been seen yet, so the first request always passes.
    return !sincePaint_.isValid() || sincePaint_.elapsed() >= frameMs_;
}

void TFramePacing::requestPaint()
{
    // The window's own request, held back below, is not asked for again while its dirty parts wait.
    QCoreApplication::postEvent(&window_, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

void TFramePacing::processEvents()
{
    if (!pacing_) {
        window_.installEventFilter(this);
        pacing_ = true;
    }
    if (held_ && frameDue())
        requestPaint();
    QCoreApplication::processEvents();
}

void TFramePacing::end()
{
    if (!pacing_)
        return;
    window_.removeEventFilter(this);
    pacing_ = false;
    if (std::exchange(held_, false))
        requestPaint();
}

bool TFramePacing::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &window_ || event->type() != QEvent::UpdateRequest)
        return false;
    if (!frameDue()) {
        held_ = true;
        return true;
    }
    held_ = false;
    sincePaint_.start();
    return false;
}
