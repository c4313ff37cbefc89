#pragma once

namespace cpn {

// Stores value into field and tells whether that changed it: the result of every single-value edit.
template <typename T>
bool storeChanged(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace cpn
