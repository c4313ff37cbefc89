/*
 * Builds the editor's window and carries out the actions that need one: clipboard, kit choosers,
 * manual and pattern drag. createEditorGraphics sizes the window from the visible lanes and the
 * zoom; layoutEditor then fills it and routes its keys through keyHandler into mEditor. The editor
 * state belongs to the plug-in and outlasts the window, so the actions ask GetUI for the window
 * when they run and do without it when none is open.
 */
#include "plugin/Clatterpine.h"

#include "plugin/ClatterpineConfig.h"
#include "plugin/ClipMeter.h"
#include "plugin/WindowSize.h"

#include "editor/drawing/Theme.h"
#include "editor/surface/KeyTaken.h"
#include "editor/surface/ZoomCorner.h"
#include "engine/DragFolder.h"
#include "engine/PatternExport.h"
#include "model/Settings.h"
#include "platform/desktop/OpenUrl.h"
#include "platform/igraphics/MakeGraphics.h"

#include <filesystem>
#include <system_error>

using iplug::igraphics::EFileAction;
using iplug::igraphics::IGraphics;
using iplug::igraphics::IRECT;

namespace {

constexpr int kFramesPerSecond = 30;
constexpr float kMinZoom = 0.75f;
constexpr float kMaxZoom = 2.0f;
// Half the side of the square handed over as the drag's icon area, which is thus 64 by 64.
constexpr float kDragIconHalf = 32.0f;

} // namespace

void Clatterpine::setClipboardText(const std::string& text)
{
    if (IGraphics* graphics = GetUI())
        graphics->SetTextInClipboard(text.c_str());
}

// Without an open window the result is an empty string, the same as for an empty clipboard.
std::string Clatterpine::clipboardText()
{
    WDL_String text;
    if (IGraphics* graphics = GetUI())
        graphics->GetTextFromClipboard(text);
    return text.Get();
}

std::string Clatterpine::kitFolder()
{
    return cpn::userFolder();
}

std::unique_ptr<IGraphics> Clatterpine::createEditorGraphics()
{
    const int height = cpn::windowHeight(mMetrics, mDocument.project.visibleLanes);
    auto graphics = iplug::igraphics::MakeGraphics(*this, cpn::kWindowWidth, height, kFramesPerSecond, mEditor.zoom);
    graphics->SetScaleConstraints(kMinZoom, kMaxZoom);
    graphics->EnableMouseOver(true);
    return graphics;
}

void Clatterpine::layoutEditor(IGraphics* graphics)
{
    // Graphics that already hold controls are left as they are, so a repeated call adds no second
    // grid or key handler.
    if (graphics->NControls() > 0)
        return;
    // mEditor may still carry this flag from an earlier window.
    mEditor.optionsOpen = false;
    graphics->LoadFont("Arial", "Arial", iplug::igraphics::ETextStyle::Normal);
    graphics->LoadFont("Arial Bold", "Arial", iplug::igraphics::ETextStyle::Bold);
    // Attached before the grid because fitWindow takes control 0 for the background when it
    // resizes the window.
    graphics->AttachPanelBackground(cpn::theme::toColour(cpn::theme::kPanel));
    const IRECT bounds(0.0f, 0.0f, float(graphics->Width()), float(graphics->Height()));
    auto* grid = new GridControl(bounds, mEditor, mEngine);
    graphics->AttachControl(grid);
    graphics->AttachCornerResizer(new ZoomCorner(bounds), iplug::igraphics::EUIResizerMode::Scale, false);
    // The handler keeps a bare pointer to the grid, so the grid must stay attached for as long as
    // the handler is installed.
    graphics->SetKeyHandlerFunc(
        [this, grid](const iplug::igraphics::IKeyPress& key, bool isUp) { return keyHandler(*grid, key, isUp); });
}

