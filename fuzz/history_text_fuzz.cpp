#include "model/Document.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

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

} // namespace

// Whatever history text a document of the default project takes must write back, read back equal into another
// such document, and write the same text again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cpn::Document document;
    if (!document.loadHistory(std::string_view(reinterpret_cast<const char*>(data), size)))
        return 0;
    const std::string text = document.saveHistory(kEveryEntry);
    cpn::Document reopened;
    if (!reopened.loadHistory(text) || !sameHistory(document, reopened) || reopened.saveHistory(kEveryEntry) != text)
        __builtin_trap();
    return 0;
}
