#pragma once

#include "model/json/Value.h"

#include <cstddef>
#include <memory>

namespace cpn::json {

// What parse reads a text into: a copy of the text, in which escaped strings are decoded in place, and every
// value of the text in one array, each container before its children. Moving a tree keeps its values where
// they are.
class Tree {
public:
    // The top value; a null value while the tree is empty.
    const Value& root() const;

private:
    friend class Parser;

    std::unique_ptr<char[]> text;
    std::unique_ptr<Value[]> values;
    size_t size = 0;
    size_t capacity = 0;
};

} // namespace cpn::json
