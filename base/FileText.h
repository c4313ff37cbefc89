#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace cpn {

// Reads the whole of a regular file as bytes; a FIFO, device or folder is refused without waiting for it, and so
// is a file longer than maxBytes. text changes only on success.
bool readFileText(const std::string& path, std::string& text, size_t maxBytes = std::numeric_limits<size_t>::max());

// Appends the bytes to a regular file, or to a new one made at the path; a FIFO, device or folder is refused
// without being opened, or without waiting when it takes the file's place meanwhile.
bool appendFileText(const std::string& path, std::string_view text);

// Replaces the file's bytes through a temporary file in the same folder that is renamed over it once written,
// flushed and closed without error, so that a failed write leaves the old file whole. A path that is a link
// replaces the link's final target (created when the link dangles); the old file's permission bits stay.
// Anything but a regular file at the target is refused.
bool replaceFileText(const std::string& path, std::string_view text);

} // namespace cpn
