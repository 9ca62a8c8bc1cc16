#include "shell/ToolBarIcons.h"

#include "shared/ToolBarSigns.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <array>

namespace {

constexpr size_t SIDE_COUNT = TOOL_BAR_SIGN_SIDES.size();

// The sheets, each decoded when a tile of its size is first drawn and let go once the start is over.
std::array<QImage, SIDE_COUNT>& heldSheets()
{
    static std::array<QImage, SIDE_COUNT> held;
    return held;
}

const QImage& sheet(size_t k)
{
    QImage& held = heldSheets()[k];
    if (held.isNull())
        held = QImage(QStringLiteral(":/pictures/ToolBarSigns%1.png").arg(TOOL_BAR_SIGN_SIDES[k]));
    return held;
}

// The side an icon holding every size would draw for a size: the smallest that covers it, else the largest
// (QIcon's own choice among pixmaps).
size_t sideFor(const QSize& size)
{
    const qint64 wanted = qint64(size.width()) * size.height();
    for (size_t k = 0; k < SIDE_COUNT; ++k)
        if (qint64(TOOL_BAR_SIGN_SIDES[k]) * TOOL_BAR_SIGN_SIDES[k] >= wanted)
            return k;
    return SIDE_COUNT - 1;
}

// A button's picture in every size, cut from a sheet only when that size is first drawn: a start decodes
// just the sheet its tool bars show. Each size draws as an icon of that one tile would.
class TTileIconEngine final : public QIconEngine {
public:
    explicit TTileIconEngine(size_t index)
        : index_(index)
    {
    }

    QIconEngine* clone() const override { return new TTileIconEngine(*this); }
    QString key() const override { return QStringLiteral("TTileIconEngine"); }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return tile(size).actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return tile(size).pixmap(size, mode, state);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPaintDevice* device = painter->device();
        const qreal ratio = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
        tile(rect.size() * ratio).paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off)
            for (const int side : TOOL_BAR_SIGN_SIDES)
                sizes.append(QSize(side, side));
        return sizes;
    }

private:
    const QIcon& tile(const QSize& size)
    {
        const size_t k = sideFor(size);
        if (tiles_[k].isNull()) {
            const int side = TOOL_BAR_SIGN_SIDES[k];
            tiles_[k].addPixmap(QPixmap::fromImage(sheet(k).copy(int(index_) * side, 0, side, side)));
        }
        return tiles_[k];
    }

    size_t index_;
    std::array<QIcon, SIDE_COUNT> tiles_;
};

QIcon iconAt(size_t index)
{
    return QIcon(new TTileIconEngine(index));
}

} // namespace

QIcon toolBarIcon(const QString& button)
{
    const auto* it = std::find_if(TOOL_BAR_SIGN_NAMES.begin(), TOOL_BAR_SIGN_NAMES.end(),
        [&button](const char* sign) { return button == QLatin1String(sign); });
    // The first tile has no sign.
    return iconAt(it == TOOL_BAR_SIGN_NAMES.end() ? 0 : size_t(it - TOOL_BAR_SIGN_NAMES.begin()));
}

void releaseToolBarSheets()
{
    heldSheets() = {};
}

QIcon stayOnTopIcon(bool on)
{
    return toolBarIcon(on ? QStringLiteral("StayOnTopOn") : QStringLiteral("StayOnTopOff"));
}

QPixmap toolBarSwitchPicture(bool open)
{
    QPixmap picture(12, 72);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x6B, 0x72, 0x80));
    painter.setPen(Qt::NoPen);
    // A small triangle: down to open the bars, up to close them.
    const QPolygonF arrow = open ? QPolygonF({QPointF(2, 32), QPointF(10, 32), QPointF(6, 40)})
                                 : QPolygonF({QPointF(2, 40), QPointF(10, 40), QPointF(6, 32)});
    painter.drawPolygon(arrow);
    return picture;
}
