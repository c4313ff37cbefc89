/*
 * Answers the host's controller calls: it lists the parameters, converts values to text and back,
 * and carries edits between host and editor. A plug-in parameter's id is its index, while the
 * bypass and the MIDI proxies have ids of their own. Calls that take an id therefore resolve it
 * with paramForId first, and an id without a parameter gets a fallback or an error. Edits made in
 * the editor reach the host through mComponentHandler, which may be null.
 */
#include "platform/iplug/IPlugVST3.h"

#include "platform/iplug/HostMidi.h"
#include "platform/iplug/MidiControllerProxies.h"
#include "platform/iplug/UnitValue.h"
#include "platform/vst3/Utf16.h"

#include "pluginterfaces/vst/ivstunits.h"

#include <cmath>
#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace iplug {
namespace {

// Length in UTF-16 units of the SDK's String128, the type of the title, unit and display buffers
// filled here.
constexpr int kTextUnits = 128;

std::string proxyTitle(int channel, int number)
{
    return "MIDI CC " + std::to_string(channel) + "|" + std::to_string(number);
}

void describe(const IParam& param, ParamID id, int32 flags, ParameterInfo& info)
{
    // Reset the whole struct first, so nothing the host left in it survives in a field that is not
    // set below.
    info = ParameterInfo();
    info.id = id;
    cpn::vst3::copyUtf16(param.GetName(), info.title, kTextUnits);
    cpn::vst3::copyUtf16(param.GetName(), info.shortTitle, kTextUnits);
    cpn::vst3::copyUtf16(param.GetLabel(), info.units, kTextUnits);
    info.stepCount = param.GetStepCount();
    // The host expects the default on the 0 to 1 scale, while the parameter holds it in plain
    // units.
    info.defaultNormalizedValue = param.ToNormalized(param.GetDefault());
    info.unitId = kRootUnitId;
    info.flags = flags;
}

} // namespace

tresult PLUGIN_API IPlugVST3::setComponentState(IBStream*)
{
    return kResultOk; // the component's state is this object's own
}

tresult IPlugVST3::controllerGetState(IBStream*)
{
    return kResultOk; // nothing of its own to write
}

tresult IPlugVST3::controllerSetState(IBStream*)
{
    return kResultOk;
}

// The plug-in's parameters by index, then the bypass, then (with MIDI input) the hidden proxies.
int32 PLUGIN_API IPlugVST3::getParameterCount()
{
    return NParams() + 1 + (mConfig.plugDoesMidiIn ? kMidiProxyCount : 0);
}

tresult PLUGIN_API IPlugVST3::getParameterInfo(int32 paramIndex, ParameterInfo& info)
{
    if (paramIndex < 0 || paramIndex >= getParameterCount())
        return kInvalidArgument;
    if (paramIndex < NParams()) {
        describe(*GetParam(paramIndex), static_cast<ParamID>(paramIndex), ParameterInfo::kCanAutomate, info);
        return kResultOk;
    }
    if (paramIndex == NParams()) {
        describe(mBypass, kBypassParamId, ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass, info);
        return kResultOk;
    }
    // With 10 parameters, index 10 is the bypass and index 11 becomes proxy 0. The range check and
    // the two branches above keep this from going negative, and without MIDI input no index gets
    // this far.
    const int proxy = paramIndex - NParams() - 1;
    const ParamID id = kMidiProxyFirstId + static_cast<ParamID>(proxy);
    info = ParameterInfo();
    info.id = id;
    cpn::vst3::copyUtf16(proxyTitle(midiProxyChannel(id), midiProxyNumber(id)), info.title, kTextUnits);
    info.unitId = kRootUnitId;
    info.flags = ParameterInfo::kIsReadOnly | ParameterInfo::kIsHidden;
    return kResultOk;
}

tresult PLUGIN_API IPlugVST3::getParamStringByValue(ParamID id, ParamValue valueNormalized, String128 string)
{
    WDL_String display;
    if (const IParam* param = paramForId(id))
        param->GetDisplay(valueNormalized, true, display);
    else if (isMidiProxy(id))
        display.Set(std::to_string(midiData(valueNormalized)).c_str());
    else
        return kInvalidArgument;
    cpn::vst3::copyUtf16(display.Get(), string, kTextUnits);
    return kResultOk;
}

