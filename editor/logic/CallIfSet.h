#pragma once

#include <functional>
#include <utility>

namespace cpn {

// Callbacks the host side left empty are skipped.
template <class Signature, class... Args>
void callIfSet(const std::function<Signature>& f, Args&&... args)
{
    if (f)
        f(std::forward<Args>(args)...);
}

} // namespace cpn
