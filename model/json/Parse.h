#pragma once

#include "model/json/Tree.h"

#include <string_view>

namespace cpn::json {

// Strict reader: true when the whole text is exactly one JSON value, with optional whitespace around it.
// The tree is emptied first and stays empty after false.
bool parse(std::string_view text, Tree& tree);

} // namespace cpn::json
