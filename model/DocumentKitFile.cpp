/*
 * Saves the project as a kit file, reads one back in its place and names a kit after its file.
 */
#include "model/Document.h"

#include "base/FileText.h"
#include "model/ProjectTextReader.h"
#include "model/ProjectTextWriter.h"

#include <filesystem>

namespace cpn {

bool Document::saveFile(const std::string& path) const
{
    return replaceFileText(path, saveProjectText(project));
}

bool Document::openFile(const std::string& path)
{
    std::string text;
    return readFileText(path, text, kMaxProjectTextBytes) && readProjectText(text, project);
}

std::string Document::kitNameOf(const std::string& path)
{
    // Drops the folder and only the last extension: "kits/a.b.txt" gives "a.b".
    return std::filesystem::path(path).stem().string();
}

} // namespace cpn
