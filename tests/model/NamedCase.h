#pragma once

#include <ostream>
#include <string>

namespace cpn::testing_support {

// Base of a table row: GoogleTest prints the row by its name.
struct NamedCase {
    std::string name;

    friend std::ostream& operator<<(std::ostream& os, const NamedCase& c) { return os << c.name; }
};

} // namespace cpn::testing_support
