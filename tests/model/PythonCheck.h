#pragma once

#include <string_view>

namespace cpn::testing_support {

// Runs python3 on script with input as its standard input; true when the script exits with 0.
bool runPython(std::string_view script, std::string_view input);

} // namespace cpn::testing_support