tresult PLUGIN_API IPlugVST3::getParamValueByString(ParamID id, TChar* string, ParamValue& valueNormalized)
{
    const IParam* param = paramForId(id);
    double plain = 0.0;
    // A proxy has no parameter, so it accepts no text. On failure valueNormalized stays as the
    // caller left it.
    if (!param || !string || !param->ParseDisplay(cpn::vst3::toUtf8(string, kTextUnits).c_str(), plain))
        return kResultFalse;
    valueNormalized = param->ToNormalized(plain);
    return kResultOk;
}

ParamValue PLUGIN_API IPlugVST3::normalizedParamToPlain(ParamID id, ParamValue valueNormalized)
{
    if (const IParam* param = paramForId(id))
        return param->FromNormalized(valueNormalized);
    // An id without a parameter has no plain range, so both conversion directions just apply
    // unitValue.
    return unitValue(valueNormalized);
}

ParamValue PLUGIN_API IPlugVST3::plainParamToNormalized(ParamID id, ParamValue plainValue)
{
    if (const IParam* param = paramForId(id))
        return param->ToNormalized(plainValue);
    return unitValue(plainValue);
}

ParamValue PLUGIN_API IPlugVST3::getParamNormalized(ParamID id)
{
    const IParam* param = paramForId(id);
    return param ? param->GetNormalized() : 0.0;
}

tresult PLUGIN_API IPlugVST3::setParamNormalized(ParamID id, ParamValue value)
{
    IParam* param = paramForId(id);
    // A proxy stores no value here; its points become MIDI in passIncomingMidi. Without MIDI input
    // the proxies are not listed, and their ids are refused like unknown ones.
    if (!param)
        return isMidiProxy(id) && mConfig.plugDoesMidiIn ? kResultOk : kInvalidArgument;
    param->SetNormalized(value);
    // The bypass is not among the indexed parameters, so its id must not be cast to an index.
    if (param != &mBypass) {
        const int index = static_cast<int>(id);
        OnParamChangeUI(index, kHost);
        SendParameterValueFromDelegate(index, param->GetNormalized(), true);
    }
    return kResultOk;
}

// Stores the value before telling the host, then updates the editor. It opens no edit gesture
// itself: the host expects performEdit between the beginEdit and endEdit sent by the two
// InformHost methods below.
void IPlugVST3::SendParameterValueFromUI(int index, double normalized)
{
    IParam* param = GetParam(index);
    if (!param)
        return;
    param->SetNormalized(normalized);
    if (mComponentHandler)
        mComponentHandler->performEdit(static_cast<ParamID>(index), unitValue(normalized));
    OnParamChangeUI(index, kUI);
}

// Ignores the value because setParamNormalized has already stored it; only the editor is notified.
void IPlugVST3::SendParameterValueFromDelegate(int index, double, bool)
{
    if (GetParam(index))
        OnParamChangeUI(index, kDelegate);
}

void IPlugVST3::BeginInformHostOfParamChange(int index)
{
    if (mComponentHandler && GetParam(index))
        mComponentHandler->beginEdit(static_cast<ParamID>(index));
}

void IPlugVST3::EndInformHostOfParamChange(int index)
{
    if (mComponentHandler && GetParam(index))
        mComponentHandler->endEdit(static_cast<ParamID>(index));
}

// Only records the size, which the view's getSize reports to the host; no window is resized here.
void IPlugVST3::SetEditorSize(int width, int height)
{
    mEditorWidth = width;
    mEditorHeight = height;
}

tresult PLUGIN_API IPlugVST3::setComponentHandler(IComponentHandler* handler)
{
    if (handler == mComponentHandler)
        return kResultOk;
    // The handler is reference counted by hand: take the new reference before dropping the old
    // one. Passing null just releases the current handler.
    if (handler)
        handler->addRef();
    if (mComponentHandler)
        mComponentHandler->release();
    mComponentHandler = handler;
    return kResultOk;
}

tresult PLUGIN_API IPlugVST3::getMidiControllerAssignment(int32 busIndex, int16 channel,
                                                          CtrlNumber midiControllerNumber, ParamID& id)
{
    // Only the first event bus is mapped. The range checks must come before midiProxyId, so that a
    // channel or controller outside the proxy table never yields an id.
    const bool mapped = mConfig.plugDoesMidiIn && busIndex == 0 && channel >= 0 && channel < kMidiProxyChannels &&
                        midiControllerNumber >= 0 && midiControllerNumber < kMidiProxyNumbers;
    if (!mapped)
        return kResultFalse;
    id = midiProxyId(channel, midiControllerNumber);
    return kResultOk;
}

} // namespace iplug
