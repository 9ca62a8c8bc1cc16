// The skin and the save indicator in the real program, seen on its screenshots.
#include "TypingSession.h"

#include "shared/LoadSaveUser.h"
#include "shared/ZoomHelper.h"
#include "shell/PictureStrip.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace {

struct SkinEndToEnd : e2e::TypingSession {
    std::unique_ptr<e2e::ProgramCopy> copy;
    QString folder;
    QProcess* cv = nullptr;
    QString window;

    void SetUp() override
    {
        TypingSession::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(e2e::toolInstalled(QStringLiteral("import")))
            << "imagemagick's import is needed for screenshots (scripts/packages.txt)";
        copy = std::make_unique<e2e::ProgramCopy>(*display);
        ASSERT_TRUE(copy->valid());
        folder = copy->folder() + u'/';
    }

    QImage screenshot() const
    {
        const QString file = folder + QStringLiteral("screen.png");
        QFile::remove(file);
        if (!display->screenshot(window, file))
            return {};
        return QImage(file).convertToFormat(QImage::Format_RGB32);
    }
    // The layout of the window as the program computes it for the window's size.
    TLayoutMetrics layoutOf(const QImage& shot) const
    {
        const std::optional<QString> screen = xdotool({QStringLiteral("getdisplaygeometry")});
        const int screenHeight = screen ? screen->trimmed().split(u' ').value(1).toInt() : shot.height();
        const bool toolBars = loadUser(folder + "User.xml", folder).userMenuBarVisible;
        return computeMainWindowLayout(shot.height(), shot.width(), shot.height(), screenHeight, toolBars);
    }
    // Polls screenshots until test holds for one (no fixed waits).
    bool screenSoon(const std::function<bool(const QImage&)>& test) const
    {
        return e2e::waitUntil([&] {
            const QImage shot = screenshot();
            return !shot.isNull() && test(shot);
        });
    }
};

bool near(QColor a, QColor b, int tolerance = 24)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// Share of the pixels of rect in shot that match picture (stretched to the rect) within the tolerance.
double likeness(const QImage& shot, QRect rect, const QImage& picture)
{
    const QImage expected = picture.scaled(rect.size()).convertToFormat(QImage::Format_RGB32);
    int same = 0;
    for (int y = 0; y < rect.height(); ++y)
        for (int x = 0; x < rect.width(); ++x)
            same += near(shot.pixelColor(rect.topLeft() + QPoint(x, y)), expected.pixelColor(x, y)) ? 1 : 0;
    return rect.isEmpty() ? 0 : double(same) / (rect.width() * rect.height());
}

TEST_F(SkinEndToEnd, TypingShowsTheSaveIndicatorAndSwitchingCategoryHidesIt)
{
    window = startAndWait(*copy, cv);
    ASSERT_FALSE(window.isEmpty());
    const QImage before = screenshot();
    ASSERT_FALSE(before.isNull());
    const TLayoutMetrics layout = layoutOf(before);
    const QRect indicator = elementRect(layout, u"cbtSaveButton");
    // The first start chooses the first shipped skin; the indicator shows its strip's second picture.
    const QImage strip(folder + QStringLiteral("Skins/2012/Buttons.Bmp"));
    ASSERT_FALSE(strip.isNull());
    const QImage saveLook = stripRowPicture(strip, 2, indicator.size());
    // Its left edge: clear of the caption in the middle.
    const QRect edge(indicator.left() + 2, indicator.top() + 3, 8, indicator.height() - 6);
    const QImage edgeLook = saveLook.copy(2, 3, 8, indicator.height() - 6);
    const auto indicatorShown = [&](const QImage& shot) { return likeness(shot, edge, edgeLook) > 0.9; };
    EXPECT_FALSE(indicatorShown(before));

    ASSERT_TRUE(type(window, {"n", "o", "t", "e"}));
    EXPECT_TRUE(screenSoon(indicatorShown));

    // A click on the second category button saves the first category and shows the second.
    const QRect second(layout.categoryButtonLeft,
        layout.categoryButtonTop + layout.categoryButtonHeight + layout.categoryButtonGap, layout.categoryButtonWidth,
        layout.categoryButtonHeight);
    ASSERT_TRUE(
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(second.center().x()),
            QString::number(second.center().y()), QStringLiteral("click"), QStringLiteral("1")}));
    EXPECT_TRUE(screenSoon([&](const QImage& shot) { return !indicatorShown(shot); }));
    EXPECT_TRUE(e2e::bytesOf(folder + "01-01-Category.cvw").contains("note"));
    ASSERT_EQ(copy->close(cv, window), 0);
}

TEST_F(SkinEndToEnd, TheSkinThatUserXmlNamesIsDrawn)
{
    window = startAndWait(*copy, cv);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_EQ(copy->close(cv, window), 0);
    TUser user = loadUser(folder + "User.xml", folder);
    user.userSkinFolder = folder + QStringLiteral("Skins/Vista");
    ASSERT_EQ(saveUser(user, folder + "User.xml", true), RESULT_LOADSAVEOKAY);

    window = startAndWait(*copy, cv);
    ASSERT_FALSE(window.isEmpty());
    // The arrow to the next column is the skin's picture, pixel for pixel up to JPEG-free rounding, once drawn.
    const QImage vista(folder + QStringLiteral("Skins/Vista/ArrowDown.Bmp"));
    const QImage other(folder + QStringLiteral("Skins/2012/ArrowDown.Bmp"));
    QImage shot;
    QRect arrow;
    EXPECT_TRUE(screenSoon([&](const QImage& drawn) {
        shot = drawn;
        arrow = elementRectExtra(layoutOf(shot), u"imgArrowDown");
        return likeness(shot, arrow, vista) > 0.95;
    }));
    EXPECT_LT(likeness(shot, arrow, other), 0.8);
    ASSERT_EQ(copy->close(cv, window), 0);
}

} // namespace
