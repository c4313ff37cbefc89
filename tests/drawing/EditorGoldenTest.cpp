/*
 * Paints named editor scenes and compares each picture with a stored PNG. The parameter picks a
 * scene whose setup fills an EditorScene; an EditorCanvas paints it, and the picture is written to
 * disk and read back, so both sides come through the same PNG reader. Update mode writes the
 * stored picture and skips before any comparison.
 */
#include "tools/scenes/EditorScenes.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

using cpn::scenes::EditorCanvas;
using cpn::scenes::EditorScene;

namespace {

// Pictures of whole scenes, compared channel by channel. CPN_UPDATE_GOLDEN=1 writes them anew; a
// mismatch leaves the picture and a difference image (red where it differs) in the build folder.
constexpr int kTolerance = 3;
// Share of pixels that may exceed the tolerance: 1000 x 600 pixels allow 300.
constexpr double kOutlierShare = 0.0005;

// Owns one cairo surface; copying is deleted because two owners would destroy it twice. Cairo's
// create functions return a surface in an error state on failure, so ok() must come before the
// pixels are used.
struct Surface {
    cairo_surface_t* s;
    explicit Surface(cairo_surface_t* surface) : s(surface) {}
    ~Surface() { cairo_surface_destroy(s); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    bool ok() const { return cairo_surface_status(s) == CAIRO_STATUS_SUCCESS; }
    int w() const { return cairo_image_surface_get_width(s); }
    int h() const { return cairo_image_surface_get_height(s); }
    const uint32_t* row(int y) const
    {
        return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s));
    }
};

int channelGap(uint32_t a, uint32_t b)
{
    int gap = 0;
    // Casting to int first keeps the difference from wrapping: 0x10 against 0x13 gives 3, just
    // within the tolerance.
    for (int shift = 0; shift < 32; shift += 8)
        gap = std::max(gap, std::abs(int((a >> shift) & 255u) - int((b >> shift) & 255u)));
    return gap;
}

const cpn::scenes::NamedScene& named(const std::string& name)
{
    for (const cpn::scenes::NamedScene& s : cpn::scenes::kNamedScenes)
        if (name == s.name)
            return s;
    return cpn::scenes::kNamedScenes[0];
}

class EditorGolden : public testing::TestWithParam<const char*> {};

TEST_P(EditorGolden, MatchesItsPicture)
{
    const std::string name = GetParam();
    EditorScene scene;
    named(name).setup(scene);
    EditorCanvas canvas(scene);
    canvas.paint();
    const std::string golden = std::string(CPN_GOLDEN_DIR) + "/" + name + ".png";
    const std::string actual = std::string(CPN_GOLDEN_OUT) + "/" + name + "-actual.png";
    const char* update = std::getenv("CPN_UPDATE_GOLDEN");
    if (update && std::strcmp(update, "1") == 0) {
        ASSERT_TRUE(canvas.g.WritePng(golden));
        GTEST_SKIP() << "wrote " << golden;
    }
    // Written before the stored picture is opened, so a first run without one still leaves
    // something to look at.
    ASSERT_TRUE(canvas.g.WritePng(actual));
    const Surface want(cairo_image_surface_create_from_png(golden.c_str()));
    const Surface got(cairo_image_surface_create_from_png(actual.c_str()));
    ASSERT_TRUE(want.ok()) << "no picture " << golden << "; CPN_UPDATE_GOLDEN=1 writes it";
    ASSERT_TRUE(got.ok());
    // The loop below indexes both pictures by got's size, so the sizes must agree.
    ASSERT_EQ(want.w(), got.w());
    ASSERT_EQ(want.h(), got.h());

    Surface diff(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, got.w(), got.h()));
    cairo_surface_flush(diff.s);
    long outliers = 0;
    for (int y = 0; y < got.h(); ++y) {
        auto* out = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(diff.s) + y * cairo_image_surface_get_stride(diff.s));
        for (int x = 0; x < got.w(); ++x) {
            const bool differs = channelGap(want.row(y)[x], got.row(y)[x]) > kTolerance;
            outliers += differs;
            // Matching pixels are dimmed to a quarter, 0x80 to 0x20; the mask clears bits shifted
            // in from the neighbouring channel.
            out[x] = differs ? 0xFFFF0000u : ((got.row(y)[x] >> 2) & 0x3F3F3F3Fu) | 0xFF000000u;
        }
    }
    cairo_surface_mark_dirty(diff.s);
    const long allowed = long(kOutlierShare * double(got.w() * got.h()));
    if (outliers > allowed)
        cairo_surface_write_to_png(diff.s, (std::string(CPN_GOLDEN_OUT) + "/" + name + "-diff.png").c_str());
    EXPECT_LE(outliers, allowed) << name << ": see " << CPN_GOLDEN_OUT;
}

INSTANTIATE_TEST_SUITE_P(Scenes, EditorGolden, testing::Values("default", "playing", "options-seven", "pressed"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // Test names take no hyphen: options-seven becomes options_seven,
                             // while the picture file keeps its name.
                             std::string n = info.param;
                             for (char& c : n)
                                 if (c == '-')
                                     c = '_';
                             return n;
                         });

} // namespace
