#pragma once

#include <algorithm>

namespace iplug {

// Output channel i gets a copy of input channel i where there is one and silence otherwise; a
// channel that is its own input (processing in place) is left alone, a missing one skipped.
template <typename Sample>
void passAudioThrough(Sample* const* inputs, int inputCount, Sample* const* outputs, int outputCount, int frames)
{
    if (!outputs || frames <= 0)
        return;
    for (int channel = 0; channel < outputCount; ++channel) {
        Sample* out = outputs[channel];
        const Sample* in = inputs && channel < inputCount ? inputs[channel] : nullptr;
        if (!out || in == out)
            continue;
        if (in)
            std::copy(in, in + frames, out);
        else
            std::fill(out, out + frames, Sample(0));
    }
}

} // namespace iplug
