#pragma once

#include "model/TextFieldReaders.h"

#include <bitset>
#include <cstddef>
#include <cstdint>

namespace cpn {

enum class UnnamedElements { Refused, Skipped };

// Reads every element of a JSON array into the item its "id" (0 to count - 1) names, each item at most once.
// Every element must be an object; one without "id" fails or is skipped as unnamed says.
template <size_t count, typename Items, typename Read>
bool readIndexed(const json::Value& elements, Items& items, UnnamedElements unnamed, Read read)
{
    std::bitset<count> seen;
    for (const json::Value& element : elements.array()) {
        if (element.type() != json::Type::Object)
            return false;
        if (unnamed == UnnamedElements::Skipped && !element.find("id"))
            continue;
        int32_t id = 0;
        if (!getInt(element, "id", 0, int32_t(count) - 1, id) || seen[size_t(id)] || !read(element, items[size_t(id)]))
            return false;
        seen[size_t(id)] = true;
    }
    return true;
}

} // namespace cpn
