/*
 * Remembers by key code which key-downs were taken until their key-up arrives. Repeated marks
 * count as one, and taking a mark clears it.
 */
#include "editor/surface/KeyTaken.h"

namespace cpn {

std::array<bool, kKeyCodes> gKeyTaken{};

namespace {

bool isKeyCode(int code)
{
    return code >= 0 && code < kKeyCodes;
}

} // namespace

void markKeyTaken(int code)
{
    if (isKeyCode(code))
        gKeyTaken[std::size_t(code)] = true;
}

bool takeKeyTaken(int code)
{
    if (!isKeyCode(code) || !gKeyTaken[std::size_t(code)])
        return false;
    gKeyTaken[std::size_t(code)] = false;
    return true;
}

} // namespace cpn
