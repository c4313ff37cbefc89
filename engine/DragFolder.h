#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace cpn {

// <temporary folder>/Clatterpine/drag, or ./Clatterpine/drag without one; not created here.
std::filesystem::path dragFolder();

// "Clatterpine <cleaned name> <number>.mid", within the usual 255-byte limit of a file name.
std::string dragFileName(const std::string& name, uint64_t number);

// Removes the .mid files of the folder (not of its subfolders) last written more than `hours` ago.
int cleanDragFolder(const std::filesystem::path& folder, int hours);

// Writes a new clip file under a fresh number; returns its path, or an empty string when nothing was written.
std::string writeDragFile(const std::filesystem::path& folder, const std::string& name,
                          const std::vector<uint8_t>& bytes);

} // namespace cpn
