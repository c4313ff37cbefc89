#pragma once

#include "engine/BlockRecords.h"
#include "engine/ClipRender.h"
#include "engine/EngineReports.h"
#include "engine/LaneSkipRanges.h"
#include "engine/LaneWalkCache.h"
#include "engine/NoteTimeline.h"
#include "engine/SnapshotSlot.h"
#include "engine/SpscRing.h"
#include "engine/TriggerDecisions.h"
#include "engine/WalkBudget.h"
#include "model/Project.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace cpn {

// The real-time sequencer. The audio thread calls process(); the main thread publishes snapshots,
// stores requests and reads the reports. Nothing shared is locked. Large: build it on the heap.
class Engine {
    // Tests push report entries that the engine itself never makes.
    friend struct EngineReportsForTests;

public:
    struct HeldNote {
        bool active = false;
        uint8_t note = 0;
        uint8_t channel = 0;
        int64_t offSample = -1; // absolute end sample of a short note; -1 holds until the lane's next hit
    };

    // Positions from `from` to `to`, both included.
    struct Window {
        double from = 0.0;
        double to = 0.0;
    };

    // One pass of a chain.
    struct Seg {
        int32_t pattern = 0;
        double start = 0.0;
        int64_t index = 0;
        double length = 0.0;
        bool meets(const Window& window) const { return start <= window.to && start + length >= window.from; }
    };

    // The working record of one block.
    struct Run {
        BlockContext ctx;
        MidiEvent* out = nullptr;
        int32_t capacity = 0;
        int32_t count = 0;
        const Project* project = nullptr;
        double samplesPerQuarter = 1.0;
        int32_t unsorted = 0; // the output from here on still has to be put in order of offset
    };

    struct StandaloneState {
        bool playing = false;
        bool recording = false;
    };

    Engine();
    // A fixed seed for the probability decisions.
    explicit Engine(uint64_t seed);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Main thread.
    void publish(const Project& project);
    void publishTimeline(NoteTimeline&& timeline);
    void publishTimeline(const NoteTimeline& timeline);
    // While no block runs.
    void prepare(double sampleRate, int largestBlock);
    // Main thread, while blocks may run: the next block starts from a reset.
    void requestReset();

    void requestAudition(int note, int velocity);
    void requestStandalone(bool on, int pattern);
    void setRecordArm(bool on);

    int takeLastPlayedNote();
    int playingPattern() const;
    StandaloneState standaloneState() const;
    bool pollPlayhead(PlayheadEvent& event);
    bool pollHit(HitEvent& event);
    bool pollRecord(RecordEvent& event);

    // Audio thread: one block. Input events and changes are sorted by offset; returns the output count.
    int process(const BlockContext& context, const MidiEvent* input, int inputCount, const ParamChange* changes,
                int changeCount, MidiEvent* output, int capacity);

    // One pass of a pattern as a clip, offline.
    static ClipRender renderPattern(const Project& project, int pattern, const RenderSettings& settings);

    static constexpr uint32_t kPlayheadRingSize = 4096;
    static constexpr uint32_t kHitRingSize = 4096;
    static constexpr uint32_t kRecordRingSize = 256;
    static constexpr int kMaxHitsPerRender = 512;
    // A host position or bar start of larger magnitude counts as not given.
    static constexpr double kLargestPosition = 4294967296.0;

private:
    // A published project; the sequence number tells a new snapshot from an old one at a reused address.
    struct ProjectSnapshot {
        uint64_t sequence = 0;
        Project project;
    };

    struct BlockFlags {
        bool sequencing = false;
        bool discontinuity = false;
        bool recording = false;
    };

    // Left uninitialised: a hit list lives on the stack of every render call.
    struct Hit {
        int32_t sampleOffset;
        int32_t lane;
        int32_t pattern;
    };

    struct HitList {
        std::array<Hit, kMaxHitsPerRender> entries;
        int count = 0;
    };

    // Where the repeats of one hit fall, in quarter notes from the pass start.
    struct RepeatTiming {
        double begin;
        double duration;
        int repeats;
        double shiftSamples;
        double time(int repeat) const { return begin + repeat * duration / repeats; }
        bool inPass(int repeat, double passEnd) const { return repeat < repeats && time(repeat) < passEnd; }
    };

    // A lane's hit walk of one pass for one piece: ticks `begin` to `last`, of which a hit that ends before
    // `reach` has nothing in the piece.
    struct HitWalk {
        const LaneWalk& laneWalk;
        const PatternLane& patternLane;
        double step;
        double shift; // samples
        double passEnd;
        double reach;
        int64_t begin;
        int64_t last;
    };

