#include "model/Document.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr uint64_t kEveryEntry = std::numeric_limits<uint64_t>::max();

bool sameHistory(const cpn::Document& a, const cpn::Document& b)
{
    if (a.currentId != b.currentId || a.nextId != b.nextId || a.history.size() != b.history.size())
        return false;
    for (auto ia = a.history.begin(), ib = b.history.begin(); ia != a.history.end(); ++ia, ++ib)
        if (ia->first != ib->first || !(cpn::Document::rebuild(ia->second) == cpn::Document::rebuild(ib->second)))
            return false;
    return true;
}

// The text read through a window far smaller than itself, which drops the entries it has read.
bool loadThroughASmallWindow(std::string_view text, cpn::Document& document)
{
    const cpn::TextSource source = [&text](char* into, size_t size) {
        text.copy(into, size);
        text.remove_prefix(size);
        return true;
    };
    cpn::Document::TextHistory read;
    return cpn::Document::readHistory(text.size(), source, read, 1 + text.size() % 61)
        && document.adoptHistory(std::move(read));
}

} // namespace

// Whatever history text a document of the default project takes must write back, read back equal into another
// such document, and write the same text again; read through a small window, it reads alike.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view given(reinterpret_cast<const char*>(data), size);
    cpn::Document document;
    cpn::Document windowed;
    const bool loaded = document.loadHistory(given);
    if (loadThroughASmallWindow(given, windowed) != loaded || (loaded && !sameHistory(document, windowed)))
        __builtin_trap();
    if (!loaded)
        return 0;
    const std::string text = document.saveHistory(kEveryEntry);
    cpn::Document reopened;
    if (!reopened.loadHistory(text) || !sameHistory(document, reopened) || reopened.saveHistory(kEveryEntry) != text)
        __builtin_trap();
    return 0;
}
