#include "model/Document.h"

#include "model/ProjectTextReader.h"
#include "model/ProjectTextWriter.h"
#include "model/TextFieldReaders.h"
#include "model/json/Parse.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace cpn {

namespace {

constexpr int32_t kHighestId = int32_t(Document::kHighestHistoryId);

// The text of each pattern object, written once however many entries share it. An object sits at one index,
// since entries share a pattern only with the same index of the entry before.
class PatternTexts {
public:
    const std::string& of(int index, const Pattern* pattern)
    {
        auto [it, added] = texts.try_emplace({pattern, index});
        if (added)
            it->second = projectPatternText(index, *pattern);
        return it->second;
    }

private:
    std::map<std::pair<const Pattern*, int>, std::string> texts;
};

// One entry of the history text in pieces, its project text's patterns kept by PatternTexts.
struct EntryText {
    std::string head;
    std::vector<const std::string*> patterns;
    size_t size = 0;
};

EntryText entryText(uint32_t id, const Document::HistoryEntry& entry, PatternTexts& patternTexts)
{
    EntryText text;
    text.head = "{\"n\":" + std::to_string(id) + ",\"p\":" + projectTextHead(entry.project);
    text.size = text.head.size() + kProjectTextTail.size() + 1;
    for (size_t i = 0; i < entry.sharedPatterns.size(); ++i) {
        const std::string& pattern = patternTexts.of(int(i), entry.sharedPatterns[i].get());
        if (pattern.empty())
            continue;
        text.size += pattern.size() + (text.patterns.empty() ? 0 : 1);
        text.patterns.push_back(&pattern);
    }
    return text;
}

void appendEntry(std::string& out, const EntryText& entry)
{
    out += entry.head;
    for (size_t i = 0; i < entry.patterns.size(); ++i) {
        if (i > 0)
            out += ',';
        out += *entry.patterns[i];
    }
    out += kProjectTextTail;
    out += '}';
}

// Showing another pattern is no edit, so the saved project may show another pattern than its entry.
bool sameApartFromShownPattern(Project a, const Project& b)
{
    a.shownPattern = b.shownPattern;
    return a == b;
}

} // namespace

std::string Document::saveHistory(uint64_t maxCount, size_t maxBytes) const
{
    std::string text;
    appendHistory(text, maxCount, maxBytes);
    return text;
}

void Document::appendHistory(std::string& out, uint64_t maxCount, size_t maxBytes) const
{
    PatternTexts patternTexts;
    const std::string head = "{\"current\":" + std::to_string(currentId) + ",\"next\":" + std::to_string(nextId)
        + ",\"edits\":[";
    const std::string_view tail = "]}";

    // The current entry always goes in; the others from the newest down, while they fit.
    std::map<uint32_t, EntryText> entries;
    size_t used = head.size() + tail.size();
    const auto current = history.find(currentId);
    if (current != history.end()) {
        EntryText text = entryText(current->first, current->second, patternTexts);
        used += text.size;
        entries.emplace(currentId, std::move(text));
    }
    uint64_t counted = 0;
    for (auto it = history.rbegin(); it != history.rend() && counted < maxCount; ++it, ++counted) {
        if (it->first == currentId)
            continue;
        EntryText text = entryText(it->first, it->second, patternTexts);
        const size_t needed = text.size + 1;
        if (used > maxBytes || needed > maxBytes - used)
            break;
        used += needed;
        entries.emplace(it->first, std::move(text));
    }

    out.reserve(out.size() + used);
    out += head;
    const char* separator = "";
    for (const auto& [id, entry] : entries) {
        out += separator;
        appendEntry(out, entry);
        separator = ",";
    }
    out += tail;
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