    // The note-off of a short note that falls due in the piece being rendered.
    struct DueNoteOff {
        int32_t offset;
        int32_t lane;
        uint8_t channel;
        uint8_t note;
        bool stillHeld; // the lane holds it yet, so it ends only once written
    };

    // What one render call shares between its passes and lanes.
    struct RenderPiece {
        int from = 0;
        int to = 0;
        SampleSpan samples; // from and to as absolute samples
        double fromPpq = 0.0;
        double toPpq = 0.0;
        uint64_t seedMix = 0;
        uint8_t channel = 0;
        double swing = 0.0; // fraction of a step by which odd ticks are late
        uint32_t audible = 0; // the lanes that sound
        std::array<double, kNumLanes> shifts{}; // samples by which each lane is moved
        // A pass that meets none of a lane's windows has nothing of it to report or play.
        Window playhead;
        std::array<Window, kNumLanes> hits;
        Window anyHits; // from the earliest of the hit windows to the last
        double lastWork = 0.0; // where the last window ends
        double sample = 0.0; // quarter notes a sample
    };

    // Exchange.
    bool lookUpHeldNote(int pitch, double position, TimelineNote& out);
    void notify(int pattern, int lane, int step);
    void notifyHit(int pattern, int lane);
    void notifyRecord(const RecordEvent& event);

    // Block processing.
    void takeSnapshotValues(const ProjectSnapshot& snapshot);
    void resetIfRequested(Run& run);
    BlockFlags chooseMode(Run& run, bool& standaloneStarts);
    void detectJump(Run& run, const MidiEvent* input, int inputCount, BlockFlags& flags);
    void releaseChangedLanes(Run& run);
    bool playAudition(Run& run);
    void renderPieces(Run& run, const MidiEvent* input, int inputCount, const ParamChange* changes, int changeCount,
                      const BlockFlags& flags);
    void applyChange(const ParamChange& change);
    void dispatch(Run& run, const MidiEvent& event, int offset, const BlockFlags& flags);
    bool releasePassedNote(Run& run, const MidiEvent& event, int offset);
    void passOutsideNote(Run& run, const MidiEvent& event, int offset, bool recording);
    void sortByOffset(MidiEvent* first, MidiEvent* last);
    bool cutsPiece(const Run& run, const MidiEvent& event, const BlockFlags& flags) const;
    static BlockContext withHostValuesInRange(const BlockContext& context);

    // Held notes and the output's room for their note-offs.
    int soundingNotes() const { return soundingCount + deferredCount; }
    // Room for these events with the note-offs of every sounding note still to come.
    bool hasRoom(const Run& run, int events) const { return run.count + events + soundingNotes() <= run.capacity; }
    void append(Run& run, const MidiEvent& event);
    bool endHeldNote(Run& run, int lane, int offset);
    void holdNote(int lane, const HeldNote& note);
    void markEnded(int lane);
    void deferShortNoteEnd(Run& run, int lane, int offset);

    // Triggers.
    TriggerState triggerState() const;
    void trigger(Run& run, int pattern, int offset, const TimelineNote* hostNote, bool newTrigger);
    void beginStandalone(Run& run, int pattern);
    void setActive(bool on, int pattern);
    void stopChain(Run& run, int offset);
    void releaseAll(Run& run, int offset);
    void triggerNoteOn(Run& run, int note, int offset, bool lookUp);
    void triggerNoteOff(Run& run, int note, int offset);
    void followJump(Run& run, const MidiEvent* input, int inputCount);

