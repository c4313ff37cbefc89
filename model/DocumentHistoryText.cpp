#include "model/Document.h"

#include "model/ProjectTextReader.h"
#include "model/ProjectTextWriter.h"
#include "model/TextFieldReaders.h"
#include "model/HistoryTextPieces.h"
#include "model/PatternPool.h"
#include "model/json/Parse.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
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

// The project's patterns taken into the pool, so that equal patterns of any entries are one object.
Document::HistoryEntry pooledEntry(Project project, PatternPool& pool)
{
    std::vector<Pattern> patterns = std::exchange(project.patterns, {});
    std::vector<std::shared_ptr<const HistoryPattern>> shared;
    shared.reserve(patterns.size());
    for (Pattern& pattern : patterns)
        shared.push_back(pool.share(std::move(pattern)));
    return {std::move(project), std::move(shared)};
}

// The whole text parsed and read, whatever its layout.
bool readWholeHistory(std::string_view text, Document& scratch, int32_t& current, int32_t& next)
{
    json::Tree tree;
    if (!json::parse(text, tree))
        return false;
    const json::Value& root = tree.root();
    if (!getInt(root, "current", 0, kHighestId, current) || !getInt(root, "next", 1, kHighestId, next))
        return false;
    const json::Value* edits = memberOfType(root, "edits", json::Type::Array);
    if (!edits || edits->array().empty())
        return false;
    PatternPool pool;
    int64_t previousId = -1;
    for (const json::Value& edit : edits->array()) {
        int32_t id = 0;
        const json::Value* projectText = edit.find("p");
        Project read;
        if (!getInt(edit, "n", 0, kHighestId, id) || id <= previousId || !projectText
            || !readProject(*projectText, read))
            return false;
        scratch.storeEntry(uint32_t(id), pooledEntry(std::move(read), pool));
        previousId = id;
    }
    return true;
}

// Digits as a JSON reader takes them: no leading zero, and within lowest..kHighestId.
bool idOf(std::string_view digits, int32_t lowest, int32_t& out)
{
    if (digits.size() > 10 || (digits.size() > 1 && digits[0] == '0'))
        return false;
    int64_t value = 0;
    for (const char digit : digits)
        value = value * 10 + (digit - '0');
    if (value < lowest || value > kHighestId)
        return false;
    out = int32_t(value);
    return true;
}

size_t membersNamed(const json::Value& object, std::string_view key)
{
    size_t count = 0;
    for (const json::Member member : object.object())
        count += member.key == key;
    return count;
}

// The project of an entry without its patterns: its head, closed with an empty pattern list, read as a
// project text of the current layout. The head's own "patterns" must be the only one, or the whole text
// decides which counts.
bool readProjectHead(std::string_view head, Project& project)
{
    std::string text(head);
    text += kProjectTextTail;
    json::Tree tree;
    if (!json::parse(text, tree))
        return false;
    const json::Value& root = tree.root();
    return root.type() == json::Type::Object && root.find("version") && membersNamed(root, "patterns") == 1
        && readProject(root, project);
}

// One pattern of a pattern list, read as readProject reads it into a default pattern.
bool readListedPattern(std::string_view text, int32_t& index, Pattern& pattern)
{
    json::Tree tree;
    if (!json::parse(text, tree))
        return false;
    const json::Value& value = tree.root();
    return value.type() == json::Type::Object && getInt(value, "id", 0, kNumPatterns - 1, index)
        && loadPattern(value, pattern);
}

// A pattern of the entry read before, by the text it was read from.
struct ListedPattern {
    std::string_view text;
    int32_t index = 0;
};

// The place in the entry before's list of a pattern with exactly this text, or -1.
int placeOf(const std::vector<ListedPattern>& list, size_t place, std::string_view text)
{
    if (place < list.size() && list[place].text == text)
        return int(place);
    for (size_t k = 0; k < list.size(); ++k)
        if (list[k].text == text)
            return int(k);
    return -1;
}

// Reads the entries one by one, each pattern whose text is byte for byte one of the entry before taken over
// from that entry without reading it again: the same text reads as the same pattern. Any piece that is not
// accepted sends the text to readWholeHistory, which decides; so this accepts exactly what that accepts.
// Patterns read and patterns left out are shared through the pool as the whole reader shares them.
bool readHistoryPieces(const HistoryTextPieces& pieces, Document& scratch, int32_t& current, int32_t& next)
{
    if (!idOf(pieces.current, 0, current) || !idOf(pieces.next, 1, next))
        return false;
    Project blank;
    blank.patterns.clear(); // an empty pattern list reads no pattern
    Document read;
    read.history.clear();
    PatternPool pool;
    const Document::HistoryEntry* previous = nullptr;
    std::vector<ListedPattern> previousList;
    int64_t previousId = -1;
    for (const HistoryTextPieces::Entry& piece : pieces.entries) {
        int32_t id = 0;
        Document::HistoryEntry entry{blank, {}};
        if (!idOf(piece.id, 0, id) || id <= previousId || piece.patterns.size() > size_t(kNumPatterns)
            || !readProjectHead(piece.projectHead, entry.project))
            return false;
        entry.sharedPatterns.resize(size_t(kNumPatterns));
        std::vector<ListedPattern> list;
        std::bitset<kNumPatterns> listed;
        for (size_t k = 0; k < piece.patterns.size(); ++k) {
            ListedPattern found{piece.patterns[k], 0};
            const int place = placeOf(previousList, k, found.text);
            if (place >= 0) {
                found.index = previousList[size_t(place)].index;
                entry.sharedPatterns[size_t(found.index)] = previous->sharedPatterns[size_t(found.index)];
            } else {
                Pattern pattern;
                if (!readListedPattern(found.text, found.index, pattern))
                    return false;
                entry.sharedPatterns[size_t(found.index)] = pool.share(std::move(pattern));
            }
            if (listed[size_t(found.index)])
                return false;
            listed[size_t(found.index)] = true;
            list.push_back(found);
        }
        for (size_t i = 0; i < size_t(kNumPatterns); ++i) {
            if (!listed[i])
                entry.sharedPatterns[i] = pool.defaultPattern();
        }
        read.storeEntry(uint32_t(id), std::move(entry));
        previous = &read.history.at(uint32_t(id));
        previousList = std::move(list);
        previousId = id;
    }
    scratch = std::move(read);
    return true;
}

} // namespace

bool Document::loadHistory(std::string_view text)
{
    Document scratch;
    scratch.history.clear();
    int32_t current = 0;
    int32_t next = 0;
    HistoryTextPieces pieces;
    if (!(cutHistoryText(text, pieces) && readHistoryPieces(pieces, scratch, current, next))
        && !readWholeHistory(text, scratch, current, next))
        return false;
    const auto shown = scratch.history.find(uint32_t(current));
    if (scratch.history.empty() || int64_t(scratch.history.rbegin()->first) >= next || shown == scratch.history.end()
        || !sameApartFromShownPattern(rebuild(shown->second), project))
        return false;

    history = std::move(scratch.history);
    currentId = uint32_t(current);
    nextId = uint32_t(next);
    return true;
}

} // namespace cpn
