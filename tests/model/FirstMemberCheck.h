#pragma once

#include "tests/model/ObjectText.h"

#include <gtest/gtest.h>

#include <string>

namespace cpn::testing_support {

// How an object reads must not hang on the order of its members, and of two members with the same key the first
// counts: an invalid one after a valid one is passed over, one before it refuses the object. read gives an
// optional result; object must read, and every key but the skipped one must be one the reader requires valid.
template <typename Read>
void expectFirstMemberCounts(const ObjectText& object, Read read, const std::string& skipped = "id")
{
    const auto expected = read(object.text());
    ASSERT_TRUE(expected) << object.text();
    EXPECT_EQ(read(ObjectText(object).reverse().text()), expected);
    for (const auto& [key, raw] : object.members) {
        if (key == skipped)
            continue;
        EXPECT_EQ(read(ObjectText(object).append(key, "null").text()), expected) << key;
        EXPECT_FALSE(read(ObjectText(object).prepend(key, "null").text())) << key;
    }
}

} // namespace cpn::testing_support
