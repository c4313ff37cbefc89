#pragma once

#include "editor/drawing/SurfaceView.h"
#include "editor/logic/Editor.h"
#include "editor/logic/EditorSync.h"
#include "editor/logic/Key.h"
#include "editor/logic/Rect.h"
#include "engine/Engine.h"
#include "platform/igraphics/IGraphics.h"

#include <chrono>
#include <string>

// The editor's surface: turns the kit's mouse, wheel, key and text events into calls on the editor, opens the
// platform text field for names and option values, runs the per-frame synchronisation with the engine and
// draws the whole editor.
class GridControl : public iplug::igraphics::IControl {
public:
    using IRECT = iplug::igraphics::IRECT;
    using IMouseMod = iplug::igraphics::IMouseMod;
    using IKeyPress = iplug::igraphics::IKeyPress;
    using Clock = iplug::igraphics::IGraphics::Clock;

    static constexpr double kMinLitSeconds = 0.06;
    static constexpr double kMaxLitSeconds = 0.3;
    static constexpr std::chrono::nanoseconds kTipDelay{600'000'000};

    GridControl(const IRECT& bounds, cpn::Editor& editor, cpn::Engine& engine);
    ~GridControl() override;

    void OnMouseDown(float x, float y, const IMouseMod& mod) override;
    void OnMouseUp(float x, float y, const IMouseMod& mod) override;
    void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override;
    void OnMouseDblClick(float x, float y, const IMouseMod& mod) override;
    void OnMouseWheel(float x, float y, const IMouseMod& mod, float d) override;
    bool OnKeyDown(float x, float y, const IKeyPress& key) override;
    void OnMouseOver(float x, float y, const IMouseMod& mod) override;
    void OnMouseOut() override;
    void OnResize() override;
    void OnAttached() override;
    void OnTextEntryCompletion(const char* text, int valueIndex) override;
    void Draw(iplug::igraphics::IGraphics& g) override;
    bool IsDirty() override;

    // The kit's Windows-style virtual-key codes of the editor's keys; false for any other code.
    static bool mapKey(int virtualKey, cpn::Key& key);
    // A key-down for the editor: typed into a name being entered, else one of the editor's keys.
    static bool handleKeyDown(cpn::Editor& editor, const IKeyPress& key);
    // handleKeyDown, marking a handled key so that its key-up is swallowed.
    static bool handleKey(cpn::Editor& editor, const IKeyPress& key);
    static bool takeKeyUp(const IKeyPress& key);

    void openNameEntry();
    void openOptionEntry(int index);
    // A rectangle of the layout, relative to the control, in window coordinates.
    IRECT place(const cpn::Rect& r) const;
    bool tipShown() const;

    // The steady clock behind frame times and the tooltip's delay.
    void setClock(Clock clock);

private:
    cpn::Mods modsOf(const IMouseMod& mod, bool doubleClick) const;
    void openRequestedName();
    void openRequestedOption();
    void endStaleEntries();
    // What the drawing needs of this control: its place, the playhead and lit lanes, the pointer, the tooltip.
    cpn::SurfaceView surfaceView() const;

    int mOptionEntry = -1; // the option field whose text entry is open
    int mNameEntry = -1;   // what the open name entry names: a lane, or cpn::kPatternNameEntry
    std::string mHint;
    bool mMouseOver = false;
    float mMouseX = 0.0f; // last hover or drag position, relative to the control
    float mMouseY = 0.0f;
    float mMouseWindowX = 0.0f; // last hover position in the window
    float mMouseWindowY = 0.0f;
    std::chrono::steady_clock::time_point mHoverStart{};
    bool mTipShown = false;
    cpn::Editor& mEditor;
    cpn::EditorSync mSync;
    std::chrono::steady_clock::time_point mLastFrame{};
    Clock mClock;
    cpn::FooterLogos mLogos;
};
