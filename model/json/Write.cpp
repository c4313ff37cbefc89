/*
 * Turns strings and doubles into JSON text. Quoting copies unescaped stretches whole and spells
 * out the bytes between them; number formatting raises the precision until the text parses back to
 * the same value.
 */
#include "model/json/Write.h"

#include "model/json/CLocale.h"

#include <cstdio>

namespace cpn::json {

namespace {

bool needsEscape(char c)
{
    // The cast keeps bytes from 0x80 up, negative where char is signed, from counting as control
    // characters.
    return static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\';
}

void appendEscape(std::string& out, char c)
{
    switch (c) {
    case '\t':
        out += "\\t";
        break;
    case '\n':
        out += "\\n";
        break;
    case '\r':
        out += "\\r";
        break;
    case '"':
        out += "\\\"";
        break;
    case '\\':
        out += "\\\\";
        break;
    default: {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
        out += escaped;
    }
    }
}

} // namespace

std::string quote(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    size_t runStart = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!needsEscape(text[i]))
            continue;
        // For a"b the quote at index 1 first flushes the run a; the next run starts at 2.
        out.append(text, runStart, i - runStart);
        appendEscape(out, text[i]);
        runStart = i + 1;
    }
    out.append(text, runStart);
    out.push_back('"');
    return out;
}

std::string number(double x)
{
    // Formatting under "C" as well: some locales' decimal mark is no point and no comma either.
    const locale_t previous = uselocale(cLocale());
    char text[40];
    // 17 significant digits bring back any finite double; 0.1 already stops at precision 1.
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, x);
        if (strtod_l(text, nullptr, cLocale()) == x)
            break;
    }
    // uselocale() changed the calling thread's locale, so the caller's own is put back.
    uselocale(previous);
    return text;
}

} // namespace cpn::json
