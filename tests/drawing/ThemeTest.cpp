/*
 * Pins the constants the editor draws with: lane colours, label texts and the embedded logo
 * images. The pictures are checked twice, first by reading header bytes directly and then by
 * loading and drawing them on a canvas.
 */
#include "editor/drawing/Theme.h"
#include "logo/LogoPng.h"
#include "model/Project.h"
#include "tests/igraphics/Canvas.h"

#include <gtest/gtest.h>

#include <string>

using namespace cpn::theme;
using iplug::igraphics::IColor;

namespace {

TEST(Theme, LanesCycleThroughSixColours)
{
    struct Case {
        int lane;
        Rgb colour;
    };
    // The colour index is the lane modulo 6: 14 gives 2 and 15 gives 3, while 0, 6 and 12 share
    // the first colour.
    const Case cases[] = {
        {0, {255, 77, 66}}, {6, {255, 77, 66}},    {12, {255, 77, 66}}, {5, {184, 108, 255}},
        {14, {240, 220, 60}}, {15, {76, 217, 100}}, {4, {47, 198, 224}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(laneColour(c.lane), c.colour) << c.lane;
    EXPECT_EQ(toColour(kStripField), IColor(255, 38, 42, 51));
    EXPECT_EQ(toColour(kLearnFlash), IColor(255, 232, 193, 77));
}

TEST(Theme, LabelsAreTheUtf8OfTheSpeedAndDirectionSigns)
{
    // The literals are split after the sign because a hex escape takes in all hex digits that
    // follow, so the 4 would become part of the byte.
    const std::string speeds[] = {"\xC3\xB7" "4", "\xC3\xB7" "2", "\xC3\x97" "2/3", "\xC3\x97" "1",
                                  "\xC3\x97" "1.5", "\xC3\x97" "2", "\xC3\x97" "3", "\xC3\x97" "4"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(kLabelSpeed[i], speeds[i]) << i;
    // Ties the table's order to the enum: reordering either one alone would show wrong labels.
    EXPECT_EQ(std::string(kLabelSpeed[int(cpn::Speed::Mul1)]), "\xC3\x97" "1");
    EXPECT_EQ(std::string(kLabelDirection[int(cpn::Direction::Forward)]), "\xE2\x86\x92");
    EXPECT_EQ(std::string(kLabelDirection[int(cpn::Direction::Reverse)]), "\xE2\x86\x90");
    EXPECT_EQ(std::string(kLabelDirection[int(cpn::Direction::PingPong)]), "\xE2\x86\x94");
}

TEST(Theme, LogosAreRgbaPngFilesOfTheirSizes)
{
    struct Case {
        const char* name;
        const unsigned char* data;
        int size;
        int width;
        int height;
    };
    // sizeof gives the byte count only while the images are arrays, not pointers.
    const Case cases[] = {
        {"Clatterpine-logo.png", cpn::logo::kPng, int(sizeof cpn::logo::kPng), 252, 20},
        {"Quenmarsh.png", cpn::logo::kQnmPng, int(sizeof cpn::logo::kQnmPng), 158, 22},
    };
    for (const Case& c : cases) {
        // The header: 8 bits per channel, colour type 6 (RGBA), not interlaced.
        ASSERT_GT(c.size, 33);
        // A PNG starts with an 8-byte signature and a 4-byte chunk length, so the first chunk's
        // type is at 12. That chunk ends at byte 33, which the size check above covers.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(c.data) + 12, 4), "IHDR");
        EXPECT_EQ(c.data[24], 8);
        EXPECT_EQ(c.data[25], 6);
        EXPECT_EQ(c.data[28], 0);

        cpn::test::Canvas canvas(300, 40);
        const auto bitmap = canvas.g.LoadBitmap(c.name, c.data, c.size);
        ASSERT_TRUE(bitmap.IsValid()) << c.name;
        EXPECT_EQ(bitmap.W(), c.width);
        EXPECT_EQ(bitmap.H(), c.height);
        canvas.g.DrawFittedBitmap(bitmap, iplug::igraphics::IRECT(0, 0, c.width * 0.6f, c.height * 0.6f));
        EXPECT_GT(canvas.inkedPixels(), 50) << c.name; // a wordmark, not an empty picture
    }
}

} // namespace
