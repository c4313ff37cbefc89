#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cpn {

// The user's own choices, kept in settings.json rather than in a project.
struct Settings {
    bool noteNamesC3 = false;
    bool hints = true;
    int32_t defaultZoom = 100;
};

std::string saveSettings(const Settings& settings);
// All three fields are replaced on success; on failure settings stay as they were.
bool loadSettings(std::string_view text, Settings& settings);

// The user's own Clatterpine folder: APPDATA's with "\\Clatterpine", else HOME's with
// "/Library/Application Support/Clatterpine", else empty. A variable set to the empty text counts as not set,
// so that it never gives a folder at the file system's root or in the working folder.
std::string userFolder();
// CPN_SETTINGS_DIR when it is set, else the user's folder.
std::string settingsFolder();
// settings.json inside the settings folder, or empty without one.
std::string settingsFilePath();
// Settings are the defaults unless the read succeeded.
bool readSettingsFile(const std::string& path, Settings& settings);
// Creates the missing folders; the old file stays whole unless the new one was written completely.
bool writeSettingsFile(const std::string& path, const Settings& settings);

} // namespace cpn
