/*
 * Keeps text in a std::string and takes a null pointer as empty text.
 */
#pragma once

#include <string>

// The framework's growable text.
class WDL_String {
public:
    WDL_String() = default;
    explicit WDL_String(const char* text) : text(text ? text : "") {}

    void Set(const char* value) { text = value ? value : ""; }
    void Append(const char* value) { text += value ? value : ""; }
    // The pointer holds only until the next Set or Append, or destruction.
    const char* Get() const { return text.c_str(); }
    int GetLength() const { return static_cast<int>(text.size()); }

private:
    std::string text;
};
