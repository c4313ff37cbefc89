#include "model/Document.h"

#include "base/FileText.h"
#include "model/ProjectTextReader.h"
#include "model/ProjectTextWriter.h"

#include <filesystem>

namespace cpn {

namespace {

// Ten times the largest project text there can be; anything longer is not a kit file.
constexpr size_t kMaxKitFileBytes = size_t(16) << 20;

} // namespace

bool Document::saveFile(const std::string& path) const
{
    return replaceFileText(path, saveProjectText(project));
}

bool Document::openFile(const std::string& path)
{
    std::string text;
    return readFileText(path, text, kMaxKitFileBytes) && readProjectText(text, project);
}

std::string Document::kitNameOf(const std::string& path)
{
    return std::filesystem::path(path).stem().string();
}

} // namespace cpn
