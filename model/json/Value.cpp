/*
 * Checks the type before touching the payload, a union, then turns a container's own address and
 * extent into the range of its children.
 */
#include "model/json/Value.h"

#include "model/json/FirstMembers.h"

namespace cpn::json {

std::string_view Value::string() const
{
    return kind == Type::String ? std::string_view(payload.chars, count) : std::string_view();
}

Elements Value::array() const
{
    if (kind != Type::Array)
        return Elements(this, this, 0);
    // [1,[2]] has extent 4 but count 2; an empty array has extent 1, so both ends meet.
    return Elements(this + 1, this + payload.extent, count);
}

Members Value::object() const
{
    if (kind != Type::Object)
        return Members(this, this, 0);
    return Members(this + 1, this + payload.extent, count);
}

const Value* Value::find(std::string_view key) const
{
    return firstMembers(*this, std::array{key})[0];
}

} // namespace cpn::json
