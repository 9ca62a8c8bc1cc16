// Cutting the category-button strip into pictures: sizes that fit, sizes that need padding, and sizes
// that give nothing to cut.
#include "program/shell/PictureStrip.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

const QColor KEY(255, 0, 255);

// Cell k of a strip of cellSize cells stacked vertically is filled with colourOf(k); a one-pixel key
// border around every cell stands for the rounded corners of real buttons.
QColor colourOf(int k)
{
    return QColor::fromHsv((k * 36) % 360, 200, 220);
}

QImage stackedStrip(QSize size, QSize cell)
{
    QImage strip(size, QImage::Format_RGB888);
    strip.fill(KEY);
    QPainter painter(&strip);
    for (int k = 0; k * cell.height() < size.height(); ++k)
        painter.fillRect(1, k * cell.height() + 1, std::min(cell.width(), size.width()) - 2, cell.height() - 2,
            colourOf(k));
    return strip;
}

QColor centreOf(const QPixmap& picture)
{
    return picture.toImage().pixelColor(picture.width() / 2, picture.height() / 2);
}

struct StripCase {
    const char* name;
    QSize strip;
    QSize cell;
    int count;
    int expectedPictures;
    // The strip's cell whose colour each of the first pictures shows in its centre (-1: padding, cut away).
    std::vector<int> centres;
};

class PictureStripSizes : public ::testing::TestWithParam<StripCase> { };

TEST_P(PictureStripSizes, CutsTheExpectedCells)
{
    const StripCase& c = GetParam();
    const QList<QPixmap> pictures = SetImageList(stackedStrip(c.strip, {100, 25}), c.cell, c.count);
    ASSERT_EQ(pictures.size(), c.expectedPictures);
    for (size_t k = 0; k < c.centres.size(); ++k) {
        const QPixmap& picture = pictures[qsizetype(k)];
        EXPECT_EQ(picture.size(), c.cell);
        if (c.centres[k] < 0)
            EXPECT_EQ(centreOf(picture).alpha(), 0) << c.name << " picture " << k;
        else
            EXPECT_EQ(centreOf(picture).rgb(), colourOf(c.centres[k]).rgb()) << c.name << " picture " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Strips, PictureStripSizes,
    ::testing::Values(
        // Ten looks stacked, exactly as the skins ship them.
        StripCase{"exact", {100, 250}, {100, 25}, 10, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        // Only the height is off: padded above and below, the width that fits stays, so the looks follow
        // each other without a blank cell between them.
        StripCase{"height off", {100, 260}, {100, 25}, 10, 10, {0, 1, 2}},
        // Both off: padded on both sides and centred; the right column of cells is padding.
        StripCase{"both off", {110, 260}, {100, 25}, 10, 10, {0, -1, 1, -1}},
        // Any count below 1 takes every whole cell, row by row.
        StripCase{"all cells", {100, 100}, {50, 25}, 0, 8, {0, 0, 1, 1, 2, 2}},
        // Nothing to cut: the caller keeps its pictures.
        StripCase{"no cell width", {100, 250}, {0, 25}, 10, 0, {}},
        StripCase{"no cell height", {100, 250}, {100, 0}, 10, 0, {}},
        StripCase{"empty strip", {0, 0}, {100, 25}, 10, 0, {}}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(PictureStrip, TheBottomLeftColourIsCutAwayAndTheRestStays)
{
    const QList<QPixmap> pictures = SetImageList(stackedStrip({100, 250}, {100, 25}), {100, 25}, 10);
    ASSERT_EQ(pictures.size(), 10);
    const QImage first = pictures[0].toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(first.pixel(0, 0)), 0);     // key border
    EXPECT_EQ(qAlpha(first.pixel(50, 12)), 255); // face
}

TEST(PictureStrip, ZoomedButtonsKeepTheirLooksAndMasksAtAnySize)
{
    const QImage strip = stackedStrip({100, 250}, {100, 25});
    const QList<QPixmap> pictures = zoomedButtonPictures(strip, {150, 30});
    ASSERT_EQ(pictures.size(), 10);
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(pictures[k].size(), QSize(150, 30));
        EXPECT_EQ(centreOf(pictures[k]).rgb(), colourOf(k).rgb()) << k;
    }
    EXPECT_EQ(qAlpha(pictures[3].toImage().convertToFormat(QImage::Format_ARGB32).pixel(0, 29)), 0);
    EXPECT_TRUE(zoomedButtonPictures(strip, {0, 30}).isEmpty());
    EXPECT_TRUE(zoomedButtonPictures(strip, {150, 0}).isEmpty());
}

TEST(PictureStrip, ARowOfTheStripIsItsHundredByTwentyFivePictureStretched)
{
    const QImage strip = stackedStrip({100, 250}, {100, 25});
    const QImage saveLook = stripRowPicture(strip, 2, {75, 20});
    ASSERT_EQ(saveLook.size(), QSize(75, 20));
    EXPECT_EQ(saveLook.pixelColor(37, 10).rgb(), colourOf(1).rgb());
    EXPECT_TRUE(stripRowPicture(strip, 2, {0, 20}).isNull());
}

} // namespace
