#include "model/json/CLocale.h"

namespace cpn::json {

locale_t cLocale()
{
    // Never freed: it lives as long as the process.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return locale;
}

} // namespace cpn::json
