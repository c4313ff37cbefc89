#include "model/json/Parse.h"

#include "model/json/CLocale.h"
#include "model/json/HexDigit.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace cpn::json {

namespace {

// Bounds the reader's recursion.
constexpr int kMaxDepth = 64;

bool isWhitespace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isPlainStringByte(char c)
{
    return c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20;
}

constexpr uint64_t kEveryByte = 0x0101010101010101;
constexpr uint64_t kHighBits = 0x8080808080808080;

// The high bit of every byte of word below limit (at most 0x80); exact up to the lowest such byte, which is all
// that is used: above it a borrow may mark more.
uint64_t bytesBelow(uint64_t word, uint8_t limit)
{
    return (word - kEveryByte * limit) & ~word & kHighBits;
}

uint64_t bytesEqual(uint64_t word, uint8_t byte)
{
    return bytesBelow(word ^ (kEveryByte * byte), 1);
}

// How many of the 8 bytes at p, read as one word, are plain string bytes before the first that is not.
size_t plainStringPrefix(const char* p)
{
    uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    const uint64_t stops = bytesBelow(word, 0x20) | bytesEqual(word, '"') | bytesEqual(word, '\\');
    return stops ? size_t(std::countr_zero(stops)) / 8 : sizeof word;
}

// Every value but the top one follows a bracket, brace, comma or colon of its own, and a whole value of n values
// takes at least 2n - 1 bytes; a refused text may leave each open container short of its closing byte.
size_t valueBound(std::string_view text)
{
    // Counted in blocks of 255 bytes into a byte, which vectorises without widening every byte.
    constexpr size_t kBlock = 255;
    size_t openers = 1;
    for (size_t start = 0; start < text.size(); start += kBlock) {
        const std::string_view block = text.substr(start, kBlock);
        uint8_t count = 0;
        for (const char c : block)
            count += uint8_t((c == ',') | (c == ':') | (c == '[') | (c == '{'));
        openers += count;
    }
    return std::min(openers, text.size() / 2 + kMaxDepth + 2);
}

// Writes the code point's UTF-8 bytes at out, which never passes the escape it came from.
char* putUtf8(char* out, uint32_t codePoint)
{
    if (codePoint <= 0x7F) {
        *out++ = char(codePoint);
    } else if (codePoint <= 0x7FF) {
        *out++ = char(0xC0 | (codePoint >> 6));
        *out++ = char(0x80 | (codePoint & 0x3F));
    } else if (codePoint <= 0xFFFF) {
        *out++ = char(0xE0 | (codePoint >> 12));
        *out++ = char(0x80 | ((codePoint >> 6) & 0x3F));
        *out++ = char(0x80 | (codePoint & 0x3F));
    } else {
        *out++ = char(0xF0 | (codePoint >> 18));
        *out++ = char(0x80 | ((codePoint >> 12) & 0x3F));
        *out++ = char(0x80 | ((codePoint >> 6) & 0x3F));
        *out++ = char(0x80 | (codePoint & 0x3F));
    }
    return out;
}

} // namespace

// Fills the tree in one pass, each container before its children; values are named by their index, since the
// value array may still move while it is being filled.
class Parser {
public:
    Parser(std::string_view source, Tree& tree) : tree(tree), length(source.size())
    {
        tree.text = std::make_unique_for_overwrite<char[]>(length + 1);
        std::memcpy(tree.text.get(), source.data(), length);
        tree.text[length] = '\0';
        text = tree.text.get();
        reserve(valueBound(source));
    }

    bool document()
    {
        skipWhitespace();
        if (!value(push(), 0))
            return false;
        skipWhitespace();
        return pos == length;
    }

private:
    bool atEnd() const { return pos >= length; }
    char peek() const { return text[pos]; }
    Value& at(size_t index) { return tree.values[index]; }

    // A word at a time while a whole word is left: strings are most of a stored text.
    void skipPlainStringBytes()
    {
        while (length - pos >= sizeof(uint64_t)) {
            const size_t plain = plainStringPrefix(text + pos);
            pos += plain;
            if (plain < sizeof(uint64_t))
                return;
        }
        while (!atEnd() && isPlainStringByte(peek()))
            ++pos;
    }

    void skipWhitespace()
    {
        while (!atEnd() && isWhitespace(peek()))
            ++pos;
    }

    void reserve(size_t capacity)
    {
        auto values = std::make_unique<Value[]>(capacity);
        for (size_t i = 0; i < tree.size; ++i) {
            values[i].kind = tree.values[i].kind;
            values[i].count = tree.values[i].count;
            values[i].payload = tree.values[i].payload;
        }
        tree.values = std::move(values);
        tree.capacity = capacity;
    }

    size_t push()
    {
        if (tree.size == tree.capacity)
            reserve(tree.capacity * 2);
        return tree.size++;
    }

    bool value(size_t index, int depth)
    {
        if (depth > kMaxDepth || atEnd())
            return false;
        switch (peek()) {
        case '[':
            return container(index, depth, Type::Array);
        case '{':
            return container(index, depth, Type::Object);
        case 't':
            return literal("true", index, Type::Boolean, 1);
        case 'f':
            return literal("false", index, Type::Boolean, 0);
        case 'n':
            return literal("null", index, Type::Null, 0);
        case '"':
            return string(index);
        default:
            return number(index);
        }
    }

