#include "model/ProjectTextReader.h"
#include "model/ProjectTextWriter.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Whatever project a text of either layout gives must come back unchanged from the text written for it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cpn::Project project;
    if (!cpn::readProjectText(std::string_view(reinterpret_cast<const char*>(data), size), project))
        return 0;
    const std::string text = cpn::saveProjectText(project);
    cpn::Project again;
    if (!cpn::readProjectText(text, again) || !(again == project) || cpn::saveProjectText(again) != text)
        __builtin_trap();
    return 0;
}
