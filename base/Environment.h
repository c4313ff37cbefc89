#pragma once

#include <cstdlib>
#include <string>

namespace cpn {

// The value of an environment variable; one that is not set gives the empty text, so that a variable set to
// the empty text counts as not set.
inline std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace cpn
