#pragma once

#include <array>
#include <cstddef>

namespace cpn {

inline constexpr int kKeyCodes = 256;

// One mark per virtual-key code 0 to 255, set when the editor took a key-down, so that the host never sees
// that key's key-up. Shared by the editor's control and the plug-in's key function; main thread only.
extern std::array<bool, kKeyCodes> gKeyTaken;

// Codes outside 0 to 255 are never marked and never found marked.
void markKeyTaken(int code);
// True, clearing the mark, when the code's mark was set.
bool takeKeyTaken(int code);

} // namespace cpn
