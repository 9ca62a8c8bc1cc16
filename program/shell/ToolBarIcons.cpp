#include "shell/ToolBarIcons.h"

#include "shared/ToolBarSigns.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <array>

namespace {

// The sheets are decoded once, when the first tool button asks for its picture.
const std::array<QImage, TOOL_BAR_SIGN_SIDES.size()>& sheets()
{
    static const std::array<QImage, TOOL_BAR_SIGN_SIDES.size()> loaded = [] {
        std::array<QImage, TOOL_BAR_SIGN_SIDES.size()> images;
        for (size_t k = 0; k < images.size(); ++k)
            images[k] = QImage(QStringLiteral(":/pictures/ToolBarSigns%1.png").arg(TOOL_BAR_SIGN_SIDES[k]));
        return images;
    }();
    return loaded;
}

QIcon iconAt(size_t index)
{
    QIcon icon;
    for (size_t k = 0; k < TOOL_BAR_SIGN_SIDES.size(); ++k) {
        const int side = TOOL_BAR_SIGN_SIDES[k];
        icon.addPixmap(QPixmap::fromImage(sheets()[k].copy(int(index) * side, 0, side, side)));
    }
    return icon;
}

} // namespace

QIcon toolBarIcon(const QString& button)
{
    const auto* it = std::find_if(TOOL_BAR_SIGN_NAMES.begin(), TOOL_BAR_SIGN_NAMES.end(),
        [&button](const char* sign) { return button == QLatin1String(sign); });
    // The first tile has no sign.
    return iconAt(it == TOOL_BAR_SIGN_NAMES.end() ? 0 : size_t(it - TOOL_BAR_SIGN_NAMES.begin()));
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
