/*
 * Checks how the colour button draws and reacts to the mouse by sending it enter, leave, press,
 * move and release events and sampling pixels of a rendered image of it. The face colour is read
 * at the centre and the bevel at points on each edge, so each state (flat, hot, pressed, latched)
 * is told apart by colours alone. Captions and pictures are located by the bounding box of one
 * colour. A press stays in effect until a release is sent, so the order of events within a test
 * matters.
 */
#include "shared/QWColorButton.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

QImage look(TQWColorButton& button)
{
    // Converting to RGB32 lets pixel colours be compared exactly with the opaque colours the tests
    // expect.
    return button.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QColor at(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

void send(TQWColorButton& button, QEvent::Type type, QPoint position)
{
    // Buttons held after the event: none after a release, the left button otherwise; a move
    // reports no button of its own.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, QPointF(position), QPointF(button.mapToGlobal(position)),
        type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&button, &event);
}

void hover(TQWColorButton& button, bool inside)
{
    if (inside) {
        QEnterEvent event(QPointF(2, 2), QPointF(2, 2), QPointF(button.mapToGlobal(QPoint(2, 2))));
        QCoreApplication::sendEvent(&button, &event);
    } else {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(&button, &event);
    }
}

// Bounding box of the pixels of one colour.
QRect boxOf(const QImage& image, const QColor& color)
{
    // A null rectangle grows to the first pixel found, so the result stays empty when the colour
    // is absent.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == color)
                box |= QRect(x, y, 1, 1);
    return box;
}

const QColor WHITE(255, 255, 255);
const QColor GREY(128, 128, 128);

} // namespace

TEST(ColorButton, DefaultsAndTheLookOfEachState)
{
    TQWColorButton button;
    EXPECT_EQ(button.size(), QSize(24, 24));
    EXPECT_EQ(button.marginHorizontal(), 8);
    EXPECT_TRUE(button.flat());
    EXPECT_TRUE(button.hotTrack());

    struct State {
        const char* name;
        bool over, pressed;
        QColor face, topLeft, bottomRight;
    };
    const QColor silver(192, 192, 192), yellow(255, 255, 0), darkGrey(169, 169, 169);
    const State states[] = {
        {"normal, flat", false, false, silver, silver, silver}, // no bevel until the mouse enters
        {"hot", true, false, yellow, WHITE, GREY},
        {"pressed", true, true, darkGrey, GREY, WHITE},
    };
    // The hover and press of one state carry into the next: the pressed state keeps the mouse over
    // the button from the hot state.
    for (const State& s : states) {
        hover(button, s.over);
        if (s.pressed)
            send(button, QEvent::MouseButtonPress, {5, 5});
        const QImage image = look(button);
        EXPECT_EQ(at(image, 12, 12), s.face) << s.name;
        // (5,0) and (0,5) lie on the top and left edges, (5,23) and (23,5) on the bottom and right
        // edges of the 24 by 24 button; pressing swaps the light and dark sides.
        EXPECT_EQ(at(image, 5, 0), s.topLeft) << s.name;
        EXPECT_EQ(at(image, 0, 5), s.topLeft) << s.name;
        EXPECT_EQ(at(image, 5, 23), s.bottomRight) << s.name;
        EXPECT_EQ(at(image, 23, 5), s.bottomRight) << s.name;
    }
    send(button, QEvent::MouseButtonRelease, {5, 5});
    hover(button, false);
    button.setFlat(false);
    // A button that is not flat draws its bevel without the mouse over it.
    EXPECT_EQ(at(look(button), 5, 0), WHITE);
    button.setHotTrack(false);
    hover(button, true);
    // With hot tracking off, hovering no longer turns the face yellow.
    EXPECT_EQ(at(look(button), 12, 12), silver);

    button.setLatching(true);
    hover(button, false);
    send(button, QEvent::MouseButtonPress, {5, 5});
    send(button, QEvent::MouseButtonRelease, {5, 5});
    // A latching button stays down after its press and release.
    EXPECT_TRUE(button.down());
    EXPECT_EQ(at(look(button), 12, 12), darkGrey); // latched down
}