    // What follows the literal is left to the caller's next separator or end check.
    bool literal(std::string_view word, size_t index, Type type, uint32_t truth)
    {
        if (std::string_view(text + pos, std::min(word.size(), length - pos)) != word)
            return false;
        pos += word.size();
        at(index).kind = type;
        at(index).count = truth;
        return true;
    }

    bool container(size_t index, int depth, Type type)
    {
        const char close = type == Type::Array ? ']' : '}';
        at(index).kind = type;
        at(index).payload.extent = 1;
        ++pos;
        skipWhitespace();
        if (!atEnd() && peek() == close) {
            ++pos;
            return true;
        }
        while (true) {
            skipWhitespace();
            if (!(type == Type::Array ? value(push(), depth + 1) : member(depth)))
                return false;
            ++at(index).count;
            skipWhitespace();
            if (atEnd())
                return false;
            const char separator = text[pos++];
            if (separator == close) {
                at(index).payload.extent = tree.size - index;
                return true;
            }
            if (separator != ',')
                return false;
        }
    }

    // The key and then the value, as two values of the tree.
    bool member(int depth)
    {
        if (atEnd() || peek() != '"' || !string(push()))
            return false;
        skipWhitespace();
        if (atEnd() || peek() != ':')
            return false;
        ++pos;
        skipWhitespace();
        return value(push(), depth + 1);
    }

    // Decodes in place: no escape is shorter than what it stands for.
    bool string(size_t index)
    {
        ++pos;
        char* const begin = text + pos;
        char* out = begin;
        while (true) {
            const size_t runStart = pos;
            skipPlainStringBytes();
            const size_t run = pos - runStart;
            if (out != text + runStart)
                std::memmove(out, text + runStart, run);
            out += run;
            if (atEnd())
                return false;
            const char c = text[pos++];
            if (c == '"') {
                at(index).kind = Type::String;
                at(index).count = uint32_t(out - begin);
                at(index).payload.chars = begin;
                return true;
            }
            if (c != '\\' || !escape(out))
                return false;
        }
    }

    bool escape(char*& out)
    {
        if (atEnd())
            return false;
        const char c = text[pos++];
        switch (c) {
        case '"':
        case '\\':
        case '/':
            *out++ = c;
            return true;
        case 'b':
            *out++ = '\b';
            return true;
        case 'f':
            *out++ = '\f';
            return true;
        case 'n':
            *out++ = '\n';
            return true;
        case 'r':
            *out++ = '\r';
            return true;
        case 't':
            *out++ = '\t';
            return true;
        case 'u':
            return escapedCodePoint(out);
        default:
            return false;
        }
    }

    // A high surrogate must be closed at once by an escaped low one; a lone surrogate fails.
    bool escapedCodePoint(char*& out)
    {
        uint32_t unit = 0;
        if (!hex4(unit))
            return false;
        if (unit >= 0xDC00 && unit <= 0xDFFF)
            return false;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            uint32_t low = 0;
            if (length - pos < 2 || text[pos] != '\\' || text[pos + 1] != 'u')
                return false;
            pos += 2;
            if (!hex4(low) || low < 0xDC00 || low > 0xDFFF)
                return false;
            unit = 0x10000 + (unit - 0xD800) * 1024 + (low - 0xDC00);
        }
        out = putUtf8(out, unit);
        return true;
    }

    bool hex4(uint32_t& out)
    {
        if (length - pos < 4)
            return false;
        int invalid = 0;
        out = hexDigitsValue<uint32_t>(text + pos, 4, invalid);
        pos += 4;
        return invalid >= 0;
    }

    void skipDigits()
    {
        while (!atEnd() && isDigit(peek()))
            ++pos;
    }

    // At least one digit, then any more.
    bool digits()
    {
        if (atEnd() || !isDigit(peek()))
            return false;
        skipDigits();
        return true;
    }

    bool numberGrammar()
    {
        if (!atEnd() && peek() == '-')
            ++pos;
        if (atEnd())
            return false;
        if (peek() == '0')
            ++pos;
        else if (!digits())
            return false;
        if (!atEnd() && peek() == '.') {
            ++pos;
            if (!digits())
                return false;
        }
        if (!atEnd() && (peek() == 'e' || peek() == 'E')) {
            ++pos;
            if (!atEnd() && (peek() == '+' || peek() == '-'))
                ++pos;
            if (!digits())
                return false;
        }
        return true;
    }

    // Converted where it stands: the copy ends in a zero byte. Overflow fails; underflow reads as zero or a
    // subnormal value.
    bool number(size_t index)
    {
        const size_t start = pos;
        if (!numberGrammar())
            return false;
        char* end = nullptr;
        const double x = strtod_l(text + start, &end, cLocale());
        if (end != text + pos || !std::isfinite(x))
            return false;
        at(index).kind = Type::Number;
        at(index).payload.number = x;
        return true;
    }

    Tree& tree;
    char* text = nullptr;
    size_t length;
    size_t pos = 0;
};

bool parse(std::string_view text, Tree& tree)
{
    tree = Tree();
    // Lengths and counts are 32-bit.
    if (text.size() > std::numeric_limits<uint32_t>::max())
        return false;
    if (Parser(text, tree).document())
        return true;
    tree = Tree();
    return false;
}

} // namespace cpn::json
