/*
 * Keeps the undo history as snapshots under rising ids. Recording splits the project into settings
 * and shared patterns, storing makes that entry current and trims the oldest, and restoring joins
 * the parts into a whole project again. currentId names the entry the next record compares
 * against, so storing and restoring both move it.
 */
#include "model/Document.h"

#include <utility>

namespace cpn {

namespace {

// A copy of the project's settings and kit; its pattern list stays empty.
Project withoutPatterns(Project& project)
{
    // Moved out during the copy and back afterwards, so that no pattern is copied only to be
    // dropped.
    std::vector<Pattern> patterns = std::exchange(project.patterns, {});
    Project copy = project;
    project.patterns = std::move(patterns);
    return copy;
}

} // namespace

void Document::record(uint32_t id)
{
    const auto current = history.find(currentId);
    const HistoryEntry* previous = current != history.end() ? &current->second : nullptr;
    HistoryEntry entry{withoutPatterns(project), {}};
    entry.sharedPatterns.reserve(project.patterns.size());
    for (size_t i = 0; i < project.patterns.size(); ++i) {
        const Pattern& pattern = project.patterns[i];
        // Compared by index with the current entry: after an edit to one pattern, only that one is
        // copied and the rest share their objects.
        if (previous && i < previous->sharedPatterns.size() && *previous->sharedPatterns[i] == pattern)
            entry.sharedPatterns.push_back(previous->sharedPatterns[i]);
        else
            entry.sharedPatterns.push_back(std::make_shared<const HistoryPattern>(pattern));
    }
    storeEntry(id, std::move(entry));
}

void Document::storeEntry(uint32_t id, HistoryEntry entry)
{
    history.insert_or_assign(id, std::move(entry));
    currentId = id;
    // The lowest ids go first; the loop stops at the current entry, even if the history is then
    // still over the limit.
    while (history.size() > kMaxHistoryEntries && history.begin()->first != currentId)
        history.erase(history.begin());
}

uint32_t Document::commitEdit()
{
    if (nextId >= kHighestHistoryId) {
        restartHistory(kRestartedHistoryId);
        return kRestartedHistoryId;
    }
    const uint32_t id = nextId;
    nextId = id + 1;
    record(id);
    return id;
}

bool Document::restoreEdit(uint32_t id)
{
    const auto entry = history.find(id);
    if (entry == history.end())
        return false;
    // Restoring the current entry succeeds but leaves the project alone, with whatever changed
    // since it was recorded.
    if (id != currentId) {
        project = rebuild(entry->second);
        currentId = id;
    }
    return true;
}

Project Document::rebuild(const HistoryEntry& entry)
{
    Project project = entry.project;
    project.patterns.clear();
    project.patterns.reserve(entry.sharedPatterns.size());
    for (const auto& pattern : entry.sharedPatterns)
        project.patterns.push_back(*pattern);
    return project;
}

void Document::restartHistory(uint32_t id)
{
    history.clear();
    currentId = id;
    nextId = id + 1;
    record(id);
}

} // namespace cpn
