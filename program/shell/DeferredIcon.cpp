/*
 * A QIconEngine that holds a list of sizes and a draw function. For each size asked for, picks the
 * held size the way QIcon's pixmap engine would, draws it the first time it is needed, and caches
 * it as a one-pixmap QIcon. That cached icon then does the scaling and the disabled, active and
 * selected forms.
 */
#include "shell/DeferredIcon.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <utility>
#include <vector>

namespace {

class TDeferredIconEngine final : public QIconEngine {
public:
    TDeferredIconEngine(const QList<QSize>& sizes, std::function<QPixmap(const QSize&)> draw)
        : sizes_(sizes)
        , draw_(std::move(draw))
        , pictures_(size_t(sizes.size()))
    {
    }

    QIconEngine* clone() const override { return new TDeferredIconEngine(*this); }
    QString key() const override { return QStringLiteral("TDeferredIconEngine"); }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return picture(size).actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return picture(size).pixmap(size, mode, state);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPaintDevice* device = painter->device();
        // Without a paint device, the application's ratio is used instead.
        const qreal ratio = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
        // As the engine of a QIcon made of pixmaps paints: the picture for the rectangle, stretched into it.
        const QSize size = rect.size() * ratio;
        // The size is already in device pixels, so the picture is asked for at ratio 1.0 and then
        // drawn into the logical rectangle.
        painter->drawPixmap(rect, picture(size).pixmap(size, 1.0, mode, state));
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        // Only the normal, off form lists its sizes. The other forms are made from it.
        return mode == QIcon::Normal && state == QIcon::Off ? sizes_ : QList<QSize>();
    }

private:
    // The one-picture icon of the size QIcon would draw for `size`.
    const QIcon& picture(const QSize& size)
    {
        // Areas are computed in qint64 so that large sizes cannot overflow int. With held sizes
        // 16, 32 and 48 square, a request for 24x24 (area 576) picks 32x32 (area 1024), the
        // smallest that covers it. A request for 64x64 finds none that covers it and takes 48x48,
        // the largest.
        const auto area = [](const QSize& s) { return qint64(s.width()) * s.height(); };
        const qint64 wanted = area(size);
        qsizetype best = -1;
        qsizetype largest = 0;
        for (qsizetype k = 0; k < sizes_.size(); ++k) {
            if (area(sizes_[k]) >= wanted && (best < 0 || area(sizes_[k]) < area(sizes_[best])))
                best = k;
            if (area(sizes_[k]) > area(sizes_[largest]))
                largest = k;
        }
        const size_t k = size_t(best >= 0 ? best : largest);
        // Each held size is drawn at most once for this engine, on first need.
        if (pictures_[k].isNull())
            pictures_[k].addPixmap(draw_(sizes_[qsizetype(k)]));
        return pictures_[k];
    }

    QList<QSize> sizes_;
    std::function<QPixmap(const QSize&)> draw_;
    std::vector<QIcon> pictures_;
};

} // namespace

QIcon deferredIcon(const QList<QSize>& sizes, std::function<QPixmap(const QSize&)> draw)
{
    return QIcon(new TDeferredIconEngine(sizes, std::move(draw)));
}
