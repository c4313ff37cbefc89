#include "platform/iplug/IPlugVST3.h"

#include "platform/iplug/HostStream.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace iplug {

bool IPlugVST3::SerializeParams(IByteChunk& chunk) const
{
    for (int i = 0; i < NParams(); ++i) {
        const double value = GetParam(i)->Value();
        chunk.Put(&value);
    }
    return true;
}

int IPlugVST3::UnserializeParams(const IByteChunk& chunk, int start)
{
    if (!chunk.Fits(start, int64_t(NParams()) * int64_t(sizeof(double))))
        return -1;
    int position = start;
    for (int i = 0; i < NParams(); ++i) {
        double value = 0.0;
        position = chunk.Get(&value, position);
        GetParam(i)->Set(value);
    }
    return position;
}

// The host's stream may hold data of its own before ours: both directions start where it stands.
tresult IPlugVST3::componentGetState(IBStream* state)
{
    if (!state)
        return kInvalidArgument;
    IByteChunk chunk;
    if (!SerializeState(chunk))
        return kResultFalse;
    const int32 bypass = GetBypassed() ? 1 : 0;
    chunk.Put(&bypass);
    return writeChunk(state, chunk) ? kResultOk : kResultFalse;
}

tresult IPlugVST3::componentSetState(IBStream* state)
{
    if (!state)
        return kInvalidArgument;
    int64 start = 0;
    const bool tells = state->tell(&start) == kResultOk;
    IByteChunk chunk;
    if (!readToEnd(state, chunk))
        return kResultFalse;
    const int position = UnserializeState(chunk, 0);
    if (position < 0)
        return kResultFalse;
    const int end = applyBypassFlag(chunk, position);
    // Whatever the host keeps after the state stays where it can read on.
    if (tells)
        state->seek(start + end, IBStream::kIBSeekSet, nullptr);
    return kResultOk;
}

// A state without the flag keeps the bypass as it was, and the host is not told of new values. Returns the
// position after what was read.
int IPlugVST3::applyBypassFlag(const IByteChunk& chunk, int position)
{
    int32 bypass = 0;
    const int after = chunk.Get(&bypass, position);
    if (after < 0)
        return position;
    mBypass.Set(bypass != 0 ? 1.0 : 0.0);
    if (mComponentHandler)
        mComponentHandler->restartComponent(kParamValuesChanged);
    OnRestoreState();
    return after;
}

} // namespace iplug
