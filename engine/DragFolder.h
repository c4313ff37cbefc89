#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace cpn {

// <user's runtime folder>/Clatterpine/drag, else <temporary folder>/Clatterpine-<user id>/drag (./ without a
// temporary folder). The folder above drag, the private base, is made here and must be private
// (makePrivateFolder). When something else holds its place, a fresh private base made under a new name in the
// temporary folder serves instead, for the rest of the process; the result is empty only when none could be
// made. drag itself is made by writeDragFile.
std::filesystem::path dragFolder();

// For the tests, which cannot give a folder to another user without being root: the folder now at the path
// counts as another user's from here on, in place of any counted before (none for an empty path).
void countAsAnotherUsersFolder(const std::filesystem::path& folder);

// Makes the folder, open to its user alone, unless something is there already; true when what is there, looked at
// without following a link, is a folder of this user's that no one else may enter.
bool makePrivateFolder(const std::filesystem::path& folder);

// "Clatterpine <cleaned name> <number>.mid", within the usual 255-byte limit of a file name.
std::string dragFileName(const std::string& name, uint64_t number);

// Removes the .mid files of the folder (not of its subfolders) last written more than `hours` ago.
int cleanDragFolder(const std::filesystem::path& folder, int hours);

// Writes a new clip file under a fresh number into the folder; returns its path, or an empty string when nothing
// was written. The folder and the one above it must be private as makePrivateFolder says: at every write each is
// made when missing and checked as it is opened from the one above, without following a link, and the clean-up
// and the new file work inside the folder so opened. Missing folders above those two are made.
std::string writeDragFile(const std::filesystem::path& folder, const std::string& name,
                          const std::vector<uint8_t>& bytes);

} // namespace cpn
