#pragma once

#include "platform/reaper/ReaperTypes.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// A REAPER of our own behind the nineteen extension functions: one track of items with takes and notes,
// a project with a state change count and a tempo map. The functions act on the one current fake.
namespace cpn::test {

constexpr double kFakePpqPerQuarter = 960.0;

struct FakeNote {
    int pitch = 60;
    double startQN = 0.0; // from the item's start, as the take's PPQ positions give them
    double endQN = 0.0;
    bool muted = false;
};

struct FakeTake {
    bool midi = true;
    double playRate = 1.0;
    double startOffset = 0.0;
    bool hasSource = true;
    double sourceLength = 0.0; // quarter notes, or seconds when not lengthIsQN
    bool lengthIsQN = true;
    std::vector<FakeNote> notes;
    // What MIDI_GetHash writes; without one, a text made from the notes.
    std::optional<std::string> hashText;
    char source = 0; // its address stands for the take's source
};

struct FakeItem {
    double position = 0.0; // seconds
    double length = 0.0;   // seconds
    bool mute = false;
    bool loopSource = false;
    double lanePlays = 1.0;
    std::optional<FakeTake> take;
};

// An item at `position` seconds of `length` seconds whose active take is MIDI with these notes.
inline FakeItem midiItem(double position, double length, std::vector<FakeNote> notes)
{
    FakeItem item;
    item.position = position;
    item.length = length;
    item.take = FakeTake();
    item.take->notes = std::move(notes);
    return item;
}

struct FakeTempoMarker {
    double time = 0.0; // seconds
    double bpm = 120.0;
    int numerator = 4;
    int denominator = 4;
};

class FakeReaper {
public:
    FakeReaper();
    ~FakeReaper();
    FakeReaper(const FakeReaper&) = delete;
    FakeReaper& operator=(const FakeReaper&) = delete;

    // The function of that name, or null when it is missing or unknown.
    void* function(const std::string& name) const;
    // Kind 1 the track (null when there is none), 3 the project.
    void* parent(int kind);

    int calls(const std::string& name) const;
    void forgetCalls() { callCounts.clear(); }

    // Seconds to quarter notes on the tempo map and back; bars from the first marker's signature.
    double timeToQN(double seconds) const;
    double qnToTime(double qn) const;
    double barLength() const;

    static FakeReaper& current();
    void count(const char* name) { ++callCounts[name]; }
    FakeItem* itemOf(MediaItem* item);
    FakeTake* takeOf(MediaItem_Take* take);
    FakeItem* itemHolding(const FakeTake* take);
    FakeTake* takeWithSource(PCM_source* source);

    bool hasTrack = true;
    double freeMode = 0.0;
    std::vector<FakeItem> items;
    int changeCount = 0;
    std::vector<FakeTempoMarker> tempoMap{FakeTempoMarker()};
    std::set<std::string> missing;

private:
    std::map<std::string, int> callCounts;
    char track = 0;   // its address stands for the track
    char project = 0; // and this one's for the project
};

} // namespace cpn::test
