#pragma once

#include "model/json/Value.h"

#include <string_view>

namespace cpn::json {

// Strict reader: true when the whole text is exactly one JSON value, with optional whitespace around it.
// After false, value holds a meaningless partial tree that the caller discards.
bool parse(std::string_view text, Value& value);

} // namespace cpn::json
