#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace cpn {

// Reads the whole file as bytes; a file longer than maxBytes is refused. text changes only on success.
bool readFileText(const std::string& path, std::string& text, size_t maxBytes = std::numeric_limits<size_t>::max());

// Replaces the file's bytes through a temporary file in the same folder that is renamed over it once written,
// flushed and closed without error, so that a failed write leaves the old file whole.
bool replaceFileText(const std::string& path, std::string_view text);

} // namespace cpn
