#include "plugin/Clatterpine.h"

#include "plugin/ParameterIndex.h"
#include "plugin/WindowSize.h"

#include "editor/logic/GridMetrics.h"
#include "model/Project.h"
#include "platform/iplug/UnitValue.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr uint32_t kHighestEditParam = 1000000;

} // namespace

// Every value is stored before the first is sent: a host that sets a parameter back while it takes
// an edit (Ardour does) must find all of them agreeing with the project already.
void Clatterpine::syncParams(bool inform)
{
    std::array<bool, cpn::kNumParams> changed{};
    const auto store = [&](int index, int value) {
        iplug::IParam& param = *GetParam(index);
        if (int(std::trunc(param.Value())) == value)
            return;
        param.Set(value);
        changed[size_t(index)] = true;
    };
    const cpn::Project& project = mDocument.project;
    store(cpn::kParamSwing, project.swing);
    for (int lane = 0; lane < cpn::kNumLanes; ++lane) {
        store(cpn::kParamMuteFirst + lane, (project.muted >> lane) & 1u);
        store(cpn::kParamSoloFirst + lane, (project.soloed >> lane) & 1u);
    }
    for (int index = 0; index < cpn::kNumParams && inform; ++index) {
        if (changed[size_t(index)])
            informHost(index);
    }
}

void Clatterpine::informHost(int index)
{
    SendParameterValueFromUI(index, iplug::unitValue(GetParam(index)->GetNormalized()));
}

void Clatterpine::editMade(uint32_t id)
{
    syncParams(true);
    GetParam(cpn::kParamEdit)->Set(double(std::min(id, kHighestEditParam)));
    informHost(cpn::kParamEdit);
}

// The plug-in's own sends (kUI) come back here too and are left alone, so they never restore or
// mirror anything.
void Clatterpine::OnParamChangeUI(int index, iplug::EParamSource source)
{
    if (source != iplug::kHost && source != iplug::kDelegate)
        return;
    if (index == cpn::kParamEdit)
        restoreFromParam();
    else if (index > cpn::kParamEdit && index < cpn::kNumParams)
        mirrorParams();
}

void Clatterpine::restoreFromParam()
{
    const uint32_t id = uint32_t(GetParam(cpn::kParamEdit)->Int());
    if (id == mDocument.currentId || !mDocument.restoreEdit(id))
        return;
    mEditor.clampCursor();
    ++mEditor.reloadCount;
    if (mEditor.resizeWindow)
        mEditor.resizeWindow();
    syncParams(false);
    publishProject();
}

bool Clatterpine::mirrorParams()
{
    const int swing = std::clamp(GetParam(cpn::kParamSwing)->Int(), 0, 100);
    uint32_t muted = 0;
    uint32_t soloed = 0;
    for (int lane = 0; lane < cpn::kNumLanes; ++lane) {
        muted |= uint32_t(GetParam(cpn::kParamMuteFirst + lane)->Bool()) << lane;
        soloed |= uint32_t(GetParam(cpn::kParamSoloFirst + lane)->Bool()) << lane;
    }
    return mDocument.mirrorHost(swing, muted, soloed);
}

void Clatterpine::pushParametersToEditor()
{
    for (int index = 0; index < cpn::kNumParams; ++index)
        SendParameterValueFromDelegate(index, iplug::unitValue(GetParam(index)->GetNormalized()), true);
}

void Clatterpine::OnUIOpen()
{
    pushParametersToEditor();
}

void Clatterpine::OnRestoreState()
{
    pushParametersToEditor();
}

void Clatterpine::OnUIClose()
{
    mEditor.learnLane = -1;
}

// An open window is resized at the editor's zoom and the host asked to follow; without a window only
// the size reported for the next one changes.
void Clatterpine::fitWindow()
{
    const int height = cpn::windowHeight(mMetrics, mDocument.project.visibleLanes);
    if (iplug::igraphics::IGraphics* graphics = GetUI()) {
        graphics->Resize(cpn::kWindowWidth, height, mEditor.zoom, true);
        if (iplug::igraphics::IControl* background = graphics->GetControl(0)) {
            background->SetTargetAndDrawRECTs(
                iplug::igraphics::IRECT(0.0f, 0.0f, float(graphics->Width()), float(graphics->Height())));
            background->OnResize();
        }
        return;
    }
    const cpn::WindowSize size = cpn::closedWindowSize(mEditor.zoom, height);
    SetEditorSize(size.width, size.height);
}
