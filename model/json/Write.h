#pragma once

#include <string>
#include <string_view>

namespace cpn::json {

// The JSON string literal of a byte string, quotes included; bytes from 0x7F up pass unchanged.
std::string quote(std::string_view text);

// The shortest "%.*g" text that reads back exactly, whatever the user's locale (10 gives 1e+01).
std::string number(double x);

} // namespace cpn::json
