#include "editor/logic/GridItems.h"
#include "tools/scenes/EditorScenes.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using cpn::scenes::EditorCanvas;
using cpn::scenes::EditorScene;

namespace {

// Pictures of whole scenes, compared channel by channel. CPN_UPDATE_GOLDEN=1 writes them anew; a
// mismatch leaves the picture and a difference image (red where it differs) in the build folder.
// Antialiasing that differs between Cairo versions moves a few pixels here and there, while a changed
// colour or shape moves many in one place: the outliers must be few over the whole picture and fewer
// still in any square of kTile pixels.
constexpr int kTolerance = 3;
constexpr double kOutlierShare = 0.0005;
constexpr int kTile = 16;
constexpr int kTileOutliers = 24;

struct Surface {
    cairo_surface_t* s;
    explicit Surface(cairo_surface_t* surface) : s(surface) {}
    ~Surface() { cairo_surface_destroy(s); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    bool ok() const { return cairo_surface_status(s) == CAIRO_STATUS_SUCCESS; }
    int w() const { return cairo_image_surface_get_width(s); }
    int h() const { return cairo_image_surface_get_height(s); }
    uint32_t* row(int y) const
    {
        return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s));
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

struct Comparison {
    long outliers = 0;
    long allowed = 0;
    int worstTile = 0; // the outliers of the square that holds the most
    bool passes() const { return outliers <= allowed && worstTile <= kTileOutliers; }
};

// Compares two pictures of one size; diff, when given, becomes the difference image.
Comparison compare(const Surface& want, const Surface& got, Surface* diff = nullptr)
{
    Comparison c;
    const int tilesAcross = (got.w() + kTile - 1) / kTile;
    std::vector<int> tiles(size_t(tilesAcross * ((got.h() + kTile - 1) / kTile)), 0);
    if (diff)
        cairo_surface_flush(diff->s);
    for (int y = 0; y < got.h(); ++y) {
        for (int x = 0; x < got.w(); ++x) {
            const bool differs = channelGap(want.row(y)[x], got.row(y)[x]) > kTolerance;
            c.outliers += differs;
            tiles[size_t(y / kTile * tilesAcross + x / kTile)] += differs;
            if (diff)
                diff->row(y)[x] = differs ? 0xFFFF0000u : ((got.row(y)[x] >> 2) & 0x3F3F3F3Fu) | 0xFF000000u;
        }
    }
    if (diff)
        cairo_surface_mark_dirty(diff->s);
    c.allowed = long(kOutlierShare * double(got.w() * got.h()));
    c.worstTile = *std::max_element(tiles.begin(), tiles.end());
    return c;
}

const cpn::scenes::NamedScene& named(const std::string& name)
{
    for (const cpn::scenes::NamedScene& s : cpn::scenes::kNamedScenes)
        if (name == s.name)
            return s;
    return cpn::scenes::kNamedScenes[0];
}

std::string goldenOf(const std::string& name)
{
    return std::string(CPN_GOLDEN_DIR) + "/" + name + ".png";
}

class EditorGolden : public testing::TestWithParam<const char*> {};

TEST_P(EditorGolden, MatchesItsPicture)
{
    const std::string name = GetParam();
    EditorScene scene;
    named(name).setup(scene);
    EditorCanvas canvas(scene);
    canvas.paint();
    const std::string golden = goldenOf(name);
    const std::string actual = std::string(CPN_GOLDEN_OUT) + "/" + name + "-actual.png";
    const char* update = std::getenv("CPN_UPDATE_GOLDEN");
    if (update && std::strcmp(update, "1") == 0) {
        ASSERT_TRUE(canvas.g.WritePng(golden));
        GTEST_SKIP() << "wrote " << golden;
    }
    ASSERT_TRUE(canvas.g.WritePng(actual));
    const Surface want(cairo_image_surface_create_from_png(golden.c_str()));
    const Surface got(cairo_image_surface_create_from_png(actual.c_str()));
    ASSERT_TRUE(want.ok()) << "no picture " << golden << "; CPN_UPDATE_GOLDEN=1 writes it";
    ASSERT_TRUE(got.ok());
    ASSERT_EQ(want.w(), got.w());
    ASSERT_EQ(want.h(), got.h());

    Surface diff(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, got.w(), got.h()));
    const Comparison c = compare(want, got, &diff);
    if (!c.passes())
        cairo_surface_write_to_png(diff.s, (std::string(CPN_GOLDEN_OUT) + "/" + name + "-diff.png").c_str());
    EXPECT_LE(c.outliers, c.allowed) << name << ": see " << CPN_GOLDEN_OUT;
    EXPECT_LE(c.worstTile, kTileOutliers) << name << ": see " << CPN_GOLDEN_OUT;
}

std::vector<const char*> sceneNames()
{
    std::vector<const char*> names;
    for (const cpn::scenes::NamedScene& s : cpn::scenes::kNamedScenes)
        names.push_back(s.name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Scenes, EditorGolden, testing::ValuesIn(sceneNames()),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string n = info.param;
                             for (char& c : n)
                                 if (c == '-')
                                     c = '_';
                             return n;
                         });

uint8_t channel(uint32_t pixel, int shift)
{
    return uint8_t((pixel >> shift) & 255u);
}

// Gives the text of a rectangle of an opaque picture another colour over the same background, keeping
// each pixel's coverage, as a label drawn in the wrong colour would look.
void recolour(Surface& picture, const cpn::Rect& r, uint32_t background, uint32_t text, uint32_t replacement)
{
    cairo_surface_flush(picture.s);
    for (int y = int(r.y); y < int(r.y + r.height); ++y) {
        for (int x = int(r.x); x < int(r.x + r.width); ++x) {
            uint32_t& pixel = picture.row(y)[x];
            // The channel with the widest span between background and text reads the coverage best.
            int best = 0;
            for (int shift = 0; shift < 24; shift += 8)
                if (std::abs(channel(text, shift) - channel(background, shift))
                    > std::abs(channel(text, best) - channel(background, best)))
                    best = shift;
            const double coverage = std::clamp(double(channel(pixel, best) - channel(background, best))
                                                   / double(channel(text, best) - channel(background, best)),
                                               0.0, 1.0);
            uint32_t out = 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                const double v = channel(background, shift) + coverage * (channel(replacement, shift) - channel(background, shift));
                out |= uint32_t(v + 0.5) << shift;
            }
            pixel = out;
        }
    }
    cairo_surface_mark_dirty(picture.s);
}

