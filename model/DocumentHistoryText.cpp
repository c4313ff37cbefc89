#include "model/Document.h"

#include "model/ProjectTextReader.h"
#include "model/ProjectTextWriter.h"
#include "model/TextFieldReaders.h"
#include "model/json/Parse.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace cpn {

namespace {

constexpr int32_t kHighestId = int32_t(Document::kHighestHistoryId);

// The newest maxCount ids, and the current one however old, ascending.
std::vector<uint32_t> idsToSave(const std::map<uint32_t, Document::HistoryEntry>& history, uint64_t maxCount,
    uint32_t currentId)
{
    std::vector<uint32_t> ids;
    for (auto it = history.rbegin(); it != history.rend() && ids.size() < maxCount; ++it)
        ids.push_back(it->first);
    if (std::find(ids.begin(), ids.end(), currentId) == ids.end() && history.count(currentId))
        ids.push_back(currentId);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Showing another pattern is no edit, so the saved project may show another pattern than its entry.
bool sameApartFromShownPattern(Project a, const Project& b)
{
    a.shownPattern = b.shownPattern;
    return a == b;
}

} // namespace

std::string Document::saveHistory(uint64_t maxCount) const
{
    std::string text = "{\"current\":" + std::to_string(currentId) + ",\"next\":" + std::to_string(nextId)
        + ",\"edits\":[";
    const char* separator = "";
    for (const uint32_t id : idsToSave(history, maxCount, currentId)) {
        text += separator;
        text += "{\"n\":" + std::to_string(id) + ",\"p\":" + saveProjectText(rebuild(history.at(id))) + "}";
        separator = ",";
    }
    return text + "]}";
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
