#include "platform/x11/FileUri.h"

#include <cctype>

namespace cpn::x11 {

namespace {

bool keptAsIs(unsigned char byte)
{
    return std::isalnum(byte) || byte == '-' || byte == '.' || byte == '_' || byte == '~' || byte == '/';
}

} // namespace

std::string fileUriOf(const std::string& path)
{
    if (path.empty() || path.front() != '/')
        return {};
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (keptAsIs(byte)) {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 15];
        }
    }
    return uri;
}

} // namespace cpn::x11
