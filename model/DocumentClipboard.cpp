#include "model/Document.h"

#include "base/ClipboardLimit.h"
#include "base/Utf8Cut.h"
#include "model/EditIndices.h"
#include "model/OldProjectTextReader.h"
#include "model/ProjectTextReader.h"
#include "model/ProjectTextWriter.h"
#include "model/StoreChanged.h"
#include "model/TextFieldReaders.h"
#include "model/json/Parse.h"

namespace cpn {

namespace {

// The object under key in a clipboard text, which tree receives; null when the text is no such clipboard text.
const json::Value* clipboardObject(std::string_view text, std::string_view key, json::Tree& tree)
{
    if (text.size() > kMaxClipboardBytes || !json::parse(text, tree))
        return nullptr;
    return memberOfType(tree.root(), key, json::Type::Object);
}

// Older texts are told apart by what they lack: a lane without "speed", a pattern without "master".
bool readClipboardLane(const json::Value& value, PatternLane& lane)
{
    return value.find("speed") ? loadPatternLane(value, lane) : loadOldLane(value, lane);
}

bool readClipboardPattern(const json::Value& value, Pattern& pattern)
{
    int32_t unusedNumber = 0;
    return value.find("master") ? loadPattern(value, pattern) : loadOldPatternData(value, unusedNumber, pattern);
}

} // namespace

std::string Document::laneToClipboard(int lane) const
{
    const Pattern* pattern = shown();
    if (!pattern || !isLaneIndex(lane))
        return {};
    return "{\"lane\":" + savePatternLane(lane, pattern->lanes[size_t(lane)]) + "}";
}

bool Document::pasteLane(int lane, std::string_view text)
{
    PatternLane* target = shownLane(lane);
    json::Tree tree;
    const json::Value* value = target ? clipboardObject(text, "lane", tree) : nullptr;
    PatternLane read;
    return value && readClipboardLane(*value, read) && storeChanged(*target, read);
}

std::string Document::patternToClipboard() const
{
    const Pattern* pattern = shown();
    if (!pattern)
        return {};
    return "{\"pattern\":" + savePattern(project.shownPattern, *pattern) + "}";
}

// The pasted pattern repeats itself and is named as a copy; it replaces the shown pattern whole.
bool Document::pastePattern(std::string_view text)
{
    Pattern* target = shown();
    json::Tree tree;
    const json::Value* value = target ? clipboardObject(text, "pattern", tree) : nullptr;
    Pattern read;
    if (!value || !readClipboardPattern(*value, read))
        return false;
    read.next = -1;
    read.name = std::string(cutUtf8(read.name + " copy", kMaxPatternNameBytes));
    *target = std::move(read);
    return true;
}

} // namespace cpn
