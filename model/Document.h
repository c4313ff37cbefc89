#pragma once

#include "model/HistoryPattern.h"
#include "model/HistoryTextWindow.h"
#include "model/Project.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cpn {

// The project being edited and its undo history. Every edit returns whether the project changed; none of them
// publishes or records: the caller publishes at once and records one entry per finished edit.
class Document {
public:
    // Field of a step that setStepField writes; not the order of the fields inside a step.
    enum class StepField { Velocity, Probability, Repeats, Stretch, RampStart, RampEnd };

    // One snapshot: the project without its patterns, and the patterns shared with other snapshots where
    // they did not change.
    struct HistoryEntry {
        Project project;
        std::vector<std::shared_ptr<const HistoryPattern>> sharedPatterns;
    };

    static constexpr size_t kMaxHistoryEntries = 1000;
    // The largest id a history text holds; its "next" must exceed every entry, so entries stop one below.
    static constexpr uint32_t kHighestHistoryId = 2147483647;
    // Where the history starts again when it runs out of ids: above the host's "Edit" values, which stop at
    // 1,000,000, so that no undo point of the host names an entry of the new history.
    static constexpr uint32_t kRestartedHistoryId = 1000001;
    // Ten times the largest project text there can be: a kit file or a state's project text holds at most this.
    static constexpr size_t kMaxProjectTextBytes = size_t(16) << 20;
    // The room a history text is read through; it grows only for a longer entry.
    static constexpr size_t kHistoryWindowBytes = size_t(1) << 20;

    // A history read from a text and not yet adopted: no entries when the text was refused.
    struct TextHistory {
        std::map<uint32_t, HistoryEntry> entries;
        uint32_t current = 0;
        uint32_t next = 0;
    };

    Document();

    Project project;
    uint32_t currentId = 0;
    uint32_t nextId = 1;
    std::map<uint32_t, HistoryEntry> history;

    // Steps and pattern lanes of the shown pattern; recordHit names its pattern, swapLanes acts on all.
    bool setStepField(int lane, int step, StepField field, int value);
    bool setStepOn(int lane, int step, bool on, uint8_t velocity);
    bool addLaneVelocity(int lane, int delta);
    bool swapLanes(int a, int b);
    bool rotateLane(int lane, int direction);
    bool doubleLane(int lane);
    bool halveLane(int lane);
    bool setLaneLength(int lane, int length);
    bool setLaneSpeed(int lane, Speed speed);
    bool setLaneDirection(int lane, Direction direction);
    bool clearLane(int lane);
    bool randomiseLane(int lane, uint8_t velocity, uint64_t seed);
    bool recordHit(int pattern, int lane, int step, int velocity);

    // Kit lanes.
    bool setLaneNote(int lane, int note);
    bool setLaneName(int lane, std::string_view name);
    bool setLaneShift(int lane, double milliseconds);
    bool setLaneMuted(int lane, bool muted);
    bool setLaneSoloed(int lane, bool soloed);

    // Settings of the shown pattern.
    bool setPatternName(std::string_view name);
    bool setPatternNext(int next);
    bool setPatternLength(int master);
    bool clearPattern();

    // Project settings.
    bool setSwing(int swing);
    bool setMidiChannel(int channel);
    bool setCaptureFrom(int note);
    bool setCaptureTo(int note);
    bool setPassThrough(bool on);
    bool setNoteStartLookup(bool on);
    bool setTriggerMode(TriggerMode mode);
    bool setPatternStart(PatternStart start);
    bool setNoteLength(NoteLength length);
    bool setVisibleLanes(int count);
    bool setShownPattern(int pattern);
    // Host values of swing, mute and solo, into the project and the current entry without an undo step.
    bool mirrorHost(int swing, uint32_t muted, uint32_t soloed);

    // The whole kit and project.
    bool clearKit();
    // Replaces the project and starts a fresh history, as a new document holding it.
    void setProject(const Project& newProject);

    // Undo history.
    void record(uint32_t id);
    // Stores an entry made elsewhere under id and makes it current, trimming the history as record does.
    void storeEntry(uint32_t id, HistoryEntry entry);
    uint32_t commitEdit();
    bool restoreEdit(uint32_t id);
    static Project rebuild(const HistoryEntry& entry);
    void restartHistory(uint32_t id);

    // Project text: the whole project, read in either layout; a load restarts the history, a refused text changes
    // nothing.
    std::string save() const;
    bool load(std::string_view text);

    // History text: the newest maxCount entries and the current one, the others only while the text stays
    // within maxBytes (HistoryTextWriter writes it in pieces).
    std::string saveHistory(uint64_t maxCount, size_t maxBytes = SIZE_MAX) const;
    // Reads a history text of `size` bytes from `source` through a window, never holding the whole text unless
    // it is not in the written layout; false, with `read` unchanged, only when the source failed.
    static bool readHistory(size_t size, const TextSource& source, TextHistory& read,
        size_t windowBytes = kHistoryWindowBytes);
    // Adopts a read history whose current entry matches the project; a refused one changes nothing.
    bool adoptHistory(TextHistory read);
    // Both, for a text held whole.
    bool loadHistory(std::string_view text);

    // Kit files and clipboard texts.
    std::string laneToClipboard(int lane) const;
    bool pasteLane(int lane, std::string_view text);
    std::string patternToClipboard() const;
    bool pastePattern(std::string_view text);
    bool saveFile(const std::string& path) const;
    // Adopts the project of a kit file and keeps the history: the caller records it as one edit.
    bool openFile(const std::string& path);
    static std::string kitNameOf(const std::string& path);

private:
    Pattern* shown();
    const Pattern* shown() const;
    PatternLane* shownLane(int lane);
};

} // namespace cpn
