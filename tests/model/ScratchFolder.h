/*
 * Gives a test a directory on disk whose life is tied to an object, with helpers to build paths in
 * it, count entries, and write or read whole files as raw bytes.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace cpn::testing_support {

// A fresh folder of its own for each test, removed with everything in it afterwards.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string name = ::testing::TempDir() + "cpn_files_XXXXXX";
        // mkdtemp replaces the X characters in name itself, so path can be taken from it only
        // afterwards.
        EXPECT_NE(nullptr, mkdtemp(name.data()));
        path = name;
    }
    ~ScratchFolder() { std::filesystem::remove_all(path); }
    // A copy would remove the folder while the other object still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string file(const std::string& name) const { return (path / name).string(); }

    size_t entries() const { return entriesOf(path); }

    static size_t entriesOf(const std::filesystem::path& folder)
    {
        // Counts direct entries only: a subfolder is one, whatever it holds.
        return size_t(std::distance(std::filesystem::directory_iterator(folder), {}));
    }

    std::filesystem::path path;
};

inline void writeBytes(const std::string& path, const std::string& bytes)
{
    // The stream closes within this statement, so the bytes can be read back as soon as the
    // function returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace cpn::testing_support
