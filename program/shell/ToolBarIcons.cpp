#include "shell/ToolBarIcons.h"

#include "shared/ToolBarSigns.h"
#include "shell/DeferredIcon.h"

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

// A button's picture in every size, cut from a sheet only when that size is first drawn: a start decodes
// just the sheet its tool bars show.
QIcon iconAt(size_t index)
{
    QList<QSize> sizes;
    for (const int side : TOOL_BAR_SIGN_SIDES)
        sizes.append(QSize(side, side));
    return deferredIcon(sizes, [index](const QSize& size) {
        const auto k = size_t(std::find(TOOL_BAR_SIGN_SIDES.begin(), TOOL_BAR_SIGN_SIDES.end(), size.width())
            - TOOL_BAR_SIGN_SIDES.begin());
        return QPixmap::fromImage(sheet(k).copy(int(index) * size.width(), 0, size.width(), size.height()));
    });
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
