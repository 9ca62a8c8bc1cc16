#include "mainwindow/WindowZoomRules.h"

#include <gtest/gtest.h>

// A window the user left alone keeps its zoom from start to start on any screen; one the user sized
// takes its share of this screen.
TEST(WindowZoomRules, TheStoredZoomStaysWhileTheWindowHasItsSize)
{
    struct Case {
        int screen;
        int32_t stored;
        int length;   // the window's length when it is left
        int32_t kept; // what is stored then
    };
    const Case cases[] = {
        {1600, 9000, 1440, 9000}, {1366, 9000, 1229, 9000}, // 1229 pixels alone would be 8997
        {768, 9000, 691, 9000},                             // 691.2
        {1366, 9000, 1230, 9004},                           // sized by the user
        {1366, 9000, 1000, 7320}, {1024, 100000, 10240, 100000}, {1024, 9003, 922, 9003},
        {0, 9000, 500, 9000}, // no screen: nothing to measure against
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zoomOfWindowLength(c.length, c.screen, c.stored), c.kept) << c.screen << " " << c.length;
        EXPECT_EQ(zoomOfWindowLength(windowLengthOfZoom(c.screen, c.kept), c.screen, c.kept), c.kept);
    }
    EXPECT_EQ(windowLengthOfZoom(1366, 9000), 1229);
    EXPECT_EQ(windowLengthOfZoom(1024, 9000), 922); // 921.6
    EXPECT_EQ(windowLengthOfZoom(1000, 9005), 900); // 900.5: half to even
}
