#pragma once

#include <cstdint>

namespace iplug {

// With MIDI input on, the framework offers one hidden parameter per channel and controller, since
// VST3 hosts deliver controllers only as points of the parameters that the MIDI mapping names.
// Numbers 0 to 127 are control changes, 128 channel pressure, 129 pitch bend.
inline constexpr uint32_t kMidiProxyFirstId = 65538;
inline constexpr int kMidiProxyNumbers = 130;
inline constexpr int kMidiProxyChannels = 16;
inline constexpr int kMidiProxyCount = kMidiProxyNumbers * kMidiProxyChannels;
inline constexpr int kMidiProxyChannelPressure = 128;
inline constexpr int kMidiProxyPitchBend = 129;

constexpr uint32_t midiProxyId(int channel, int number)
{
    return kMidiProxyFirstId + static_cast<uint32_t>(kMidiProxyNumbers * channel + number);
}

constexpr bool isMidiProxy(uint32_t id)
{
    return id >= kMidiProxyFirstId && id < kMidiProxyFirstId + kMidiProxyCount;
}

constexpr int midiProxyChannel(uint32_t id)
{
    return static_cast<int>(id - kMidiProxyFirstId) / kMidiProxyNumbers;
}

constexpr int midiProxyNumber(uint32_t id)
{
    return static_cast<int>(id - kMidiProxyFirstId) % kMidiProxyNumbers;
}

} // namespace iplug
