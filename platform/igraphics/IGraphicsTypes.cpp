/*
 * Builds key events; null text leaves the text empty.
 */
#include "platform/igraphics/IGraphicsTypes.h"

#include <cstring>

namespace iplug::igraphics {

IKeyPress::IKeyPress(const char* text, int vk, bool shift, bool command, bool alt) : VK(vk), S(shift), C(command), A(alt)
{
    // Copying at most 4 bytes keeps the zeroed fifth as terminator.
    if (text)
        std::strncpy(utf8, text, sizeof utf8 - 1);
}

} // namespace iplug::igraphics
