// Writes every scene of the editor's drawing as PNG files into a folder, for a person to look at: the
// painters at zoom 1 and 2 and at zoom 1 on a screen of scale 2, the whole editor in its named states at
// zoom 1, and its busiest state at every zoom.
#include "editor/drawing/Icons.h"
#include "editor/drawing/KnobPainter.h"
#include "editor/drawing/Theme.h"
#include "logo/LogoPng.h"
#include "platform/igraphics/cairo/IGraphicsCairo.h"
#include "tools/scenes/EditorScenes.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

using namespace iplug::igraphics;

namespace {

using Painter = std::function<void(IGraphics&)>;

// Width and height are in units before scaling, and the name becomes the start of the file name.
struct Scene {
    const char* name;
    int width;
    int height;
    Painter paint;
};

// The suffix ends the file name, so two scales with the same suffix would overwrite each other's
// pictures.
struct Scale {
    const char* suffix;
    float draw;
    float screen;
};

constexpr Scale kScales[] = {{"zoom100", 1.0f, 1.0f}, {"zoom200", 2.0f, 1.0f}, {"zoom100-screen2", 1.0f, 2.0f}};

using cpn::theme::toColour;

const IColor kButton = toColour(cpn::theme::kButton);
const IColor kIconColour = toColour(cpn::theme::kText);
const IText kLabel(13.0f, toColour(cpn::theme::kDim), "Arial", EAlign::Near, EVAlign::Middle);

// Lets a plain function serve as a control, so a scene needs no control class of its own.
class PaintedControl : public IControl {
public:
    PaintedControl(const IRECT& bounds, Painter paint) : IControl(bounds), mPaint(std::move(paint)) {}
    void Draw(IGraphics& g) override { mPaint(g); }

private:
    Painter mPaint;
};

void paintIcons(IGraphics& g, float top, float box)
{
    for (int i = 0; i < cpn::icons::kIconCount; ++i) {
        // Icons sit 6 units apart from x = 110, to the right of the labels: boxes of 40 start at
        // 110, 156, 202, and boxes of 21 at 110, 137, 164.
        const float left = 110.0f + float(i) * (box + 6.0f);
        const IRECT r(left, top, left + box, top + box);
        g.FillRect(kButton, r);
        cpn::icons::draw(g, cpn::icons::Icon(i), r, kIconColour, kButton);
    }
}

void paintContactSheet(IGraphics& g)
{
    g.DrawText(kLabel, "Icons 40", IRECT(10, 10, 100, 50));
    paintIcons(g, 10.0f, 40.0f);
    g.DrawText(kLabel, "Icons 21", IRECT(10, 60, 100, 81));
    paintIcons(g, 60.0f, 21.0f);

    constexpr float kValues[] = {0.0f, 0.004f, 0.005f, 0.25f, 0.5f, 1.0f};
    constexpr float kEmphases[] = {-1.0f, 0.27f, 0.5f, 1.0f};
    char label[32];
    for (int row = 0; row < 4; ++row) {
        // Rows are 48 apart and 44 high. The last starts at 244 and ends at 288, just above the
        // fitted knobs at 296.
        const float top = 100.0f + float(row) * 48.0f;
        std::snprintf(label, sizeof label, "Knobs e=%.2f", double(kEmphases[row]));
        g.DrawText(kLabel, label, IRECT(10, top, 100, top + 44));
        for (int col = 0; col < 6; ++col) {
            const float cx = 132.0f + float(col) * 52.0f;
            drawKnobSized(g, cx, top + 22.0f, 38.4f, kValues[col], col * 3 + row, kEmphases[row]);
        }
    }
    g.DrawText(kLabel, "Fitted knobs", IRECT(10, 300, 100, 340));
    // One square box and one wider than it is high, to show how the knob is fitted into each.
    drawKnob(g, IRECT(110, 296, 150, 336), 0.7f, true, 4);
    drawKnob(g, IRECT(160, 306, 240, 336), 0.3f, false, 12);

    g.DrawText(kLabel, "Logos", IRECT(10, 350, 100, 380));
    const IBitmap logo = g.LoadBitmap("Clatterpine-logo.png", cpn::logo::kPng, int(sizeof cpn::logo::kPng));
    const IBitmap maker = g.LoadBitmap("Quenmarsh.png", cpn::logo::kQnmPng, int(sizeof cpn::logo::kQnmPng));
    // The first pair of boxes is 0.6 of the bitmaps' size (252 x 20 becomes 151.2 x 12, and 158 x
    // 22 becomes 94.8 x 13.2); the second pair is full size. Each box keeps its bitmap's
    // proportions.
    g.DrawFittedBitmap(logo, IRECT(110, 356, 261.2f, 368));
    g.DrawFittedBitmap(maker, IRECT(290, 355.4f, 384.8f, 368.6f));
    g.DrawFittedBitmap(logo, IRECT(110, 380, 362, 400));
    g.DrawFittedBitmap(maker, IRECT(390, 379, 548, 401));
}

// Alignments in outlined boxes, the strip's labels, names in other scripts and the rotated meter text.
void paintText(IGraphics& g)
{
    const IColor outline = toColour(cpn::theme::kGrip);
    const EAlign aligns[] = {EAlign::Near, EAlign::Center, EAlign::Far};
    const EVAlign valigns[] = {EVAlign::Top, EVAlign::Middle, EVAlign::Bottom};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // Boxes are 120 x 30 with gaps of 10 across and 6 down. The column picks the
            // horizontal alignment and the row the vertical one, so all nine pairs appear.
            const IRECT box(10.0f + float(col) * 130.0f, 10.0f + float(row) * 36.0f, 130.0f + float(col) * 130.0f,
                            40.0f + float(row) * 36.0f);
            g.DrawRoundRect(outline, box, 0.0f);
            g.DrawText(IText(17, kIconColour, "Arial", aligns[col], valigns[row]), "Probability", box);
        }
    std::string labels;
    for (const char* label : cpn::theme::kLabelSpeed)
        labels += std::string(label) + "  ";
    for (const char* label : cpn::theme::kLabelDirection)
        labels += std::string(label) + "  ";
    const IText strip(17, toColour(cpn::theme::kFieldText), "Arial", EAlign::Near, EVAlign::Middle);
    g.DrawText(strip, labels.c_str(), IRECT(10, 130, 420, 155));
    // The names are UTF-8 bytes written as hex escapes. An escape takes in every hex digit that
    // follows it, so a digit or a letter from a to f straight after one has to start a new
    // literal.
    g.DrawText(strip, "Kick  \xD0\x91\xD0\xB0\xD1\x80\xD0\xB0\xD0\xB1\xD0\xB0\xD0\xBD  "
                      "\xE1\x83\xA5\xE1\x83\x90\xE1\x83\xA0\xE1\x83\x97\xE1\x83\xA3\xE1\x83\x9A\xE1\x83\x98  "
                      "\xD7\xAA\xD7\x95\xD7\xA3  Caf\xC3\xA9",
               IRECT(10, 160, 420, 185));
    g.DrawText(IText(20, kIconColour, "Arial Bold", EAlign::Near, EVAlign::Middle), "Options", IRECT(10, 190, 200, 215));
    // The box is 18 wide and 110 high, so the text fits only because it is turned by 90 degrees
    // and runs along the height.
    const IRECT meter(430, 10, 448, 120);
    g.FillRect(toColour(cpn::theme::kStripField), meter);
    g.DrawText(IText(11, kIconColour, "Arial", EAlign::Center, EVAlign::Middle, 90.0f), "Shift +12.5", meter);
}

