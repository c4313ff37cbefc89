#include "model/json/Parse.h"

#include "model/json/CLocale.h"
#include "model/json/HexDigit.h"

#include <cmath>
#include <cstdint>
#include <string>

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

void appendUtf8(std::string& out, uint32_t codePoint)
{
    if (codePoint <= 0x7F) {
        out.push_back(char(codePoint));
    } else if (codePoint <= 0x7FF) {
        out.push_back(char(0xC0 | (codePoint >> 6)));
        out.push_back(char(0x80 | (codePoint & 0x3F)));
    } else if (codePoint <= 0xFFFF) {
        out.push_back(char(0xE0 | (codePoint >> 12)));
        out.push_back(char(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(char(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (codePoint >> 18)));
        out.push_back(char(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(char(0x80 | (codePoint & 0x3F)));
    }
}

class Parser {
public:
    explicit Parser(std::string_view text) : text(text) {}

    bool document(Value& out)
    {
        skipWhitespace();
        if (!value(out, 0))
            return false;
        skipWhitespace();
        return pos == text.size();
    }

private:
    bool atEnd() const { return pos >= text.size(); }
    char peek() const { return text[pos]; }

    void skipWhitespace()
    {
        while (!atEnd() && isWhitespace(peek()))
            ++pos;
    }

    bool value(Value& out, int depth)
    {
        if (depth > kMaxDepth || atEnd())
            return false;
        switch (peek()) {
        case '[':
            return array(out, depth);
        case '{':
            return object(out, depth);
        case 't':
            return literal("true", out, Type::Boolean, true);
        case 'f':
            return literal("false", out, Type::Boolean, false);
        case 'n':
            return literal("null", out, Type::Null, false);
        case '"':
            out.type = Type::String;
            return string(out.string);
        default:
            return number(out);
        }
    }

    // What follows the literal is left to the caller's next separator or end check.
    bool literal(std::string_view word, Value& out, Type type, bool boolean)
    {
        if (text.substr(pos, word.size()) != word)
            return false;
        pos += word.size();
        out.type = type;
        out.boolean = boolean;
        return true;
    }

    bool array(Value& out, int depth)
    {
        out.type = Type::Array;
        ++pos;
        skipWhitespace();
        if (!atEnd() && peek() == ']') {
            ++pos;
            return true;
        }
        while (true) {
            skipWhitespace();
            if (!value(out.array.emplace_back(), depth + 1))
                return false;
            skipWhitespace();
            if (atEnd())
                return false;
            const char separator = text[pos++];
            if (separator == ']')
                return true;
            if (separator != ',')
                return false;
        }
    }

    bool object(Value& out, int depth)
    {
        out.type = Type::Object;
        ++pos;
        skipWhitespace();
        if (!atEnd() && peek() == '}') {
            ++pos;
            return true;
        }
        while (true) {
            skipWhitespace();
            if (atEnd() || peek() != '"')
                return false;
            Member& member = out.object.emplace_back();
            if (!string(member.key))
                return false;
            skipWhitespace();
            if (atEnd() || peek() != ':')
                return false;
            ++pos;
            skipWhitespace();
            if (!value(member.value, depth + 1))
                return false;
            skipWhitespace();
            if (atEnd())
                return false;
            const char separator = text[pos++];
            if (separator == '}')
                return true;
            if (separator != ',')
                return false;
        }
    }

    bool string(std::string& out)
    {
        ++pos;
        out.clear();
        while (true) {
            const size_t runStart = pos;
            while (!atEnd() && isPlainStringByte(peek()))
                ++pos;
            out.append(text, runStart, pos - runStart);
            if (atEnd())
                return false;
            const char c = text[pos++];
            if (c == '"')
                return true;
            if (c != '\\' || !escape(out))
                return false;
        }
    }

    static bool isPlainStringByte(char c) { return c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20; }

    bool escape(std::string& out)
    {
        if (atEnd())
            return false;
        const char c = text[pos++];
        switch (c) {
        case '"':
        case '\\':
        case '/':
            out.push_back(c);
            return true;
        case 'b':
            out.push_back('\b');
            return true;
        case 'f':
            out.push_back('\f');
            return true;
        case 'n':
            out.push_back('\n');
            return true;
        case 'r':
            out.push_back('\r');
            return true;
        case 't':
            out.push_back('\t');
            return true;
        case 'u':
            return escapedCodePoint(out);
        default:
            return false;
        }
    }

    // A high surrogate must be closed at once by an escaped low one; a lone surrogate fails.
    bool escapedCodePoint(std::string& out)
    {
        uint32_t unit = 0;
        if (!hex4(unit))
            return false;
        if (unit >= 0xDC00 && unit <= 0xDFFF)
            return false;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            uint32_t low = 0;
            if (text.substr(pos, 2) != "\\u")
                return false;
            pos += 2;
            if (!hex4(low) || low < 0xDC00 || low > 0xDFFF)
                return false;
            unit = 0x10000 + (unit - 0xD800) * 1024 + (low - 0xDC00);
        }
        appendUtf8(out, unit);
        return true;
    }

    bool hex4(uint32_t& out)
    {
        if (text.size() - pos < 4)
            return false;
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexDigitValue(text[pos++]);
            if (digit < 0)
                return false;
            out = out * 16 + uint32_t(digit);
        }
        return true;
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

    // Overflow fails; underflow reads as zero or a subnormal value.
    bool number(Value& out)
    {
        const size_t start = pos;
        if (!numberGrammar())
            return false;
        const std::string bytes(text.substr(start, pos - start));
        char* end = nullptr;
        const double x = strtod_l(bytes.c_str(), &end, cLocale());
        if (end != bytes.c_str() + bytes.size() || !std::isfinite(x))
            return false;
        out.type = Type::Number;
        out.number = x;
        return true;
    }

    std::string_view text;
    uint64_t pos = 0;
};

} // namespace

bool parse(std::string_view text, Value& value)
{
    value = Value{};
    return Parser(text).document(value);
}

} // namespace cpn::json