    // Segments and note generation.
    static double segLength(const Project& project, int pattern);
    static Seg nextSeg(const Project& project, const Seg& seg);
    bool locate(const Project& project, double position, Seg& out) const;
    static Seg advance(const Project& project, Seg seg, double position);
    void generate(Run& run, int from, int to);
    static void setWindows(RenderPiece& piece, int lanes, double samplesPerQuarter);
    double earliestWork(const Run& run, const RenderPiece& piece, int lanes, double position) const;
    bool hasHitWork(const Run& run, const RenderPiece& piece, int lane) const;
    static Window playheadWindow(const RenderPiece& piece, double step);
    bool passHasWork(const Project& project, const Seg& seg, const RenderPiece& piece);
    void releaseSilentLanes(Run& run, const RenderPiece& piece, int lanes);
    void renderLane(Run& run, const Seg& seg, int lane, const RenderPiece& piece, HitList& hits);
    SampleSpan reportPlayhead(const Run& run, const Seg& seg, int lane, const LaneWalkCache::Entry& cached,
                              const RenderPiece& piece);
    // The hit walk and its parts, always inlined (defined with renderLane): they run for every hit the walk meets.
    [[gnu::always_inline]] inline SampleSpan playHits(Run& run, const Seg& seg, int lane,
                                                      const LaneWalkCache::Entry& cached, const RenderPiece& piece,
                                                      HitList& hits);
    [[gnu::always_inline]] static inline HitWalk hitWalk(const Run& run, const Seg& seg, int lane,
                                                         const LaneWalkCache::Entry& cached, const RenderPiece& piece);
    [[gnu::always_inline]] inline bool playHit(Run& run, const Seg& seg, int lane, const HitWalk& walk, int64_t tick,
                                               int stepIndex, const RenderPiece& piece, SampleSpan& quiet,
                                               HitList& hits);
    [[gnu::always_inline]] inline void narrowAroundRepeats(const Run& run, const Seg& seg, const RepeatTiming& timing,
                                                           double passEnd, int inRange, int beyond,
                                                           SampleSpan& quiet) const;
    [[gnu::always_inline]] inline bool hitPlays(const Run& run, const Seg& seg, int lane, const Step& hit,
                                                int64_t tick, double hitBegin, const RenderPiece& piece) const;
    static int repeatAtOrAfter(const Run& run, const Seg& seg, const RepeatTiming& timing, int offset);
    static int repeatAtOrAfter(const Run& run, const Seg& seg, const RepeatTiming& timing, int offset, int from);
    bool playRepeats(Run& run, const Seg& seg, int lane, const Step& hit, const RepeatTiming& timing, int firstRepeat,
                     const RenderPiece& piece, HitList& hits);
    bool playNote(Run& run, int lane, int offset, int velocity, int64_t shortEndSample, const RenderPiece& piece);
    void releaseDueShortNotes(Run& run, int from, int to);
    void reportHits(HitList& hits);
    static bool hasTimeScale(const Run& run);
    double swingFraction() const;
    static double shiftSamples(const Project& project, int lane, double sampleRate);
    static int visibleLaneCount(const Project& project);
    static uint8_t outputChannel(const Project& project);

    // Recording.
    void recordNote(Run& run, int note, int velocity, int offset);

    SnapshotSlot<ProjectSnapshot> projects;
    SnapshotSlot<NoteTimeline> timelines;
    std::atomic<bool> resetRequested{false};
    std::atomic<uint64_t> randomSeed{0};
    std::atomic<int32_t> auditionNote{-1};
    std::atomic<int32_t> lastPlayedNote{-1};
    SpscRing<PlayheadEvent, kPlayheadRingSize> playheadRing;
    SpscRing<HitEvent, kHitRingSize> hitRing;
    SpscRing<RecordEvent, kRecordRingSize> recordRing;
    std::atomic<bool> standaloneRequested{false};
    std::atomic<int32_t> standalonePattern{0};
    std::atomic<bool> recordArmed{false};
    std::atomic<int32_t> currentPlaying{-1};
    uint64_t publishedCount = 0; // main thread

    // Audio thread from here on.
    bool active = false;
    int32_t firstPattern = 0;
    int32_t currentPattern = 0;
    double anchor = 0.0;
    Seg cachedSeg;
    uint32_t triggerCount = 0;
    int32_t lastTriggerNote = -1;
    double lastTriggerStart = 0.0;
    int64_t blockSamplePos = 0;
    int64_t triggerSamplePos = 0;
    bool lastBlockValid = false;
    double expectedPpq = 0.0;
    std::array<HeldNote, kNumLanes> held{};
    bool standaloneRunning = false;
    double standalonePpq = 0.0;
    std::array<uint16_t, 128> thruHeld{}; // per note, the channels whose passed note-on still owes its note-off
    uint64_t lastSeenSequence = 0; // after a block's start, the sequence of the snapshot it renders
    int32_t swing = 0;
    uint32_t muted = 0;
    uint32_t soloed = 0;
    LaneWalkCache walks;
    std::array<DueNoteOff, 2048> deferred;
    std::array<DueNoteOff, 2048> deferredScratch;
    int deferredCount = 0;
    int soundingCount = 0; // held notes that are active
    LaneSkipRanges skipRanges; // where each lane's walks of the passes rendered last found nothing
    // Per lane, what the block walked so far for the playhead and for the hits.
    std::array<WalkBudget, kNumLanes> playheadWalks{};
    std::array<WalkBudget, kNumLanes> hitWalks{};
    double lastSamplesPerQuarter = 0.0;
    double lastSampleRate = 0.0;
    std::array<MidiEvent, 4096> outputScratch;
    std::array<Hit, kMaxHitsPerRender> hitScratch;
    std::array<uint32_t, 8194> offsetCounts; // a counting sort's counts for offsets spanning up to 8192 samples

    static_assert(std::atomic<bool>::is_always_lock_free);
    static_assert(std::atomic<int32_t>::is_always_lock_free);
    static_assert(std::atomic<uint64_t>::is_always_lock_free);
};

} // namespace cpn