// Moves isolated pixels by more than the tolerance, spread evenly over the picture, as rasterising that
// differs slightly between versions does.
void scatterNoise(Surface& picture, int count)
{
    cairo_surface_flush(picture.s);
    const long pixels = long(picture.w()) * picture.h();
    for (int i = 0; i < count; ++i) {
        const long at = (2 * i + 1) * pixels / (2L * count);
        uint32_t& pixel = picture.row(int(at / picture.w()))[at % picture.w()];
        pixel ^= 0x00101010u;
    }
    cairo_surface_mark_dirty(picture.s);
}

// The comparison lets noise spread over the picture pass and catches one label drawn in another colour.
TEST(EditorGoldenComparison, CatchesOneRecolouredLabelAndPassesScatteredNoise)
{
    EditorScene scene;
    const cpn::Rect item = scene.editor.layout(scene.view.width, scene.view.height).laneItem(0, cpn::LaneItem::Learn);
    const cpn::Rect label{item.x + 3.0f, item.y + 3.0f, item.width - 6.0f, item.height - 6.0f}; // inside the field
    const struct {
        const char* what;
        bool recoloured;
        int noise;
        bool passes;
    } cases[] = {
        {"the golden itself", false, 0, true},
        {"the learn button's label in the dim colour", true, 0, false},
        {"noise of most of the allowed share", false, 200, true},
    };
    for (const auto& c : cases) {
        const Surface want(cairo_image_surface_create_from_png(goldenOf("default").c_str()));
        Surface got(cairo_image_surface_create_from_png(goldenOf("default").c_str()));
        ASSERT_TRUE(want.ok() && got.ok());
        if (c.recoloured)
            recolour(got, label, 0xFF262A33u, 0xFFDDDDEEu, 0xFF99AAAAu);
        scatterNoise(got, c.noise);
        const Comparison result = compare(want, got);
        EXPECT_EQ(result.passes(), c.passes)
            << c.what << ": " << result.outliers << " outliers, " << result.worstTile << " in one square";
        if (c.recoloured) {
            EXPECT_LE(result.outliers, result.allowed) << "the share alone would let it pass";
        }
    }
}

} // namespace
