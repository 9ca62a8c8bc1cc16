// Reading the font configuration ahead: the fonts are there afterwards, whether the start waited for the
// reading once, twice or never (a start that ends early leaves it to the destructor).
#include "platform/FontConfigurationPreload.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>
#include <gtest/gtest.h>

TEST(FontConfigurationPreload, FontsAreFoundAfterWaitingOnceTwiceOrNever)
{
    {
        platform::FontConfigurationPreload never;
    }
    platform::FontConfigurationPreload preload;
    preload.wait();
    preload.wait();
    EXPECT_FALSE(QFontDatabase::families().isEmpty());
    EXPECT_FALSE(QFontInfo(QFont(QStringLiteral("DejaVu Sans"))).family().isEmpty());
}
