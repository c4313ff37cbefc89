#include "platform/iplug/IPlugVST3.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace iplug {

bool IPlugVST3::SerializeParams(StreamWriter& writer) const
{
    for (int i = 0; i < NParams(); ++i) {
        const double value = GetParam(i)->Value();
        writer.Put(&value);
    }
    return true;
}

bool IPlugVST3::LoadState(IBStream* stream)
{
    IByteChunk chunk;
    return readBytes(stream, chunk, ParamsBytes()) && UnserializeParams(chunk, 0) >= 0;
}

int IPlugVST3::UnserializeParams(const IByteChunk& chunk, int start)
{
    if (!chunk.Fits(start, ParamsBytes()))
        return -1;
    int position = start;
    for (int i = 0; i < NParams(); ++i) {
        double value = 0.0;
        position = chunk.Get(&value, position);
        GetParam(i)->Set(value);
    }
    return position;
}

// The host's stream may hold data of its own before ours and after it: both directions start where it stands,
// and a load leaves it after what the state holds.
tresult IPlugVST3::componentGetState(IBStream* state)
{
    if (!state)
        return kInvalidArgument;
    StreamWriter writer(state);
    if (!SerializeState(writer))
        return kResultFalse;
    const int32 bypass = GetBypassed() ? 1 : 0;
    writer.Put(&bypass);
    return writer.Flush() ? kResultOk : kResultFalse;
}

tresult IPlugVST3::componentSetState(IBStream* state)
{
    if (!state)
        return kInvalidArgument;
    if (!LoadState(state))
        return kResultFalse;
    applyBypassFlag(state);
    return kResultOk;
}

// A state without the flag keeps the bypass as it was, and the host is not told of new values.
void IPlugVST3::applyBypassFlag(IBStream* state)
{
    IByteChunk flag;
    int32 bypass = 0;
    if (!readBytes(state, flag, int(sizeof bypass)) || flag.Get(&bypass, 0) < 0)
        return;
    mBypass.Set(bypass != 0 ? 1.0 : 0.0);
    if (mComponentHandler)
        mComponentHandler->restartComponent(kParamValuesChanged);
    OnRestoreState();
}

} // namespace iplug
