// Writes the two wordmarks the editor's footer shows: Clatterpine-logo.png (252 x 20) and Quenmarsh.png
// (158 x 22), light capitals spread evenly over a transparent background.
#include "platform/igraphics/IGraphicsCairo.h"

#include <cstdio>
#include <string>

using namespace iplug::igraphics;

namespace {

// Returns false when the font does not load, before anything is drawn, or when the PNG cannot be
// written. The word must be plain ASCII, because each char is drawn as a letter of its own.
bool writeWordmark(const std::string& path, const char* word, int width, int height, const IColor& colour)
{
    IGEditorDelegate delegate;
    IGraphicsCairo g(delegate, width, height, 0, 1.0f);
    if (!g.LoadFont("Arial Bold", "Arial", ETextStyle::Bold))
        return false;
    const IText style(float(height) - 2.0f, colour, "Arial Bold", EAlign::Center, EVAlign::Middle);
    const std::string letters(word);
    // Every letter is centred in a cell of equal width, whatever its own width: 252 / 11 letters
    // gives cells of about 22.9, and 158 / 9 about 17.6.
    const float cell = float(width) / float(letters.size());
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const std::string letter(1, letters[i]);
        const float left = cell * float(i);
        g.DrawText(style, letter.c_str(), IRECT(left, 0.0f, left + cell, float(height)));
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
    // The second wordmark is not tried once the first has failed, so one message covers both.
    const bool ok = writeWordmark(folder + "/Clatterpine-logo.png", "CLATTERPINE", 252, 20, IColor(255, 221, 221, 238))
        && writeWordmark(folder + "/Quenmarsh.png", "QUENMARSH", 158, 22, IColor(255, 201, 197, 182));
    if (!ok)
        std::fprintf(stderr, "%s: could not write the logos (is fonts-liberation2 installed?)\n", argv[0]);
    return ok ? 0 : 1;
}
