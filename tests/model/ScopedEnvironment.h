/*
 * Changes the process environment for the length of a scope. Each set first records the present
 * value, with nullopt for a variable that was not set, and the destructor plays the records back.
 * An empty string is a value of its own and is set, not removed.
 */
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cpn::testing_support {

// Sets or unsets environment variables and puts each back as it was when this ends.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment()
    {
        // Newest first, so the oldest record of a variable wins: after A is changed to B and then
        // C, the records A and B are applied as B, then A.
        for (auto it = saved.rbegin(); it != saved.rend(); ++it)
            apply(it->first, it->second);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void set(const std::string& name, const std::optional<std::string>& value)
    {
        const char* before = std::getenv(name.c_str());
        // Copied before apply runs, because setenv may invalidate the pointer getenv returned.
        saved.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
        apply(name, value);
    }

private:
    static void apply(const std::string& name, const std::optional<std::string>& value)
    {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

} // namespace cpn::testing_support
