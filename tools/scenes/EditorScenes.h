#pragma once

#include "editor/drawing/SurfaceView.h"
#include "editor/logic/Editor.h"
#include "model/Document.h"
#include "platform/igraphics/cairo/IGraphicsCairo.h"

#include <string>

namespace cpn::scenes {

// A document, an editor and what the surface control would hand the drawing, for a window that shows the
// visible lanes at a row scale of 1.
struct EditorScene {
    Document doc;
    Editor editor{doc, GridMetrics{}};
    SurfaceView view;
    FooterLogos logos;
    std::string hint;

    EditorScene();
    // Fits the window to the visible lanes.
    void fit();
    PatternLane& lane(int i);
    Step& step(int lane, int s);
    // A hit on the shown pattern.
    Step& hit(int lane, int s, int velocity = 100);
    void showTip(const std::string& text, float x, float y);
};

// The scene painted into a Cairo frame on the window's panel colour, with the editor's two fonts. The
// frame holds `control` when one is given (it draws the scene's editor its own way), else a plain painter
// of the scene.
class EditorCanvas {
public:
    EditorCanvas(EditorScene& scene, float drawScale = 1.0f, float screenScale = 1.0f,
                 iplug::igraphics::IControl* control = nullptr);
    void paint() { g.DrawFrame(); }
    float scale() const { return g.GetDrawScale() * g.GetScreenScale(); }
    // The pixel under a point in window units.
    iplug::igraphics::IColor at(float x, float y) const;

    iplug::igraphics::IGEditorDelegate delegate;
    iplug::igraphics::IGraphicsCairo g;
};

// The scenes a person looks at, by name: default, hits, playing, learn (the note field lit), learn-dark
// (between its flashes), typing, pressed, options-six, options-seven, tooltip-right, tooltip-bottom and
// capture-ends (both ends of the capture range on the keyboard).
struct NamedScene {
    const char* name;
    void (*setup)(EditorScene&);
};
inline constexpr int kNamedSceneCount = 12;
extern const NamedScene kNamedScenes[kNamedSceneCount];

// Every lane visible and busy, ratchets and stretches, the playhead on every lane, all lit, a preview.
void busiest(EditorScene& scene);

} // namespace cpn::scenes
