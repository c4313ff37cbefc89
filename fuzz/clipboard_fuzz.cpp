#include "model/Document.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr int kLane = 3;

const cpn::Pattern& shownPattern(const cpn::Document& document)
{
    return document.project.patterns[size_t(document.project.shownPattern)];
}

// A pasted lane copies back to a text that pastes the same lane and copies to the same text again.
void laneRoundTrip(std::string_view text)
{
    cpn::Document document;
    if (!document.pasteLane(kLane, text))
        return;
    const std::string copied = document.laneToClipboard(kLane);
    cpn::Document other;
    if (!other.pasteLane(kLane, copied) || !(shownPattern(other).lanes[kLane] == shownPattern(document).lanes[kLane])
        || other.laneToClipboard(kLane) != copied)
        __builtin_trap();
}

// The same for a pattern, apart from the name, which every paste marks as a copy.
void patternRoundTrip(std::string_view text)
{
    cpn::Document document;
    if (!document.pastePattern(text))
        return;
    const std::string copied = document.patternToClipboard();
    cpn::Document other;
    if (!other.pastePattern(copied))
        __builtin_trap();
    other.project.patterns[size_t(other.project.shownPattern)].name = shownPattern(document).name;
    if (!(shownPattern(other) == shownPattern(document)) || other.patternToClipboard() != copied)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    laneRoundTrip(text);
    patternRoundTrip(text);
    return 0;
}
