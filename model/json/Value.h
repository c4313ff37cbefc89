#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cpn::json {

enum class Type : int32_t { Null, Boolean, Number, String, Array, Object };

struct Member;

// One JSON value; every member is present whatever the type, so readers never meet an empty variant.
struct Value {
    Type type = Type::Null;
    bool boolean = false;
    double number = 0.0;
    std::string string;
    std::vector<Value> array;
    std::vector<Member> object;

    // The first member with exactly this key, or null when there is none or this is no object.
    const Value* find(std::string_view key) const;
};

// Members keep the order of the text, duplicate keys included.
struct Member {
    std::string key;
    Value value;
};

} // namespace cpn::json
