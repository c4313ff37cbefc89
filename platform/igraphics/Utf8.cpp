/*
 * Converts between UTF-8 and code points with GLib, copying each result into a standard string and
 * freeing GLib's buffer.
 */
#include "platform/igraphics/Utf8.h"

#include <glib.h>

namespace iplug::igraphics {

std::string validUtf8(const char* text)
{
    if (!text)
        return {};
    gchar* valid = g_utf8_make_valid(text, -1);
    std::string result(valid);
    g_free(valid);
    return result;
}

std::u32string toCodePoints(const std::string& utf8)
{
    // The fast conversion below does not check its input, so invalid sequences must be replaced
    // first.
    const std::string valid = validUtf8(utf8.c_str());
    glong count = 0;
    gunichar* chars = g_utf8_to_ucs4_fast(valid.c_str(), -1, &count);
    std::u32string result(reinterpret_cast<const char32_t*>(chars), std::size_t(count));
    g_free(chars);
    return result;
}

std::string toUtf8(const std::u32string& codePoints)
{
    gchar* text = g_ucs4_to_utf8(reinterpret_cast<const gunichar*>(codePoints.data()), glong(codePoints.size()),
                                 nullptr, nullptr, nullptr);
    // GLib returns null for an invalid code point, which makes the whole result empty.
    std::string result(text ? text : "");
    g_free(text);
    return result;
}

} // namespace iplug::igraphics
