/*
 * Builds a file URI byte by byte, so that a UTF-8 path needs no decoding: each byte is either
 * copied or escaped.
 */
#include "platform/x11/FileUri.h"

namespace cpn::x11 {

namespace {

// ASCII only: the host's locale may count other bytes as letters.
bool keptAsIs(unsigned char byte)
{
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') || byte == '-'
           || byte == '.' || byte == '_' || byte == '~' || byte == '/';
}

} // namespace

std::string fileUriOf(const std::string& path)
{
    if (path.empty() || path.front() != '/')
        return {};
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char c : path) {
        // Made unsigned first, as a negative char would give a wrong index into kHex below.
        const auto byte = static_cast<unsigned char>(c);
        if (keptAsIs(byte)) {
            uri += c;
        } else {
            uri += '%';
            // High half first: a space, 0x20, becomes %20.
            uri += kHex[byte >> 4];
            uri += kHex[byte & 15];
        }
    }
    return uri;
}

} // namespace cpn::x11
