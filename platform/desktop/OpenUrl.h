#pragma once

#include <string>

namespace cpn::desktop {

// Hands the address to the desktop's browser through xdg-open, without a shell and without waiting.
// False when xdg-open is missing or the address could be taken for an option (it starts with "-").
bool openUrl(const std::string& address);

// Where the manual's address is appended instead of opening a browser: CPN_OPEN_URL_FILE, or empty.
std::string openUrlLogFile();

// The manual link's rule: when CPN_OPEN_URL_FILE names a file, the address and a line feed are appended
// to it (only to a regular file or a new one, never waiting) and true is returned, whether or not the file
// could be written; the caller then opens no browser.
// False when the variable is not set (or empty).
bool logManualAddress(const std::string& address);

} // namespace cpn::desktop
