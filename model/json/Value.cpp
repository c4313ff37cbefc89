#include "model/json/Value.h"

namespace cpn::json {

const Value* Value::find(std::string_view key) const
{
    if (type != Type::Object)
        return nullptr;
    for (const Member& member : object)
        if (member.key == key)
            return &member.value;
    return nullptr;
}

} // namespace cpn::json
