#include "model/HistoryTextPieces.h"

#include <cstddef>
#include <cstring>

namespace cpn {

namespace {

// Far more than a written text nests, and far less than the reader's limit, so that no piece read on its own
// is accepted where the whole text would be too deep.
constexpr int kMaxNesting = 16;

class Cutter {
public:
    explicit Cutter(std::string_view text) : text(text) {}

    bool literal(std::string_view expected)
    {
        if (text.substr(pos, expected.size()) != expected)
            return false;
        pos += expected.size();
        return true;
    }

    bool digits(std::string_view& out)
    {
        const size_t start = pos;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9')
            ++pos;
        out = text.substr(start, pos - start);
        return pos > start;
    }

    // A string from its opening quote; the quote that ends it is the first one after an even run of
    // backslashes (each backslash escapes the character after it).
    bool string()
    {
        if (!literal("\""))
            return false;
        const size_t start = pos;
        for (;;) {
            const void* found = std::memchr(text.data() + pos, '"', text.size() - pos);
            if (!found)
                return false;
            const size_t quote = size_t(static_cast<const char*>(found) - text.data());
            size_t backslashes = 0;
            while (quote - backslashes > start && text[quote - backslashes - 1] == '\\')
                ++backslashes;
            pos = quote + 1;
            if (backslashes % 2 == 0)
                return true;
        }
    }

    // An object or array from its opening bracket to the bracket that closes it.
    bool container(int depth)
    {
        if (depth > kMaxNesting)
            return false;
        const char close = text[pos] == '{' ? '}' : ']';
        ++pos;
        while (pos < text.size()) {
            const char c = text[pos];
            if (c == close)
                return ++pos, true;
            if (c == '"') {
                if (!string())
                    return false;
            } else if (c == '{' || c == '[') {
                if (!container(depth + 1))
                    return false;
            } else if (c == '}' || c == ']') {
                return false;
            } else {
                ++pos;
            }
        }
        return false;
    }

    // A member's value: up to the comma or brace that follows it at this level.
    bool memberValue(int depth)
    {
        if (pos >= text.size())
            return false;
        if (text[pos] == '{' || text[pos] == '[')
            return container(depth + 1);
        if (text[pos] == '"')
            return string();
        while (pos < text.size() && text[pos] != ',' && text[pos] != '}' && text[pos] != ']' && text[pos] != '"')
            ++pos;
        return pos < text.size();
    }

    // A project text whose last member is the pattern list of objects; its members come one after the other.
    bool project(HistoryTextEntry& entry, int depth)
    {
        const size_t start = pos;
        if (!literal("{"))
            return false;
        for (;;) {
            const size_t key = pos;
            if (!string() || !literal(":"))
                return false;
            if (text.substr(key, pos - key) == "\"patterns\":" && literal("[")) {
                entry.projectHead = text.substr(start, pos - start);
                return patterns(entry, depth + 1) && literal("}");
            }
            if (!memberValue(depth) || !literal(","))
                return false;
        }
    }

    bool patterns(HistoryTextEntry& entry, int depth)
    {
        if (literal("]"))
            return true;
        do {
            const size_t start = pos;
            if (pos >= text.size() || text[pos] != '{' || !container(depth + 1))
                return false;
            entry.patterns.push_back(text.substr(start, pos - start));
        } while (literal(","));
        return literal("]");
    }

    size_t position() const { return pos; }

private:
    std::string_view text;
    size_t pos = 0;
};

} // namespace

bool cutHistoryHead(std::string_view text, HistoryTextHead& head)
{
    Cutter cut(text);
    HistoryTextHead found;
    if (!cut.literal("{\"current\":") || !cut.digits(found.current) || !cut.literal(",\"next\":")
        || !cut.digits(found.next) || !cut.literal(",\"edits\":["))
        return false;
    found.size = cut.position();
    head = found;
    return true;
}

bool cutHistoryEntry(std::string_view text, HistoryTextEntry& entry)
{
    Cutter cut(text);
    HistoryTextEntry found;
    if (!cut.literal("{\"n\":") || !cut.digits(found.id) || !cut.literal(",\"p\":") || !cut.project(found, 3)
        || !cut.literal("}"))
        return false;
    found.last = !cut.literal(",");
    if (found.last && !cut.literal("]}"))
        return false;
    found.size = cut.position();
    entry = std::move(found);
    return true;
}

} // namespace cpn
