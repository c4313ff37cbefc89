/*
 * Reads single typed values out of a JSON tree under one rule: out is written only when the member
 * passes every test. The get functions look a key up, while the read functions take a member or
 * value already found. The integer readers all meet in integralMember and integralNumber, where
 * type, whole value and range are tested.
 */
#include "model/TextFieldReaders.h"

#include "base/Utf8Cut.h"
#include "model/json/HexDigit.h"

#include <cmath>

namespace cpn {

namespace {

const json::Value* ofType(const json::Value* member, json::Type type)
{
    return member && member->type() == type ? member : nullptr;
}

// The bounds must fit Out, because converting a double outside the range of the target integer is
// undefined; the test has to come before the cast.
template <typename Out>
bool integralMember(const json::Value* member, double lowest, double highest, Out& out)
{
    double value = 0;
    if (!ofType(member, json::Type::Number) || !integralNumber(*member, lowest, highest, value))
        return false;
    out = Out(value);
    return true;
}

} // namespace

const json::Value* memberOfType(const json::Value& object, std::string_view key, json::Type type)
{
    return ofType(object.find(key), type);
}

bool integralNumber(const json::Value& value, double lowest, double highest, double& out)
{
    const double number = value.number();
    // 16.5 fails because its floor is 16; the bounds themselves pass.
    if (value.type() != json::Type::Number || std::floor(number) != number || number < lowest || number > highest)
        return false;
    out = number;
    return true;
}

bool getInt(const json::Value& object, std::string_view key, int32_t lowest, int32_t highest, int32_t& out)
{
    return readInt(object.find(key), lowest, highest, out);
}

bool getUint32(const json::Value& object, std::string_view key, uint32_t& out)
{
    return readUint32(object.find(key), out);
}

bool getMask(const json::Value& object, std::string_view key, uint32_t& out)
{
    // Sixteen bits at most: 65535 passes, 65536 fails.
    return integralMember(object.find(key), 0, 65535, out);
}

bool getBool(const json::Value& object, std::string_view key, bool& out)
{
    const json::Value* member = memberOfType(object, key, json::Type::Boolean);
    if (!member)
        return false;
    out = member->boolean();
    return true;
}

bool getString(const json::Value& object, std::string_view key, std::string& out)
{
    const json::Value* member = memberOfType(object, key, json::Type::String);
    if (!member)
        return false;
    out = std::string(member->string());
    return true;
}

bool getName(const json::Value& object, std::string_view key, size_t maxBytes, std::string& out)
{
    const json::Value* member = object.find(key);
    return member && readName(*member, maxBytes, out);
}

bool readName(const json::Value& value, size_t maxBytes, std::string& out)
{
    if (value.type() != json::Type::String)
        return false;
    // A name that is too long is shortened, not refused.
    out = std::string(cutUtf8(value.string(), maxBytes));
    return true;
}

bool readInt(const json::Value* member, int32_t lowest, int32_t highest, int32_t& out)
{
    // Every int32_t is exact as a double, so the bounds lose nothing.
    return integralMember(member, lowest, highest, out);
}

bool readUint32(const json::Value* member, uint32_t& out)
{
    return integralMember(member, 0, 4294967295.0, out);
}

bool readHex64(const json::Value* member, uint64_t& out)
{
    if (!ofType(member, json::Type::String) || member->string().size() != 16)
        return false;
    int invalid = 0;
    // Kept apart from out, since a bad digit still adds its low four bits here; only the sign of
    // invalid tells.
    const uint64_t value = json::hexDigitsValue<uint64_t>(member->string().data(), 16, invalid);
    if (invalid < 0)
        return false;
    out = value;
    return true;
}

} // namespace cpn
