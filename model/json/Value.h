#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace cpn::json {

enum class Type : uint8_t { Null, Boolean, Number, String, Array, Object };

class Value;
class Parser;

// One member of an object; members keep the order of the text, duplicate keys included.
struct Member {
    std::string_view key;
    const Value& value;
};

// The elements of an array or the members of an object. A container's children follow it in its tree, each
// child's subtree before the next child, so the walk steps over whole subtrees.
template <typename Item>
class Children {
public:
    class Iterator {
    public:
        explicit Iterator(const Value* node) : node(node) {}
        Item operator*() const;
        Iterator& operator++();
        bool operator==(const Iterator&) const = default;

    private:
        const Value* node;
    };

    Children(const Value* first, const Value* end, uint32_t count) : first(first), last(end), count(count) {}
    Iterator begin() const { return Iterator(first); }
    Iterator end() const { return Iterator(last); }
    size_t size() const { return count; }
    bool empty() const { return count == 0; }

private:
    const Value* first;
    const Value* last;
    uint32_t count;
};

using Elements = Children<const Value&>;
using Members = Children<Member>;

// One JSON value, 16 bytes, living inside the tree that parse fills: strings are views into the tree's copy of
// the text and children are the values that follow in the tree, so a value is used by reference, never copied.
// Every accessor answers for every type: a value of another type gives false, 0, an empty string or no children.
class Value {
public:
    Value() = default;
    Value(const Value&) = delete;
    Value& operator=(const Value&) = delete;

    Type type() const { return kind; }
    bool boolean() const { return kind == Type::Boolean && count != 0; }
    double number() const { return kind == Type::Number ? payload.number : 0.0; }
    std::string_view string() const;
    Elements array() const;
    Members object() const;

    // The first member with exactly this key, or null when there is none or this is no object.
    const Value* find(std::string_view key) const;

private:
    friend class Parser;
    template <typename>
    friend class Children;

    // How many values this one's subtree holds, itself included.
    uint64_t extent() const { return kind == Type::Array || kind == Type::Object ? payload.extent : 1; }

    Type kind = Type::Null;
    // A boolean's truth, a string's length in bytes, or a container's number of elements or members.
    uint32_t count = 0;
    union {
        double number;
        const char* chars;
        uint64_t extent;
    } payload{};
};

static_assert(sizeof(Value) == 16);

template <>
inline const Value& Elements::Iterator::operator*() const
{
    return *node;
}

template <>
inline Elements::Iterator& Elements::Iterator::operator++()
{
    node += node->extent();
    return *this;
}

template <>
inline Member Members::Iterator::operator*() const
{
    return Member{node->string(), node[1]};
}

// A member is its key followed by its value's subtree.
template <>
inline Members::Iterator& Members::Iterator::operator++()
{
    node += 1 + node[1].extent();
    return *this;
}

} // namespace cpn::json
