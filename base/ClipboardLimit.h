#pragma once

#include <cstddef>

namespace cpn {

// The longest clipboard text anything here takes: far above the largest pattern text (about 13 KB), while the
// clipboard may hold any other program's text. The documents refuse longer texts and windows do not read them.
inline constexpr std::size_t kMaxClipboardBytes = std::size_t(1) << 20;

} // namespace cpn
