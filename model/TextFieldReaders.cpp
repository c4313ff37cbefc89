#include "model/TextFieldReaders.h"

#include "base/Utf8Cut.h"
#include "model/json/HexDigit.h"

#include <cmath>

namespace cpn {

namespace {

template <typename Out>
bool integralMember(const json::Value& object, std::string_view key, double lowest, double highest, Out& out)
{
    const json::Value* member = memberOfType(object, key, json::Type::Number);
    double value = 0;
    if (!member || !integralNumber(*member, lowest, highest, value))
        return false;
    out = Out(value);
    return true;
}

bool hexValue(std::string_view digits, uint64_t& out)
{
    uint64_t value = 0;
    for (const char c : digits) {
        const int digit = json::hexDigitValue(c);
        if (digit < 0)
            return false;
        value = value * 16 + uint64_t(digit);
    }
    out = value;
    return true;
}

} // namespace

const json::Value* memberOfType(const json::Value& object, std::string_view key, json::Type type)
{
    const json::Value* member = object.find(key);
    return member && member->type() == type ? member : nullptr;
}

bool integralNumber(const json::Value& value, double lowest, double highest, double& out)
{
    const double number = value.number();
    if (value.type() != json::Type::Number || std::floor(number) != number || number < lowest || number > highest)
        return false;
    out = number;
    return true;
}

bool getInt(const json::Value& object, std::string_view key, int32_t lowest, int32_t highest, int32_t& out)
{
    return integralMember(object, key, lowest, highest, out);
}

bool getUint32(const json::Value& object, std::string_view key, uint32_t& out)
{
    return integralMember(object, key, 0, 4294967295.0, out);
}

bool getMask(const json::Value& object, std::string_view key, uint32_t& out)
{
    return integralMember(object, key, 0, 65535, out);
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
    out = std::string(cutUtf8(value.string(), maxBytes));
    return true;
}

bool getHexArray(const json::Value& object, std::string_view key, int digits, int count, HexItems& out)
{
    const json::Value* member = memberOfType(object, key, json::Type::String);
    if (!member || digits < 1 || digits > 4 || count < 0 || count > int(out.size())
        || member->string().size() != size_t(digits) * size_t(count))
        return false;
    HexItems items{};
    const std::string_view text = member->string();
    for (int i = 0; i < count; ++i) {
        uint64_t item = 0;
        if (!hexValue(text.substr(size_t(i) * size_t(digits), size_t(digits)), item))
            return false;
        items[i] = uint32_t(item);
    }
    out = items;
    return true;
}

bool getHex64(const json::Value& object, std::string_view key, uint64_t& out)
{
    const json::Value* member = memberOfType(object, key, json::Type::String);
    return member && member->string().size() == 16 && hexValue(member->string(), out);
}

} // namespace cpn
