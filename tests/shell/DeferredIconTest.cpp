// Icons whose pictures are made when a size is first drawn look in every size and state exactly as icons
// holding all their pictures: the tool buttons' tiles (three sizes) and the page pictures (one).
#include "shell/ToolBarIcons.h"

#include "pages/FreeformPictures.h"
#include "shared/ToolBarSigns.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <tuple>
#include <gtest/gtest.h>

namespace {

// Builds the reference: one square tile per side in TOOL_BAR_SIGN_SIDES, each cut from that side's
// sheet, so the icon holds every picture from the start.
QIcon iconOfAllTiles(const char* sign)
{
    const auto* it = std::find_if(TOOL_BAR_SIGN_NAMES.begin(), TOOL_BAR_SIGN_NAMES.end(),
        [sign](const char* name) { return QLatin1String(name) == QLatin1String(sign); });
    // A name not in TOOL_BAR_SIGN_NAMES falls back to index 0, so "no such button" is compared
    // against the first tile.
    const int index = it == TOOL_BAR_SIGN_NAMES.end() ? 0 : int(it - TOOL_BAR_SIGN_NAMES.begin());
    QIcon icon;
    for (const int side : TOOL_BAR_SIGN_SIDES) {
        const QImage sheet(QStringLiteral(":/pictures/ToolBarSigns%1.png").arg(side));
        // Tiles sit side by side in a sheet: tile index 3 on the 16-pixel sheet is the square at x
        // = 48, y = 0, 16 by 16.
        icon.addPixmap(QPixmap::fromImage(sheet.copy(index * side, 0, side, side)));
    }
    return icon;
}

// Square sizes between and beyond the tile sides check which picture is chosen and how it scales;
// 24x16, 101x47 and 120x60 check fitting into canvases of another shape.
const QList<QSize> kSizes = {QSize(12, 12), QSize(16, 16), QSize(18, 18), QSize(22, 22), QSize(24, 24), QSize(26, 26),
    QSize(32, 32), QSize(40, 40), QSize(24, 16), QSize(101, 47), QSize(120, 60)};

// Paints onto white, so transparent and half-transparent pixels are compared as they look once
// drawn, not only as stored.
QImage painted(const QIcon& icon, const QSize& canvas, QIcon::Mode mode)
{
    QImage image(canvas, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    icon.paint(&painter, QRect(QPoint(0, 0), canvas), Qt::AlignCenter, mode);
    return image;
}

} // namespace

TEST(DeferredIcon, ToolBarTilesLookInEverySizeAndStateAsAnIconOfAllThreeTiles)
{
    for (const char* sign : {"tbnSave", "StayOnTopOn", "tbnBoldEnglish", "no such button"}) {
        const QIcon reference = iconOfAllTiles(sign);
        // The sheets go between the sizes, as they do after the start: a later size decodes them again.
        releaseToolBarSheets();
        const QIcon icon = toolBarIcon(QString::fromLatin1(sign));
        EXPECT_EQ(icon.availableSizes(), reference.availableSizes()) << sign;
        EXPECT_FALSE(icon.isNull());
        // Each size is checked three ways: the size the icon picks, the pixmap it returns, and
        // what it paints centred in a canvas of that size.
        for (const QSize& size : kSizes) {
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
                SCOPED_TRACE(
                    testing::Message() << sign << " " << size.width() << "x" << size.height() << " mode " << int(mode));
                EXPECT_EQ(icon.actualSize(size, mode), reference.actualSize(size, mode));
                EXPECT_EQ(icon.pixmap(size, mode).toImage(), reference.pixmap(size, mode).toImage());
                EXPECT_EQ(painted(icon, size, mode), painted(reference, size, mode));
            }
            // Released after all three modes of a size, so each mode but the first reuses sheets
            // decoded for that size.
            releaseToolBarSheets();
        }
    }
}

TEST(DeferredIcon, PagePicturesLookInEverySizeAndStateAsAnIconOfThePicture)
{
    for (const auto& [picture, size, active] : {std::tuple{PICTURE_INSERT_FIELD, QSize(101, 47), true},
             std::tuple{PICTURE_DELETE_FIELD, QSize(101, 47), false},
             std::tuple{PICTURE_FREEFORM_START, QSize(32, 32), true},
             std::tuple{PICTURE_FIELD_BACK, QSize(40, 40), true}}) {
        // The reference holds only the one finished picture, so both icons must report that single
        // size.
        const QIcon reference(pagePicture(picture, size, active));
        const QIcon icon = pageIcon(picture, size, active);
        EXPECT_EQ(icon.availableSizes(), reference.availableSizes());
        for (const QSize& asked : kSizes) {
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
                SCOPED_TRACE(testing::Message()
                    << int(picture) << " " << asked.width() << "x" << asked.height() << " mode " << int(mode));
                EXPECT_EQ(icon.actualSize(asked, mode), reference.actualSize(asked, mode));
                EXPECT_EQ(icon.pixmap(asked, mode).toImage(), reference.pixmap(asked, mode).toImage());
                EXPECT_EQ(painted(icon, asked, mode), painted(reference, asked, mode));
            }
        }
    }
}
