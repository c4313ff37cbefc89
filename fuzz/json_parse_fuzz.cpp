#include "model/json/Parse.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cpn::json::Value value;
    cpn::json::parse(std::string_view(reinterpret_cast<const char*>(data), size), value);
    return 0;
}
