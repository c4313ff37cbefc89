#pragma once

#include "model/json/Value.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cpn {

// The first member with the key when it has that type, else null.
const json::Value* memberOfType(const json::Value& object, std::string_view key, json::Type type);

// A number whose value is integral and lowest <= value <= highest (16, 16.0 and 1.6e1 alike).
bool integralNumber(const json::Value& value, double lowest, double highest, double& out);

// Each reader takes the first member with the key and fails, leaving out unwritten, when object is no object,
// the member is missing or its value is of the wrong type or out of range.
bool getInt(const json::Value& object, std::string_view key, int32_t lowest, int32_t highest, int32_t& out);
bool getUint32(const json::Value& object, std::string_view key, uint32_t& out);
bool getMask(const json::Value& object, std::string_view key, uint32_t& out);
bool getBool(const json::Value& object, std::string_view key, bool& out);
bool getString(const json::Value& object, std::string_view key, std::string& out);
// A string cut to maxBytes as the document cuts a name it is given, so that no name read is longer than one typed.
bool getName(const json::Value& object, std::string_view key, size_t maxBytes, std::string& out);
// The same for a value that is the string itself.
bool readName(const json::Value& value, size_t maxBytes, std::string& out);

// The same rules for a member the caller has found already, null when it is missing.
bool readInt(const json::Value* member, int32_t lowest, int32_t highest, int32_t& out);
bool readUint32(const json::Value* member, uint32_t& out);
// Exactly 16 hex digits of either case giving one 64-bit value.
bool readHex64(const json::Value* member, uint64_t& out);

} // namespace cpn
