#pragma once

#include "model/json/Value.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace cpn::json {

// For each key, the value of the first member with that key (as Value::find gives it), or null; all null when
// object is no object. One walk over the members: a member's key is compared only with the keys not found yet,
// so a later duplicate matches nothing and is passed over, and the walk stops once every key is found.
template <size_t count>
std::array<const Value*, count> firstMembers(const Value& object, const std::array<std::string_view, count>& keys)
{
    std::array<const Value*, count> found{};
    size_t missing = count;
    for (const Member& member : object.object()) {
        for (size_t i = 0; i < count; ++i) {
            if (!found[i] && member.key == keys[i]) {
                found[i] = &member.value;
                --missing;
                break;
            }
        }
        if (missing == 0)
            break;
    }
    return found;
}

} // namespace cpn::json