TEST(ColorButton, ClickOnlyForAPressThatBeganAndEndedOnTheButton)
{
    TQWColorButton button;
    button.setLatching(true);
    int clicks = 0;
    QObject::connect(&button, &TQWColorButton::onclick, [&] { ++clicks; });
    std::vector<QString> order;
    QObject::connect(&button, &TQWColorButton::onclick, [&] { order.push_back("click"); });
    QObject::connect(&button, &TQWColorButton::OnMouseUp, [&] { order.push_back("up"); });

    send(button, QEvent::MouseButtonPress, {5, 5});
    send(button, QEvent::MouseButtonRelease, {5, 5});
    EXPECT_EQ(clicks, 1);
    // Both onclick handlers run before OnMouseUp, in the order they were connected.
    EXPECT_EQ(order, (std::vector<QString>{"click", "up"}));
    EXPECT_TRUE(button.down());

    // Pressed here, released outside: no click, but a latching button still toggles.
    send(button, QEvent::MouseButtonPress, {5, 5});
    // (40,40) lies outside the 24 by 24 button.
    send(button, QEvent::MouseMove, {40, 40});
    send(button, QEvent::MouseButtonRelease, {40, 40});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button.down());
    EXPECT_FALSE(button.pushedDown());

    // A release without a press that began here.
    send(button, QEvent::MouseButtonRelease, {5, 5});
    EXPECT_EQ(clicks, 1);
}

TEST(ColorButton, PictureIsTiledOverTheFaceInEveryState)
{
    TQWColorButton button;
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(QColor(0, 0, 200));
    // One red pixel in each blue tile marks where each tile starts.
    picture.setPixelColor(0, 0, QColor(200, 0, 0));
    button.setBackBitmap(picture);
    picture.fill(Qt::green); // the button keeps its own copy
    for (bool pressed : {false, true}) {
        if (pressed)
            send(button, QEvent::MouseButtonPress, {5, 5});
        const QImage image = look(button);
        // Tile corners at 10 and 20 show red whether pressed or not; points on row or column 0 are
        // not checked.
        for (int x : {0, 10, 20})
            for (int y : {0, 10, 20})
                if (x > 0 && y > 0) {
                    EXPECT_EQ(at(image, x, y), QColor(200, 0, 0)) << x << "," << y;
                }
        EXPECT_EQ(at(image, 15, 15), QColor(0, 0, 200));
        EXPECT_EQ(at(image, 22, 22), QColor(0, 0, 200)); // clipped third tile
    }
}

TEST(ColorButton, CaptionOfAPressedButtonSitsOnePixelLowerAndFurtherRight)
{
    TQWColorButton button;
    button.resize(80, 24);
    button.setCaption("Abc");
    button.setFontColor(QColor(0, 0, 255));
    // The same colour up and down, so one bounding box search finds the caption in both states.
    button.setDownFontColor(QColor(0, 0, 255));
    const QRect rest = boxOf(look(button), QColor(0, 0, 255));
    send(button, QEvent::MouseButtonPress, {5, 5});
    const QRect pressed = boxOf(look(button), QColor(0, 0, 255));
    ASSERT_FALSE(rest.isEmpty());
    EXPECT_EQ(pressed, rest.translated(1, 1));

    button.setAlignment(TQWColorButton::LEFTJUSTIFY);
    send(button, QEvent::MouseButtonRelease, {5, 5});
    const QRect left = boxOf(look(button), QColor(0, 0, 255));
    // Left-justified text starts at or after the 8-pixel margin and left of the centred caption.
    EXPECT_GE(left.left(), 8);
    EXPECT_LT(left.left(), rest.left());
}

TEST(ColorButton, AnAmpersandMarksTheShortcutLetterAndADoubledOneDrawsOne)
{
    // Measures the caption of a left-justified button: a flat button the mouse is not over draws
    // no bevel, so every pixel unlike the face belongs to the caption.
    const auto inkOf = [](const QString& caption) {
        TQWColorButton button;
        button.resize(160, 24);
        button.setAlignment(TQWColorButton::LEFTJUSTIFY);
        button.setCaption(caption);
        // Every pixel that is not the face: the caption with its smoothed edges.
        const QImage image = look(button);
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) != button.color())
                    box |= QRect(x, y, 1, 1);
        return box;
    };
    const QRect plain = inkOf("OK");
    const QRect marked = inkOf("&OK");
    ASSERT_FALSE(plain.isEmpty());
    // No "&" is drawn: the caption covers the same columns (an underline may run one pixel further).
    EXPECT_NEAR(marked.left(), plain.left(), 1);
    EXPECT_NEAR(marked.right(), plain.right(), 1);

    const int ampersand = QFontMetrics(TQWColorButton().font()).horizontalAdvance(u'&');
    // Doubling the ampersand adds one drawn ampersand: the width grows by its advance, give or
    // take 2 pixels.
    const int doubled = inkOf("A&&B").width() - inkOf("AB").width();
    EXPECT_NEAR(doubled, ampersand, 2);
}