// The result tells whether the editor took the key; a press it took also marks the grid for
// redrawing.
bool Clatterpine::keyHandler(GridControl& grid, const iplug::igraphics::IKeyPress& key, bool isUp)
{
    if (isUp)
        return GridControl::takeKeyUp(key);
    if (!GridControl::handleKey(mEditor, key))
        return false;
    grid.SetDirty(false);
    return true;
}

namespace {

// The kit folder, made with its parents when there is one.
WDL_String preparedKitFolder()
{
    const std::string folder = Clatterpine::kitFolder();
    if (!folder.empty()) {
        std::error_code ignored;
        // With the error code a failure does not throw, and the chooser is still given the
        // folder's path.
        std::filesystem::create_directories(folder, ignored);
    }
    return WDL_String(folder.c_str());
}

} // namespace

// The chooser answers when the user has chosen, while the host goes on.
void Clatterpine::openKit()
{
    IGraphics* graphics = GetUI();
    if (!graphics)
        return;
    WDL_String name;
    WDL_String folder = preparedKitFolder();
    // An empty path means that nothing was chosen, and the editor keeps its present kit.
    graphics->PromptForFile(name, folder, EFileAction::Open, "cpk", [this](const WDL_String& path, const WDL_String&) {
        if (path.GetLength() > 0)
            mEditor.openKitFile(path.Get());
    });
}

void Clatterpine::saveKit()
{
    IGraphics* graphics = GetUI();
    if (!graphics)
        return;
    // A kit named "Brushes" is suggested as "Brushes.cpk", an unnamed one as "Kit.cpk".
    WDL_String name(((mEditor.kitName.empty() ? std::string("Kit") : mEditor.kitName) + ".cpk").c_str());
    WDL_String folder = preparedKitFolder();
    // The callback does not capture graphics: the window may have closed before the answer comes,
    // so it asks GetUI again.
    graphics->PromptForFile(name, folder, EFileAction::Save, "cpk", [this](const WDL_String& path, const WDL_String&) {
        if (path.GetLength() == 0 || !mDocument.saveFile(path.Get()))
            return;
        // Reached only after the file was saved, so a cancelled or failed save keeps the old name.
        mEditor.kitName = cpn::Document::kitNameOf(path.Get());
        // The kit's name is not in what a frame compares, and the chooser answers after the press's frame.
        if (IGraphics* shown = GetUI())
            shown->SetAllControlsDirty();
    });
}

void Clatterpine::openManual()
{
    // A true result ends the call here, and no address is opened.
    if (cpn::desktop::logManualAddress(cpn::kManualAddress))
        return;
    if (IGraphics* graphics = GetUI())
        graphics->OpenURL(cpn::kManualAddress);
}

void Clatterpine::dragPattern(int pattern)
{
    IGraphics* graphics = GetUI();
    if (!graphics)
        return;
    // The clip takes its tempo and meter from the host's last known transport.
    const iplug::LastTransport::Values transport = GetLastTransport();
    const cpn::ClipMeter meter = cpn::clipMeterOf(transport.tempo, transport.numerator, transport.denominator);
    const std::vector<uint8_t> clip = cpn::exportPatternMidi(mDocument.project, pattern, meter.tempo, meter.numerator,
                                                             meter.denominator, HostIsReaper());
    const std::string path = cpn::writeDragFile(cpn::dragFolder(), cpn::clipName(mDocument.project, pattern), clip);
    // Without a file there is nothing to drag, and the mouse capture stays untouched.
    if (path.empty())
        return;
    // Given up before the drag starts, since the drag then follows the pointer itself.
    graphics->ReleaseMouseCapture();
    float x = 0.0f;
    float y = 0.0f;
    graphics->GetMouseLocation(x, y);
    // With the pointer at (100, 50) the area runs from (68, 18) to (132, 82).
    graphics->InitiateExternalFileDragDrop(
        path.c_str(), IRECT(x - kDragIconHalf, y - kDragIconHalf, x + kDragIconHalf, y + kDragIconHalf));
}
