#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace cpn::testing_support {

// A JSON object text from raw member texts, so that a test can change or drop one member at a time.
struct ObjectText {
    std::vector<std::pair<std::string, std::string>> members;

    ObjectText& set(const std::string& key, const std::string& raw)
    {
        for (auto& member : members)
            if (member.first == key) {
                member.second = raw;
                return *this;
            }
        members.emplace_back(key, raw);
        return *this;
    }

    // Another member with the key, before or after all others, even when the key is there already.
    ObjectText& prepend(const std::string& key, const std::string& raw)
    {
        members.emplace(members.begin(), key, raw);
        return *this;
    }

    ObjectText& append(const std::string& key, const std::string& raw)
    {
        members.emplace_back(key, raw);
        return *this;
    }

    ObjectText& reverse()
    {
        std::reverse(members.begin(), members.end());
        return *this;
    }

    ObjectText& erase(const std::string& key)
    {
        std::erase_if(members, [&](const auto& member) { return member.first == key; });
        return *this;
    }

    std::string text() const
    {
        std::string out = "{";
        for (const auto& [key, raw] : members)
            out += (out.size() > 1 ? ",\"" : "\"") + key + "\":" + raw;
        return out + "}";
    }
};

inline std::string repeated(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

inline std::string quoted(const std::string& text)
{
    return '"' + text + '"';
}

} // namespace cpn::testing_support
