/*
 * Finds the place of the settings file from environment variables, and reads and writes that file.
 * settingsFilePath builds on settingsFolder, which falls back to userFolder. An empty string
 * passes up this chain as "no place", and both file functions refuse an empty path.
 */
#include "model/Settings.h"

#include "base/Environment.h"
#include "base/FileText.h"

#include <filesystem>
#include <system_error>

namespace cpn {

namespace {

// A settings text is a few dozen bytes; anything far longer is refused before it is read.
constexpr size_t kMaxSettingsBytes = size_t(64) << 10;

} // namespace

std::string userFolder()
{
    if (std::string appData = environment("APPDATA"); !appData.empty())
        return appData + "\\Clatterpine";
    if (std::string home = environment("HOME"); !home.empty())
        return home + "/Library/Application Support/Clatterpine";
    return {};
}

std::string settingsFolder()
{
    if (std::string folder = environment("CPN_SETTINGS_DIR"); !folder.empty())
        return folder;
    return userFolder();
}

std::string settingsFilePath()
{
    const std::string folder = settingsFolder();
    // Joining an empty folder would give the relative path "settings.json", in the working folder.
    return folder.empty() ? std::string() : (std::filesystem::path(folder) / "settings.json").string();
}

bool readSettingsFile(const std::string& path, Settings& settings)
{
    // Reset first, since a failed loadSettings leaves settings as it finds them.
    settings = Settings{};
    std::string text;
    return !path.empty() && readFileText(path, text, kMaxSettingsBytes) && loadSettings(text, settings);
}

bool writeSettingsFile(const std::string& path, const Settings& settings)
{
    if (path.empty())
        return false;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A failure to create folders is not reported here; the result comes from replaceFileText
    // alone.
    std::error_code ignored;
    if (!parent.empty())
        std::filesystem::create_directories(parent, ignored);
    return replaceFileText(path, saveSettings(settings));
}

} // namespace cpn
