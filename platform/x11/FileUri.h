#pragma once

#include <string>

namespace cpn::x11 {

// The file:// address of an absolute path, every byte outside the unreserved characters and "/"
// percent-encoded; empty for a path that is not absolute.
std::string fileUriOf(const std::string& path);

} // namespace cpn::x11
