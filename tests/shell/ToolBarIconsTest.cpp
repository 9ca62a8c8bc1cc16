// The tool buttons' pictures, cut from their sheet only when a size is drawn, look in every size and state
// exactly as an icon holding all three tiles does.
#include "shell/ToolBarIcons.h"

#include "shared/ToolBarSigns.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

QIcon iconOfAllTiles(const char* sign)
{
    const auto* it = std::find_if(TOOL_BAR_SIGN_NAMES.begin(), TOOL_BAR_SIGN_NAMES.end(),
        [sign](const char* name) { return QLatin1String(name) == QLatin1String(sign); });
    const int index = it == TOOL_BAR_SIGN_NAMES.end() ? 0 : int(it - TOOL_BAR_SIGN_NAMES.begin());
    QIcon icon;
    for (const int side : TOOL_BAR_SIGN_SIDES) {
        const QImage sheet(QStringLiteral(":/pictures/ToolBarSigns%1.png").arg(side));
        icon.addPixmap(QPixmap::fromImage(sheet.copy(index * side, 0, side, side)));
    }
    return icon;
}

QImage painted(const QIcon& icon, const QSize& canvas, QIcon::Mode mode)
{
    QImage image(canvas, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    icon.paint(&painter, QRect(QPoint(0, 0), canvas), Qt::AlignCenter, mode);
    return image;
}

} // namespace

TEST(ToolBarIcons, EverySizeAndStateLooksAsAnIconOfAllThreeTiles)
{
    const QList<QSize> sizes = {QSize(12, 12), QSize(16, 16), QSize(18, 18), QSize(22, 22), QSize(24, 24),
        QSize(26, 26), QSize(32, 32), QSize(40, 40), QSize(24, 16)};
    for (const char* sign : {"tbnSave", "StayOnTopOn", "tbnBoldEnglish", "no such button"}) {
        const QIcon reference = iconOfAllTiles(sign);
        // The sheets go between the sizes, as they do after the start: a later size decodes them again.
        releaseToolBarSheets();
        const QIcon icon = toolBarIcon(QString::fromLatin1(sign));
        EXPECT_EQ(icon.availableSizes(), reference.availableSizes()) << sign;
        EXPECT_FALSE(icon.isNull());
        for (const QSize& size : sizes) {
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
                SCOPED_TRACE(
                    testing::Message() << sign << " " << size.width() << "x" << size.height() << " mode " << int(mode));
                EXPECT_EQ(icon.actualSize(size, mode), reference.actualSize(size, mode));
                EXPECT_EQ(icon.pixmap(size, mode).toImage(), reference.pixmap(size, mode).toImage());
                EXPECT_EQ(painted(icon, size, mode), painted(reference, size, mode));
            }
            releaseToolBarSheets();
        }
    }
}
