/*
 * Parses arbitrary bytes and ignores the result, so only crashes, hangs or sanitizer reports
 * count.
 */
#include "model/json/Parse.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cpn::json::Tree tree;
    cpn::json::parse(std::string_view(reinterpret_cast<const char*>(data), size), tree);
    return 0;
}
