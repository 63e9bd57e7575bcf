// The zoom's arithmetic without a window: its steps, scaled layout, what fits and where the
// window goes on the screen's available area.
#include <gtest/gtest.h>

#include "zoom.h"

namespace
{

// Pins the zoom functions down to exact pixels and percentages. Four groups are table-driven: a
// case struct holds one row, an empty fixture carries it as the test's parameter, the TEST_P body
// makes its checks on that row, and the instantiation supplies the rows and takes each test's
// suffix from `name`. The scaling checks stand in a plain test. No state passes between tests, so
// rows can be added or reordered freely.
struct StepCase {
    // GoogleTest builds the test's name from this, so it must be unique within its table and hold
    // no spaces or punctuation.
    const char *name;
    // `by` counts notches: positive zooms in, negative zooms out.
    int percent, by, expected;
};

class StepFrom : public testing::TestWithParam<StepCase>
{
};

TEST_P(StepFrom, MovesAlongTheStepsAndStopsAtTheEnds)
{
    EXPECT_EQ(zoom::stepFrom(GetParam().percent, GetParam().by), GetParam().expected);
}

// A start between steps counts the nearest step in that direction as the first notch: 137 goes to
// 150 or 125. Zooming out from 87, below the first step, must leave 87 and not jump up to 100.
INSTANTIATE_TEST_SUITE_P(
    Zoom, StepFrom,
    testing::Values(StepCase{"InFromStart", 100, 1, 125}, StepCase{"InPast200", 200, 1, 250},
                    StepCase{"InAtTheTop", 300, 1, 300}, StepCase{"OutAtTheBottom", 100, -1, 100},
                    StepCase{"OutFrom250", 250, -1, 200}, StepCase{"TwoNotchesAtOnce", 150, 2, 200},
                    StepCase{"FarBeyondTheTop", 175, 9, 300},
                    StepCase{"FarBelowTheBottom", 175, -9, 100},
                    // After fitting the window, from between two steps to the next one.
                    StepCase{"InFromAFittedZoom", 137, 1, 150},
                    StepCase{"OutFromAFittedZoom", 137, -1, 125},
                    StepCase{"InFromBelowTheFirstStep", 87, 1, 100},
                    StepCase{"OutFromBelowTheFirstStep", 87, -1, 87}),
    [](const auto &info) { return info.param.name; });

TEST(ZoomScaled, EdgesAreScaledSoThatNeighboursStillTouch)
{
    // Two controls side by side at 125 %: 26 + 697 = 723 is where the next one starts.
    const QRect left = zoom::scaled(QRect(26, 0, 697, 513), 125);
    const QRect right = zoom::scaled(QRect(723, 0, 43, 513), 125);
    EXPECT_EQ(left, QRect(33, 0, 871, 641)); // 32.5 -> 33, 903.75 -> 904
    // QRect::right() is left + width - 1, here 33 + 871 - 1 = 903, hence the + 1 to reach 904.
    EXPECT_EQ(left.right() + 1, right.left());
    EXPECT_EQ(zoom::scaled(QRect(154, 183, 187, 298), 200), QRect(308, 366, 374, 596));
    EXPECT_EQ(zoom::scaled(QRect(-10, -4, 20, 8), 150), QRect(-15, -6, 30, 12));
    // The width lands on a half and rounds up: 1340.5 -> 1341.
    EXPECT_EQ(zoom::scaled(QSize(766, 525), 175), QSize(1341, 919)); // 918.75 -> 919
    EXPECT_EQ(zoom::scaled(11, 125), 14);
}

struct FitCase {
    const char *name;
    int percent;
    QSize available;
    bool fits;
};

class Fits : public testing::TestWithParam<FitCase>
{
};

// The window's client area of 766 x 525 with a frame of 8 x 34, as on the system it was laid out
// on: 774 x 559 outside.
TEST_P(Fits, CountsTheFrameAndBothDirections)
{
    // The frame is added after scaling and is not scaled itself. The 300 % row depends on this:
    // 2298 + 8 = 2306 and 1575 + 34 = 1609 fill the area exactly.
    EXPECT_EQ(zoom::fits(QSize(766, 525), QSize(8, 34), GetParam().percent, GetParam().available),
              GetParam().fits);
}

INSTANTIATE_TEST_SUITE_P(
    Zoom, Fits,
    testing::Values(FitCase{"ExactlyAt100", 100, {774, 559}, true},
                    FitCase{"OnePixelShortAt100", 100, {774, 558}, false},
                    FitCase{"ProjectorAt125", 125, {1024, 768}, true},     // 966 x 690
                    FitCase{"ProjectorNotAt150", 150, {1024, 768}, false}, // 1157 wide
                    FitCase{"FullHdAt175", 175, {1920, 1040}, true},       // 1349 x 953
                    FitCase{"FullHdNotAt200", 200, {1920, 1040}, false},   // 1084 high
                    FitCase{"WideButLowAt200", 200, {4000, 1083}, false},
                    FitCase{"LargeAt300", 300, {2306, 1609}, true}),
    [](const auto &info) { return info.param.name; });

struct PlaceCase {
    const char *name;
    QRect frame, available;
    // Only the top left corner is compared; placing never resizes the window.
    QPoint expected;
};

class Placed : public testing::TestWithParam<PlaceCase>
{
};

TEST_P(Placed, MovesTheLeastDistanceThatMakesItFit)
{
    EXPECT_EQ(zoom::placed(GetParam().frame, GetParam().available), GetParam().expected);
}

// Each axis is settled by itself. An overhanging far edge is pulled back, 1024 - 774 = 250 or 800
// - 559 = 241; a window larger than the area starts at the area's own left or top, which need not
// be 0.
INSTANTIATE_TEST_SUITE_P(
    Zoom, Placed,
    testing::Values(
        PlaceCase{"FitsWhereItIs", {456, 118, 774, 559}, {0, 0, 1920, 1040}, {456, 118}},
        PlaceCase{"ProjectorPushesItLeft", {456, 118, 774, 559}, {0, 0, 1024, 768}, {250, 118}},
        PlaceCase{"PanelAboveAndBeside", {456, 118, 774, 559}, {60, 40, 964, 728}, {250, 118}},
        PlaceCase{"OffTheTopLeft", {-30, -5, 774, 559}, {0, 24, 1024, 744}, {0, 24}},
        PlaceCase{"PushedUpAndLeft", {456, 400, 774, 559}, {0, 0, 1280, 800}, {456, 241}},
        PlaceCase{"WiderThanTheArea", {456, 118, 1548, 1118}, {0, 0, 1024, 768}, {0, 0}},
        PlaceCase{"TallerOnly", {100, 118, 966, 900}, {0, 30, 1280, 800}, {100, 30}},
        PlaceCase{
            "SecondScreenOnTheRight", {456, 118, 774, 559}, {1920, 0, 1024, 768}, {1920, 118}}),
    [](const auto &info) { return info.param.name; });

// The largest whole percentage that fits: 766 × 525 with a 30-pixel title bar.
struct FittingCase {
    const char *name;
    QSize frame, available;
    int expected;
};

class Fitting : public testing::TestWithParam<FittingCase>
{
};

TEST_P(Fitting, TakesTheLargestWholePercentageThatFits)
{
    const FittingCase &c = GetParam();
    const QSize layout(766, 525);
    const int percent = zoom::fitting(layout, c.frame, c.available);
    EXPECT_EQ(percent, c.expected);
    // At the lower limit the result may still not fit, as in the 300 x 200 row, where 75 % needs a
    // width of 575.
    if (percent > zoom::leastFitting) {
        EXPECT_TRUE(zoom::fits(layout, c.frame, percent, c.available));
    }
    // At the upper limit a larger zoom could well fit, so only results below it must fail one
    // percent further up.
    if (percent < zoom::mostFitting) {
        EXPECT_FALSE(zoom::fits(layout, c.frame, percent + 1, c.available));
    }
}

// In the maximised row the width decides: 134 % would need 704 of 705 pixels in height, but 1026
// of 1024 in width.
INSTANTIATE_TEST_SUITE_P(
    Zoom, Fitting,
    testing::Values(
        // 1024 × 768 less a 40-pixel panel: the height decides, 698 / 525 rounds to 133 %.
        FittingCase{"Projector1024x768", {0, 30}, {1024, 728}, 133},
        FittingCase{"Maximised1024x768", {0, 0}, {1024, 705}, 133},
        FittingCase{"FullHd", {0, 30}, {1920, 1040}, 192},
        // QT_SCALE_FACTOR=1.5 on 1024 × 768: 683 × 485 logical pixels, below 100 %.
        FittingCase{"ScaledSmallScreen", {0, 30}, {683, 485}, 86},
        FittingCase{"LargerThanEverNeeded", {0, 0}, {5000, 5000}, 300},
        FittingCase{"TooSmallEvenAtTheLeast", {0, 30}, {300, 200}, 75}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
