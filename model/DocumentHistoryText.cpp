#include "model/Document.h"

#include "model/ProjectTextReader.h"
#include "model/ProjectTextWriter.h"
#include "model/TextFieldReaders.h"
#include "model/json/Parse.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace cpn {

namespace {

constexpr int32_t kHighestId = int32_t(Document::kHighestHistoryId);

// Showing another pattern is no edit, so the saved project may show another pattern than its entry.
bool sameApartFromShownPattern(Project a, const Project& b)
{
    a.shownPattern = b.shownPattern;
    return a == b;
}

} // namespace

std::string Document::saveHistory(uint64_t maxCount, size_t maxBytes) const
{
    const auto entryText = [this](uint32_t id) {
        return "{\"n\":" + std::to_string(id) + ",\"p\":" + saveProjectText(rebuild(history.at(id))) + "}";
    };
    const std::string head = "{\"current\":" + std::to_string(currentId) + ",\"next\":" + std::to_string(nextId)
        + ",\"edits\":[";
    const std::string tail = "]}";

    // The current entry always goes in; the others from the newest down, while they fit.
    std::map<uint32_t, std::string> entries;
    size_t used = head.size() + tail.size();
    if (history.count(currentId)) {
        std::string current = entryText(currentId);
        used += current.size();
        entries.emplace(currentId, std::move(current));
    }
    uint64_t counted = 0;
    for (auto it = history.rbegin(); it != history.rend() && counted < maxCount; ++it, ++counted) {
        if (it->first == currentId)
            continue;
        std::string text = entryText(it->first);
        const size_t needed = text.size() + 1;
        if (used > maxBytes || needed > maxBytes - used)
            break;
        used += needed;
        entries.emplace(it->first, std::move(text));
    }

    std::string text;
    text.reserve(used);
    text += head;
    const char* separator = "";
    for (const auto& [id, entry] : entries) {
        text += separator;
        text += entry;
        separator = ",";
    }
    return text + tail;
}

bool Document::loadHistory(std::string_view text)
{
    json::Tree tree;
    int32_t current = 0;
    int32_t next = 0;
    if (!json::parse(text, tree))
        return false;
    const json::Value& root = tree.root();
    if (!getInt(root, "current", 0, kHighestId, current)
        || !getInt(root, "next", 1, kHighestId, next))
        return false;
    const json::Value* edits = memberOfType(root, "edits", json::Type::Array);
    if (!edits || edits->array().empty())
        return false;

    Document scratch;
    scratch.history.clear();
    int64_t previousId = -1;
    for (const json::Value& edit : edits->array()) {
        int32_t id = 0;
        const json::Value* projectText = edit.find("p");
        Project read;
        if (!getInt(edit, "n", 0, kHighestId, id) || id <= previousId || !projectText
            || !readProject(*projectText, read))
            return false;
        scratch.project = std::move(read);
        scratch.record(uint32_t(id));
        previousId = id;
    }
    if (previousId >= next || !scratch.restoreEdit(uint32_t(current))
        || !sameApartFromShownPattern(scratch.project, project))
        return false;

    history = std::move(scratch.history);
    currentId = uint32_t(current);
    nextId = uint32_t(next);
    return true;
}

} // namespace cpn
