#include "model/Document.h"

#include "model/ProjectTextReader.h"
#include "model/ProjectTextWriter.h"
#include "model/TextFieldReaders.h"
#include "model/HistoryTextPieces.h"
#include "model/HistoryTextWindow.h"
#include "model/PatternPool.h"
#include "model/json/Parse.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <iterator>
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

int64_t lastStoredId(const Document& scratch)
{
    return scratch.history.empty() ? -1 : int64_t(scratch.history.rbegin()->first);
}

// The whole text parsed and read, whatever its layout; its entries follow those already stored.
bool readWholeHistory(std::string_view text, Document& scratch, PatternPool& pool, int32_t& current, int32_t& next)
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
    for (const json::Value& edit : edits->array()) {
        int32_t id = 0;
        const json::Value* projectText = edit.find("p");
        Project read;
        if (!getInt(edit, "n", 0, kHighestId, id) || id <= lastStoredId(scratch) || !projectText
            || !readProject(*projectText, read))
            return false;
        scratch.storeEntry(uint32_t(id), pooledEntry(std::move(read), pool));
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

// A pattern of the entry read before, by where its text lies in that entry's.
struct ListedPattern {
    size_t at = 0;
    size_t size = 0;
    int32_t index = 0;
};

// The place in the entry before's list of a pattern with exactly this text, or -1.
int placeOf(const std::vector<ListedPattern>& list, std::string_view listed, size_t place, std::string_view text)
{
    const auto same = [&](const ListedPattern& pattern) { return listed.substr(pattern.at, pattern.size) == text; };
    if (place < list.size() && same(list[place]))
        return int(place);
    for (size_t k = 0; k < list.size(); ++k)
        if (same(list[k]))
            return int(k);
    return -1;
}

// Reads the entries one by one, each pattern whose text is byte for byte one of the entry before taken over
// from that entry without reading it again: the same text reads as the same pattern. Any piece that is not
// accepted sends the text to readWholeHistory, which decides; so this accepts exactly what that accepts.
// Patterns read and patterns left out are shared through the pool as the whole reader shares them.
class EntryReader {
public:
    EntryReader(Document& scratch, PatternPool& pool) : scratch(scratch), pool(pool)
    {
        blank.patterns.clear(); // an empty pattern list reads no pattern
    }

    // The entry's pieces lie in the text from `at`; `before` is the text of the entry taken before, where it
    // lies now.
    bool take(const HistoryTextEntry& piece, const char* at, std::string_view before)
    {
        int32_t id = 0;
        Document::HistoryEntry entry{blank, {}};
        if (!idOf(piece.id, 0, id) || id <= lastStoredId(scratch) || piece.patterns.size() > size_t(kNumPatterns)
            || !readProjectHead(piece.projectHead, entry.project))
            return false;
        entry.sharedPatterns.resize(size_t(kNumPatterns));
        std::vector<ListedPattern> list;
        std::bitset<kNumPatterns> listed;
        for (size_t k = 0; k < piece.patterns.size(); ++k) {
            const std::string_view text = piece.patterns[k];
            ListedPattern found{size_t(text.data() - at), text.size(), 0};
            const int place = placeOf(previousList, before, k, text);
            if (place >= 0) {
                found.index = previousList[size_t(place)].index;
                entry.sharedPatterns[size_t(found.index)] = previous->sharedPatterns[size_t(found.index)];
            } else {
                Pattern pattern;
                if (!readListedPattern(text, found.index, pattern))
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
        scratch.storeEntry(uint32_t(id), std::move(entry));
        previous = &scratch.history.at(uint32_t(id));
        previousList = std::move(list);
        return true;
    }

private:
    Document& scratch;
    PatternPool& pool;
    Project blank;
    const Document::HistoryEntry* previous = nullptr;
    std::vector<ListedPattern> previousList;
};

// Cuts a piece from the start of what the window holds unread, reading more until it is held whole; false when
// the text ends first or the piece is not in the written layout.
template <typename Cut>
bool cutHeld(HistoryTextWindow& window, Cut cut)
{
    while (!cut(window.unread())) {
        if (!window.more())
            return false;
    }
    return true;
}

// The text in the written layout, taken entry by entry as the window holds each whole.
bool readHistoryPieces(HistoryTextWindow& window, Document& scratch, PatternPool& pool, int32_t& current,
    int32_t& next)
{
    HistoryTextHead head;
    if (!cutHeld(window, [&head](std::string_view text) { return cutHistoryHead(text, head); })
        || !idOf(head.current, 0, current) || !idOf(head.next, 1, next))
        return false;
    window.takeHead(head.size);
    EntryReader reader(scratch, pool);
    for (;;) {
        HistoryTextEntry entry;
        const auto cutEntry = [&window, &entry](std::string_view text) {
            return cutHistoryEntry(text, entry) && (!entry.last || (window.holdsTheEnd() && entry.size == text.size()));
        };
        if (!cutHeld(window, cutEntry) || !reader.take(entry, window.unread().data(), window.lastEntry()))
            return false;
        window.takeEntry(entry.size);
        if (entry.last)
            return true;
    }
}

// A text not in the written layout from some piece on is read whole from the last entry taken, which the window
// still holds after the head: that entry is read again, after those taken before it.
bool readHistoryText(HistoryTextWindow& window, Document& scratch, int32_t& current, int32_t& next)
{
    PatternPool pool;
    if (readHistoryPieces(window, scratch, pool, current, next))
        return true;
    if (!window.holdTheRest())
        return false;
    if (!window.lastEntry().empty())
        scratch.history.erase(std::prev(scratch.history.end()));
    return readWholeHistory(window.held(), scratch, pool, current, next);
}

} // namespace

bool Document::readHistory(size_t size, const TextSource& source, TextHistory& read, size_t windowBytes)
{
    HistoryTextWindow window(size, source, windowBytes);
    Document scratch;
    scratch.history.clear();
    int32_t current = 0;
    int32_t next = 0;
    const bool accepted = readHistoryText(window, scratch, current, next);
    if (window.failed())
        return false;
    read = {};
    if (accepted)
        read = {std::move(scratch.history), uint32_t(current), uint32_t(next)};
    return true;
}

bool Document::adoptHistory(TextHistory read)
{
    const auto shown = read.entries.find(read.current);
    if (read.entries.empty() || int64_t(read.entries.rbegin()->first) >= int64_t(read.next)
        || shown == read.entries.end() || !sameApartFromShownPattern(rebuild(shown->second), project))
        return false;
    history = std::move(read.entries);
    currentId = read.current;
    nextId = read.next;
    return true;
}

bool Document::loadHistory(std::string_view text)
{
    const TextSource copy = [&text](char* into, size_t size) {
        text.copy(into, size);
        text.remove_prefix(size);
        return true;
    };
    TextHistory read;
    return readHistory(text.size(), copy, read) && adoptHistory(std::move(read));
}

} // namespace cpn
