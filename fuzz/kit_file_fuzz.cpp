#include "model/Document.h"
#include "model/ProjectTextWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// A folder of this run's own, removed when the run ends.
class RunFolder {
public:
    RunFolder()
    {
        std::string name = (std::filesystem::temp_directory_path() / "cpn_kit_fuzz_XXXXXX").string();
        if (!mkdtemp(name.data()))
            std::abort();
        path = name;
    }
    ~RunFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string file(const char* name) const { return (path / name).string(); }

private:
    std::filesystem::path path;
};

const RunFolder& runFolder()
{
    static const RunFolder folder;
    return folder;
}

std::string bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

// Whatever project a kit file gives must be saved as its own text, open again as an equal project, and save to
// the same bytes again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string opened = runFolder().file("opened.cpk");
    const std::string saved = runFolder().file("saved.cpk");
    std::ofstream(opened, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    cpn::Document document;
    if (!document.openFile(opened))
        return 0;
    const std::string text = cpn::saveProjectText(document.project);
    cpn::Document reopened;
    if (!document.saveFile(saved) || bytesOf(saved) != text || !reopened.openFile(saved)
        || !(reopened.project == document.project) || !reopened.saveFile(saved) || bytesOf(saved) != text)
        __builtin_trap();
    return 0;
}
