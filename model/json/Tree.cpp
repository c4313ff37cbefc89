/*
 * Gives an empty tree one shared null value as its root.
 */
#include "model/json/Tree.h"

namespace cpn::json {

const Value& Tree::root() const
{
    static const Value null;
    return size > 0 ? values[0] : null;
}

} // namespace cpn::json
