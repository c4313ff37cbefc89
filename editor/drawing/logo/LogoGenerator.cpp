// Writes the two wordmarks the editor's footer shows: Clatterpine-logo.png (252 x 20) and Quenmarsh.png
// (158 x 22), the names in light letters spread over a transparent background.
#include "editor/drawing/Theme.h"
#include "platform/igraphics/cairo/IGraphicsCairo.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace iplug::igraphics;

namespace {

// Draws the word letter by letter because the spacing is its own: a first pass measures the
// letters, a second places them. Returns false when the font does not load, otherwise the result
// of writing the PNG.
bool writeWordmark(const std::string& path, const char* word, int width, int height, const IColor& colour)
{
    IGEditorDelegate delegate;
    IGraphicsCairo g(delegate, width, height, 0, 1.0f);
    if (!g.LoadFont("Arial Bold", "Arial", ETextStyle::Bold))
        return false;
    // The text size is 2 pixels less than the height: 18 for the 20 pixel logo, 20 for the 22
    // pixel one.
    const IText style(float(height) - 2.0f, colour, "Arial Bold", EAlign::Center, EVAlign::Middle);
    // Letters a little apart, the word centred.
    std::vector<std::string> letters;
    std::vector<float> widths;
    float inked = 0.0f;
    for (const char* c = word; *c; ++c) {
        letters.emplace_back(1, *c);
        IRECT box;
        widths.push_back(g.MeasureText(style, letters.back().c_str(), box));
        inked += widths.back();
    }
    const float gap = 0.2f * style.mSize;
    // Half of the width that letters and gaps leave over goes in front. Eleven letters at size 18
    // have ten gaps of 3.6, which take 36 pixels.
    float left = 0.5f * (float(width) - inked - gap * float(letters.size() - 1));
    for (std::size_t i = 0; i < letters.size(); ++i) {
        g.DrawText(style, letters[i].c_str(), IRECT(left, 0.0f, left + widths[i], float(height)));
        left += widths[i] + gap;
    }
    return g.WritePng(path);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    using cpn::theme::toColour;
    // If the first logo fails, the second is not attempted.
    const bool ok =
        writeWordmark(folder + "/Clatterpine-logo.png", "Clatterpine", 252, 20, toColour(cpn::theme::kText))
        && writeWordmark(folder + "/Quenmarsh.png", "Quenmarsh", 158, 22, toColour(cpn::theme::kMakerText));
    if (!ok)
        std::fprintf(stderr, "%s: could not write the logos (is fonts-liberation2 installed?)\n", argv[0]);
    return ok ? 0 : 1;
}