// The sizes must hold all that the painters place at fixed coordinates: the lowest logo box ends
// at 401 of 410, and the meter box ends at 448 of 460 across.
const Scene kScenes[] = {
    {"contact-sheet", 770, 410, paintContactSheet},
    {"text", 460, 225, paintText},
};

// Each picture gets its own graphics object, so no font, scale or control carries over. The
// contact sheet at the second scale goes to "contact-sheet-zoom200.png" in the folder.
bool render(const Scene& scene, const Scale& scale, const std::string& folder)
{
    IGEditorDelegate delegate;
    IGraphicsCairo g(delegate, scene.width, scene.height, 0, scale.draw);
    g.SetScreenScale(scale.screen);
    g.LoadFont("Arial", "Arial", ETextStyle::Normal);
    g.LoadFont("Arial Bold", "Arial", ETextStyle::Bold);
    g.AttachPanelBackground(toColour(cpn::theme::kPanel));
    g.AttachControl(new PaintedControl(IRECT(0, 0, float(scene.width), float(scene.height)), scene.paint));
    g.DrawFrame();
    return g.WritePng(folder + "/" + scene.name + "-" + scale.suffix + ".png");
}

struct EditorScale {
    const char* suffix;
    float draw;
    float screen;
};

// main() takes entry 1 as zoom 1 for the named scenes, so keep "zoom100" in that place.
constexpr EditorScale kEditorScales[] = {{"zoom75", 0.75f, 1.0f},  {"zoom100", 1.0f, 1.0f}, {"zoom150", 1.5f, 1.0f},
                                         {"zoom200", 2.0f, 1.0f}, {"zoom100-screen2", 1.0f, 2.0f}};

bool renderEditor(const std::string& name, void (*setup)(cpn::scenes::EditorScene&), const EditorScale& scale,
                  const std::string& folder)
{
    cpn::scenes::EditorScene scene;
    // Runs on a fresh scene, so setups never add up, and before the canvas is made, since a setup
    // such as busiest() changes the window height that the canvas reads.
    setup(scene);
    cpn::scenes::EditorCanvas canvas(scene, scale.draw, scale.screen);
    canvas.paint();
    return canvas.g.WritePng(folder + "/editor-" + name + "-" + scale.suffix + ".png");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    std::error_code error;
    // This overload reports through the error code and does not throw. A folder that already
    // exists is fine, and one that could not be made shows up as failed PNG writes below.
    std::filesystem::create_directories(argv[1], error);
    bool ok = true;
    // The render call stands before "&& ok" here and in the loops below, so one failure does not
    // stop the remaining pictures; it only turns the exit code to 1.
    for (const Scene& scene : kScenes)
        for (const Scale& scale : kScales)
            ok = render(scene, scale, argv[1]) && ok;
    for (const cpn::scenes::NamedScene& scene : cpn::scenes::kNamedScenes)
        ok = renderEditor(scene.name, scene.setup, kEditorScales[1], argv[1]) && ok;
    // At zoom 1 the hits picture has the same name and content as the one from the loop above and
    // replaces it, so the ten pictures written here add nine files.
    for (const EditorScale& scale : kEditorScales) {
        ok = renderEditor("hits", cpn::scenes::kNamedScenes[1].setup, scale, argv[1]) && ok;
        ok = renderEditor("busiest", cpn::scenes::busiest, scale, argv[1]) && ok;
    }
    return ok ? 0 : 1;
}
