#include "model/Settings.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Whatever settings a text gives must come back unchanged from the text written for them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cpn::Settings settings;
    if (!cpn::loadSettings(std::string_view(reinterpret_cast<const char*>(data), size), settings))
        return 0;
    const std::string text = cpn::saveSettings(settings);
    cpn::Settings again{!settings.noteNamesC3, !settings.hints, 0};
    if (!cpn::loadSettings(text, again) || again.noteNamesC3 != settings.noteNamesC3 || again.hints != settings.hints
        || again.defaultZoom != settings.defaultZoom || cpn::saveSettings(again) != text)
        __builtin_trap();
    return 0;
}
