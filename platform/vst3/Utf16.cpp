/*
 * Converts text between UTF-8 and UTF-16 by way of single code points. copyUtf16 decodes with
 * nextCodePoint and writes one or two units per character; toUtf8 joins surrogate pairs and
 * encodes with appendUtf8. Malformed input never stops a conversion: it turns into U+FFFD and the
 * reading goes on.
 */
#include "platform/vst3/Utf16.h"

namespace cpn::vst3 {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one character at `at` and moves past it.
char32_t nextCodePoint(std::string_view text, size_t& at)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at++);
    if (lead < 0x80)
        return lead;
    // The lead byte gives the number of bytes to follow, its own payload bits and the smallest
    // value that needs this length. E2 82 AC starts with 2, becomes 0x82 and then 0x20AC, which is
    // above 0x800 and so accepted.
    int extra = 0;
    char32_t point = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, point = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, point = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, point = lead & 0x07, smallest = 0x10000;
    } else {
        return kReplacement;
    }
    for (int i = 0; i < extra; ++i) {
        // A byte that does not continue the character is left unread, so the next call decodes it
        // as a new start and no valid character after a broken one is lost.
        if (at >= text.size() || (byte(at) & 0xC0) != 0x80)
            return kReplacement;
        point = (point << 6) | (byte(at++) & 0x3F);
    }
    // Overlong forms fail here too: C0 80 decodes to 0, below the 0x80 that two bytes must reach.
    const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
    return point < smallest || point > 0x10FFFF || surrogate ? kReplacement : point;
}

void appendUtf8(std::string& out, char32_t point)
{
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

} // namespace

void copyUtf16(std::string_view utf8, Steinberg::char16* field, int capacity)
{
    if (capacity <= 0)
        return;
    int used = 0;
    size_t at = 0;
    while (at < utf8.size()) {
        const char32_t point = nextCodePoint(utf8, at);
        const int units = point >= 0x10000 ? 2 : 1;
        // One unit stays free for the terminator, and a pair that does not fit whole is left out
        // whole.
        if (used + units > capacity - 1)
            break;
        if (units == 2) {
            // U+1F600 less 0x10000 is 0xF600: its upper ten bits, 0x3D, give D83D and its lower
            // ten, 0x200, give DE00.
            field[used++] = static_cast<Steinberg::char16>(0xD800 + ((point - 0x10000) >> 10));
            field[used++] = static_cast<Steinberg::char16>(0xDC00 + ((point - 0x10000) & 0x3FF));
        } else {
            field[used++] = static_cast<Steinberg::char16>(point);
        }
    }
    field[used] = 0;
}

std::string toUtf8(const Steinberg::char16* text, int capacity)
{
    std::string out;
    for (int i = 0; i < capacity && text[i] != 0; ++i) {
        const char32_t unit = static_cast<char16_t>(text[i]);
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        // The bound on i + 1 keeps a high surrogate in the last unit from reading past the field;
        // it counts as lone.
        if (high && i + 1 < capacity && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            const char32_t second = static_cast<char16_t>(text[++i]);
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (second - 0xDC00));
        } else {
            appendUtf8(out, high || low ? kReplacement : unit);
        }
    }
    return out;
}

} // namespace cpn::vst3
