/*
 * Plays the part of REAPER's API for tests, answering from the items, takes and tempo map that a
 * test puts into a FakeReaper. Code under test asks function() for an entry by name and calls the
 * pointer it gets; the entry goes through fake(), which finds the current instance and counts the
 * call. Item, take and source handles are the addresses of the fake's own objects and are turned
 * back by searching the items, so they hold only as long as those objects are not moved. An
 * instance must exist whenever an entry is called.
 */
#include "tests/plugin/FakeReaper.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

namespace cpn::test {
namespace {

// Set by the constructor and cleared by the destructor, without ownership. Keep one instance at a
// time, since destroying any of them clears it.
FakeReaper* gCurrent = nullptr;

// The name has to be spelled as in the function table, because tests look up the count under it
// with calls().
FakeReaper& fake(const char* name)
{
    FakeReaper& f = FakeReaper::current();
    f.count(name);
    return f;
}

// Callers may pass null for results they do not want. T is deduced from both arguments, so the
// value must have exactly the type pointed to; hence the int cast around the measure number below.
template <typename T>
void put(T* out, T value)
{
    if (out)
        *out = value;
}

int GetProjectStateChangeCount(ReaProject*)
{
    return fake("GetProjectStateChangeCount").changeCount;
}

int CountTrackMediaItems(MediaTrack*)
{
    return int(fake("CountTrackMediaItems").items.size());
}

MediaItem* GetTrackMediaItem(MediaTrack*, int index)
{
    FakeReaper& f = fake("GetTrackMediaItem");
    if (index < 0 || index >= int(f.items.size()))
        return nullptr;
    // The handle is the element's address, so adding items to the list may invalidate handles
    // given out before.
    return reinterpret_cast<MediaItem*>(&f.items[size_t(index)]);
}

// An unknown item and an unknown key both give 0, so a misspelled key looks like a value that is
// off.
double GetMediaItemInfo_Value(MediaItem* item, const char* key)
{
    const FakeItem* i = fake("GetMediaItemInfo_Value").itemOf(item);
    const std::string k = key;
    if (!i)
        return 0.0;
    if (k == "D_POSITION")
        return i->position;
    if (k == "D_LENGTH")
        return i->length;
    if (k == "B_MUTE")
        return i->mute ? 1.0 : 0.0;
    if (k == "B_LOOPSRC")
        return i->loopSource ? 1.0 : 0.0;
    if (k == "C_LANEPLAYS")
        return i->lanePlays;
    return 0.0;
}

double GetMediaTrackInfo_Value(MediaTrack*, const char* key)
{
    FakeReaper& f = fake("GetMediaTrackInfo_Value");
    return std::string(key) == "I_FREEMODE" ? f.freeMode : 0.0;
}

// Serves as the default hash: it changes with a note's pitch, start, end or mute state. An unmuted
// note 36 from 0 to 0.25 reads "36:0:0.25:0;".
std::string notesText(const FakeTake& take)
{
    std::ostringstream text;
    for (const FakeNote& n : take.notes)
        text << n.pitch << ':' << n.startQN << ':' << n.endQN << ':' << n.muted << ';';
    return text.str();
}

bool MIDI_GetHash(MediaItem_Take* take, bool, char* text, int capacity)
{
    const FakeTake* t = fake("MIDI_GetHash").takeOf(take);
    if (!t || capacity <= 0)
        return false;
    // A test can set hashText to control the hash independently of the notes.
    const std::string hash = t->hashText ? *t->hashText : notesText(*t);
    // Longer text is cut to the capacity, and the closing zero is written only if there is room
    // left: 8 characters in a buffer of 8 come without one.
    const size_t written = std::min(hash.size(), size_t(capacity));
    std::memcpy(text, hash.data(), written);
    if (written < size_t(capacity))
        text[written] = 0;
    return true;
}

int CountTempoTimeSigMarkers(ReaProject*)
{
    return int(fake("CountTempoTimeSigMarkers").tempoMap.size());
}

bool GetTempoTimeSigMarker(ReaProject*, int index, double* time, int* measure, double* beat, double* bpm,
                           int* numerator, int* denominator, bool* linear)
{
    FakeReaper& f = fake("GetTempoTimeSigMarker");
    if (index < 0 || index >= int(f.tempoMap.size()))
        return false;
    const FakeTempoMarker& m = f.tempoMap[size_t(index)];
    const double qn = f.timeToQN(m.time);
    put(time, m.time);
    put(measure, int(std::floor(qn / f.barLength())));
    put(beat, qn);
    put(bpm, m.bpm);
    put(numerator, m.numerator);
    put(denominator, m.denominator);
    // Tempo is constant between markers, which is also what timeToQN and qnToTime assume.
    put(linear, false);
    return true;
}

MediaItem_Take* GetActiveTake(MediaItem* item)
{
    FakeItem* i = fake("GetActiveTake").itemOf(item);
    // The handle points into the item's optional take, so replacing or resetting the take ends its
    // validity.
    return i && i->take ? reinterpret_cast<MediaItem_Take*>(&*i->take) : nullptr;
}

bool TakeIsMIDI(MediaItem_Take* take)
{
    const FakeTake* t = fake("TakeIsMIDI").takeOf(take);
    return t && t->midi;
}

double GetMediaItemTakeInfo_Value(MediaItem_Take* take, const char* key)
{
    const FakeTake* t = fake("GetMediaItemTakeInfo_Value").takeOf(take);
    const std::string k = key;
    if (!t)
        return 0.0;
    if (k == "D_PLAYRATE")
        return t->playRate;
    if (k == "D_STARTOFFS")
        return t->startOffset;
    return 0.0;
}

PCM_source* GetMediaItemTake_Source(MediaItem_Take* take)
{
    FakeTake* t = fake("GetMediaItemTake_Source").takeOf(take);
    return t && t->hasSource ? reinterpret_cast<PCM_source*>(&t->source) : nullptr;
}

double GetMediaSourceLength(PCM_source* source, bool* lengthIsQN)
{
    const FakeTake* t = fake("GetMediaSourceLength").takeWithSource(source);
    // A source that belongs to no take reports a length of 0 that is not in quarters.
    put(lengthIsQN, t && t->lengthIsQN);
    return t ? t->sourceLength : 0.0;
}

// Only notes exist in the fake, so the total equals the note count.
int MIDI_CountEvts(MediaItem_Take* take, int* notes, int* controllers, int* textAndSysex)
{
    const FakeTake* t = fake("MIDI_CountEvts").takeOf(take);
    const int count = t ? int(t->notes.size()) : 0;
    put(notes, count);
    put(controllers, 0);
    put(textAndSysex, 0);
    return count;
}

bool MIDI_GetNote(MediaItem_Take* take, int index, bool* selected, bool* muted, double* startPpq, double* endPpq,
                  int* channel, int* pitch, int* velocity)
{
    const FakeTake* t = fake("MIDI_GetNote").takeOf(take);
    if (!t || index < 0 || index >= int(t->notes.size()))
        return false;
    const FakeNote& n = t->notes[size_t(index)];
    // Selection, channel 3 and velocity 99 are the same for every note; only mute, times and pitch
    // come from the test's data.
    put(selected, true);
    put(muted, n.muted);
    put(startPpq, n.startQN * kFakePpqPerQuarter);
    put(endPpq, n.endQN * kFakePpqPerQuarter);
    put(channel, 3);
    put(pitch, n.pitch);
    put(velocity, 99);
    return true;
}

// Ticks count from the start of the item that holds the take; the take's start offset and play
// rate play no part. For an item at 1 s and 120 beats per minute, half a quarter's ticks give 2 +
// 0.5 = 2.5. An unknown take counts from 0.
double projectQN(FakeReaper& f, MediaItem_Take* take, double ppq)
{
    const FakeItem* i = f.itemHolding(f.takeOf(take));
    return (i ? f.timeToQN(i->position) : 0.0) + ppq / kFakePpqPerQuarter;
}

double MIDI_GetProjQNFromPPQPos(MediaItem_Take* take, double ppq)
{
    FakeReaper& f = fake("MIDI_GetProjQNFromPPQPos");
    return projectQN(f, take, ppq);
}

double MIDI_GetProjTimeFromPPQPos(MediaItem_Take* take, double ppq)
{
    FakeReaper& f = fake("MIDI_GetProjTimeFromPPQPos");
    return f.qnToTime(projectQN(f, take, ppq));
}

double TimeMap2_timeToQN(ReaProject*, double seconds)
{
    return fake("TimeMap2_timeToQN").timeToQN(seconds);
}

// Bars have equal length throughout. In 4/4, position 5.5 lies in measure 1, which runs from 4 to
// 8; measures count from 0.
int TimeMap_QNToMeasures(ReaProject*, double qn, double* measureStart, double* measureEnd)
{
    FakeReaper& f = fake("TimeMap_QNToMeasures");
    const double bar = f.barLength();
    const double measure = std::floor(qn / bar);
    put(measureStart, measure * bar);
    put(measureEnd, (measure + 1) * bar);
    return int(measure);
}

// The signature is lost in the cast to void*, so whoever fetches an entry must cast it back to
// exactly the type declared above. A new function needs its entry here to be found.
const std::map<std::string, void*>& functions()
{
    static const std::map<std::string, void*> table = {
        {"GetProjectStateChangeCount", reinterpret_cast<void*>(&GetProjectStateChangeCount)},
        {"CountTrackMediaItems", reinterpret_cast<void*>(&CountTrackMediaItems)},
        {"GetTrackMediaItem", reinterpret_cast<void*>(&GetTrackMediaItem)},
        {"GetMediaItemInfo_Value", reinterpret_cast<void*>(&GetMediaItemInfo_Value)},
        {"GetMediaTrackInfo_Value", reinterpret_cast<void*>(&GetMediaTrackInfo_Value)},
        {"MIDI_GetHash", reinterpret_cast<void*>(&MIDI_GetHash)},
        {"CountTempoTimeSigMarkers", reinterpret_cast<void*>(&CountTempoTimeSigMarkers)},
        {"GetTempoTimeSigMarker", reinterpret_cast<void*>(&GetTempoTimeSigMarker)},
        {"GetActiveTake", reinterpret_cast<void*>(&GetActiveTake)},
        {"TakeIsMIDI", reinterpret_cast<void*>(&TakeIsMIDI)},
        {"GetMediaItemTakeInfo_Value", reinterpret_cast<void*>(&GetMediaItemTakeInfo_Value)},
        {"GetMediaItemTake_Source", reinterpret_cast<void*>(&GetMediaItemTake_Source)},
        {"GetMediaSourceLength", reinterpret_cast<void*>(&GetMediaSourceLength)},
        {"MIDI_CountEvts", reinterpret_cast<void*>(&MIDI_CountEvts)},
        {"MIDI_GetNote", reinterpret_cast<void*>(&MIDI_GetNote)},
        {"MIDI_GetProjQNFromPPQPos", reinterpret_cast<void*>(&MIDI_GetProjQNFromPPQPos)},
        {"MIDI_GetProjTimeFromPPQPos", reinterpret_cast<void*>(&MIDI_GetProjTimeFromPPQPos)},
        {"TimeMap2_timeToQN", reinterpret_cast<void*>(&TimeMap2_timeToQN)},
        {"TimeMap_QNToMeasures", reinterpret_cast<void*>(&TimeMap_QNToMeasures)},
    };
    return table;
}

} // namespace

FakeReaper::FakeReaper()
{
    gCurrent = this;
}

FakeReaper::~FakeReaper()
{
    gCurrent = nullptr;
}

// Needs a living instance, as the pointer is not checked.
FakeReaper& FakeReaper::current()
{
    return *gCurrent;
}

// A name listed in missing gives null just like an unknown one, which lets a test play a host that
// lacks the function.
void* FakeReaper::function(const std::string& name) const
{
    const auto found = functions().find(name);
    return found == functions().end() || missing.count(name) ? nullptr : found->second;
}

// Kind 1 asks for the track, which a test can take away through hasTrack, and kind 3 for the
// project. Other kinds give null.
void* FakeReaper::parent(int kind)
{
    if (kind == 1)
        return hasTrack ? &track : nullptr;
    return kind == 3 ? &project : nullptr;
}

int FakeReaper::calls(const std::string& name) const
{
    const auto found = callCounts.find(name);
    return found == callCounts.end() ? 0 : found->second;
}

// In quarters, from the first marker alone: 6/8 gives 6 * 4 / 8 = 3. The tempo map must not be
// empty, and signature changes in later markers have no effect on bars.
double FakeReaper::barLength() const
{
    const FakeTempoMarker& first = tempoMap.front();
    return first.numerator * 4.0 / first.denominator;
}

// Adds up the quarters of each tempo section before the given time; markers must be in rising
// order of time. With 120 from 0 s and 60 from 2 s, 3 s gives 4 + 1 = 5. Times up to the first
// marker give 0.
double FakeReaper::timeToQN(double seconds) const
{
    double qn = 0.0;
    for (size_t i = 0; i < tempoMap.size(); ++i) {
        const double from = tempoMap[i].time;
        // The last section has no end.
        const double to = i + 1 < tempoMap.size() ? tempoMap[i + 1].time : INFINITY;
        if (seconds <= from)
            break;
        qn += (std::min(seconds, to) - from) * tempoMap[i].bpm / 60.0;
    }
    return qn;
}

// The inverse of timeToQN: it uses up the quarters section by section. In the same map 5 quarters
// take the 4 of the first section and leave 1, which ends at 2 + 1 = 3 s. Zero or negative
// positions give 0.
double FakeReaper::qnToTime(double qn) const
{
    double seconds = 0.0;
    for (size_t i = 0; i < tempoMap.size() && qn > 0.0; ++i) {
        const double span = i + 1 < tempoMap.size() ? tempoMap[i + 1].time - tempoMap[i].time : INFINITY;
        const double spanQN = span * tempoMap[i].bpm / 60.0;
        const double used = std::min(qn, spanQN);
        // Assigned rather than added, because the marker's time already includes the sections
        // before it.
        seconds = tempoMap[i].time + used * 60.0 / tempoMap[i].bpm;
        qn -= used;
    }
    return seconds;
}

// The handle is only compared, not dereferenced, so a null or stale one that matches no item
// simply gives null.
FakeItem* FakeReaper::itemOf(MediaItem* item)
{
    for (FakeItem& i : items)
        if (reinterpret_cast<MediaItem*>(&i) == item)
            return &i;
    return nullptr;
}

FakeTake* FakeReaper::takeOf(MediaItem_Take* take)
{
    for (FakeItem& i : items)
        if (i.take && reinterpret_cast<MediaItem_Take*>(&*i.take) == take)
            return &*i.take;
    return nullptr;
}

// Leads from a take back to its item, whose position projectQN needs. Null is accepted and finds
// nothing.
FakeItem* FakeReaper::itemHolding(const FakeTake* take)
{
    for (FakeItem& i : items)
        if (i.take && &*i.take == take)
            return &i;
    return nullptr;
}

// Matches the address of the source member inside each take, the same address that
// GetMediaItemTake_Source hands out.
FakeTake* FakeReaper::takeWithSource(PCM_source* source)
{
    for (FakeItem& i : items)
        if (i.take && reinterpret_cast<PCM_source*>(&i.take->source) == source)
            return &*i.take;
    return nullptr;
}

} // namespace cpn::test
