#include "pages/NameRegistry.h"
#include "pages/PageBackgrounds.h"

#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <gtest/gtest.h>

// Every page shows the picture stretched as a label with scaled contents shows it, from one stretched
// copy that all pages share.
TEST(PageBackgrounds, PagesShowThePictureStretchedFromOneSharedCopy)
{
    QImage picture(40, 30, QImage::Format_RGB888);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixelColor(x, y, QColor(x * 6, y * 8, (x * y) % 256));
    QStackedWidget notebook;
    notebook.resize(330, 170);
    for (int page = 0; page < 2; ++page)
        notebook.addWidget(new QWidget);
    TNameRegistry registry;
    TPageBackgrounds backgrounds(notebook, registry);
    backgrounds.createBackgroundImage(1);
    backgrounds.setPicture(picture); // on pages there already and on those made later
    backgrounds.createBackgroundImage(2);
    notebook.show();

    QLabel reference;
    reference.setScaledContents(true);
    reference.setPixmap(QPixmap::fromImage(picture));
    for (int page = 1; page <= 2; ++page) {
        notebook.setCurrentIndex(page - 1);
        QLabel* label = backgrounds.backgroundOf(page);
        ASSERT_NE(label, nullptr);
        reference.resize(label->size());
        const auto pixels = [](QWidget& widget) { return widget.grab().toImage().convertToFormat(QImage::Format_RGB32); };
        EXPECT_EQ(pixels(*label), pixels(reference)) << page;
    }
    const QSize size = backgrounds.backgroundOf(1)->size();
    EXPECT_EQ(backgrounds.stretchedPicture(size, 1).cacheKey(), backgrounds.stretchedPicture(size, 1).cacheKey());
}
