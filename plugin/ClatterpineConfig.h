#pragma once

#include "platform/iplug/IPlugConfig.h"

#include "pluginterfaces/base/ipluginbase.h"

#include <cstdint>

namespace cpn {

constexpr int32_t fourCharCode(const char (&code)[5])
{
    return int32_t(uint32_t(uint8_t(code[0])) << 24 | uint32_t(uint8_t(code[1])) << 16 |
                   uint32_t(uint8_t(code[2])) << 8 | uint32_t(uint8_t(code[3])));
}

// The maker's user manual, opened from the editor.
inline constexpr const char* kManualAddress = "https://quenmarsh.com/clatterpine/manual";

// What the plug-in tells the framework about itself.
iplug::Config clatterpineConfig();

// The factory's record and the one class's record that hosts read.
Steinberg::PFactoryInfo factoryRecord();
Steinberg::PClassInfo2 classRecord();

} // namespace cpn
