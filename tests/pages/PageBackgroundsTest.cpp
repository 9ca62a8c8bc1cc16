#include "pages/NameRegistry.h"
#include "pages/PageBackgrounds.h"
#include "shell/CompactPixmap.h"

#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <gtest/gtest.h>

// Every page shows the picture stretched as a label with scaled contents shows it, from one stretched
// copy that all pages share.
TEST(PageBackgrounds, PagesShowThePictureStretchedFromOneSharedCopy)
{
    QImage picture(40, 30, QImage::Format_RGB32); // as the skin files decode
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
    // Held in the compact form, drawn as the full one.
    backgrounds.setPicture(compactPixmap(picture)); // on pages there already and on those made later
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
        const auto pixels
            = [](QWidget& widget) { return widget.grab().toImage().convertToFormat(QImage::Format_RGB32); };
        const QImage shown = pixels(*label);
        const QImage expected = pixels(reference);
        ASSERT_EQ(shown.size(), expected.size()) << page;
        int differing = 0; // smoothing may round a few edge pixels by a step or two
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QColor a = shown.pixelColor(x, y), b = expected.pixelColor(x, y);
                if (std::abs(a.red() - b.red()) > 3 || std::abs(a.green() - b.green()) > 3
                    || std::abs(a.blue() - b.blue()) > 3)
                    ++differing;
            }
        EXPECT_LE(differing, shown.width() * shown.height() / 100) << page;
        // Every page holds the one shared picture, never a copy at its own size.
        EXPECT_EQ(label->pixmap().cacheKey(), backgrounds.backgroundOf(1)->pixmap().cacheKey()) << page;
        EXPECT_EQ(label->pixmap().size(), picture.size()) << page;
    }
}
