#include "categories/FramePacing.h"

#include <QApplication>
#include <QPaintEvent>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

struct TCountingWindow : QWidget {
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

} // namespace

// Within a frame the window's paint waits while other events run; the end of the loop paints what waited.
TEST(FramePacing, HoldsPaintsWithinAFrameButNotOtherEventsAndPaintsAtTheEnd)
{
    TCountingWindow window;
    window.resize(200, 100);
    window.show();
    for (int i = 0; i < 20 && window.paints == 0; ++i)
        QApplication::processEvents();
    TFramePacing pacing(window, 60 * 60 * 1000);

    window.update();
    pacing.processEvents(); // the first paint of a loop goes through
    const int painted = window.paints;
    EXPECT_GT(painted, 0);

    bool timerRan = false;
    QTimer::singleShot(0, &window, [&] { timerRan = true; });
    window.update();
    pacing.processEvents();
    EXPECT_TRUE(timerRan);
    EXPECT_EQ(window.paints, painted);

    pacing.end();
    QApplication::processEvents();
    EXPECT_GT(window.paints, painted);
}
