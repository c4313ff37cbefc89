#pragma once

namespace iplug::igraphics {

// The plug-in side of a graphics context: told when the user interface changes the window's size.
class IGEditorDelegate {
public:
    virtual ~IGEditorDelegate() = default;
    // The new window size in scaled units (unscaled size times draw scale).
    virtual void EditorResizeFromUI(int /*viewWidth*/, int /*viewHeight*/, bool /*needsPlatformResize*/) {}
};

} // namespace iplug::igraphics
