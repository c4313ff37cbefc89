#pragma once

#include <clocale>
#include <cstdlib>
#if defined(__APPLE__)
#include <xlocale.h>
#endif

namespace cpn::json {

// The process-wide "C" locale, so that numbers read and write alike in every user locale.
locale_t cLocale();

} // namespace cpn::json
