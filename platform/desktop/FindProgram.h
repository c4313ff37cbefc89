#pragma once

#include <string>

namespace cpn::desktop {

// The full path of an executable file named `name` in one of the folders of PATH, or empty.
std::string findProgram(const std::string& name);

} // namespace cpn::desktop
