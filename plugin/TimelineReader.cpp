/*
 * Reads the notes of the plug-in's REAPER track through the bound function table, and hashes the
 * inputs of that reading so that a caller can tell when to read again. Both entry points walk the
 * track's items through factsOf: timelineSignature hashes the facts, REAPER's hash of the notes
 * and the tempo markers, while readTimeline turns the items that play into SourceItems for
 * buildTimeline. Whatever readTimeline comes to depend on must go into the signature too, or a
 * change to it goes unnoticed.
 */
#include "plugin/TimelineReader.h"

#include "base/Fnv1a.h"

#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

namespace cpn {
namespace {

constexpr uint64_t kSignatureStart = 0x14650FB0739D0383ULL;
constexpr int kHashTextCapacity = 128;
constexpr double kFixedItemLanes = 2.0;

MediaTrack* trackOf(const ReaperApi& api)
{
    // Calling an empty std::function throws, so both entry points check `parent` before they come
    // here.
    return static_cast<MediaTrack*>(api.parent(1));
}

ReaProject* projectOf(const ReaperApi& api)
{
    return static_cast<ReaProject*>(api.parent(3));
}

// Stops at the first thing missing and leaves the later fields at their defaults: an item whose
// take is not MIDI has its position and mute but a play rate of 0 and a null source.
ItemFacts factsOf(const ReaperApi& api, MediaItem* item)
{
    ItemFacts f;
    f.item = item;
    if (!item)
        return f;
    f.position = api.GetMediaItemInfo_Value(item, "D_POSITION");
    f.length = api.GetMediaItemInfo_Value(item, "D_LENGTH");
    f.mute = api.GetMediaItemInfo_Value(item, "B_MUTE");
    f.loopSource = api.GetMediaItemInfo_Value(item, "B_LOOPSRC");
    f.lanePlays = api.GetMediaItemInfo_Value(item, "C_LANEPLAYS");
    f.take = api.GetActiveTake(item);
    if (!f.take)
        return f;
    f.takeIsMidi = api.TakeIsMIDI(f.take);
    if (!f.takeIsMidi)
        return f;
    f.playRate = api.GetMediaItemTakeInfo_Value(f.take, "D_PLAYRATE");
    f.startOffset = api.GetMediaItemTakeInfo_Value(f.take, "D_STARTOFFS");
    f.source = api.GetMediaItemTake_Source(f.take);
    if (!f.source)
        return f;
    f.sourceLength = api.GetMediaSourceLength(f.source, &f.lengthIsQN);
    return f;
}

// The track's item lanes mode compared without converting REAPER's double to an integer.
bool fixedItemLanes(double freeMode)
{
    // 2.0 and 2.7 both count as mode 2, while a NaN or a huge value compares unequal; converting
    // either of those to an int would be undefined.
    return std::trunc(freeMode) == kFixedItemLanes;
}

class SignatureHash {
public:
    template <typename T>
    void add(T value)
    {
        hash = fnv1aLittleEndian(hash, value);
    }
    void add(std::string_view text) { hash = fnv1a(hash, text); }
    // TimelinePoller keeps 0 for "nothing read", so a hash that comes out as 0 is given as 1.
    uint64_t result() const { return hash == 0 ? 1 : hash; }

private:
    uint64_t hash = kSignatureStart;
};

void addFacts(SignatureHash& h, const ItemFacts& f)
{
    h.add(f.item);
    h.add(f.position);
    h.add(f.length);
    h.add(f.mute);
    h.add(f.loopSource);
    h.add(f.lanePlays);
    h.add(f.take);
    h.add(f.takeIsMidi);
    h.add(f.playRate);
    h.add(f.startOffset);
    h.add(f.source);
    h.add(f.sourceLength);
    h.add(f.lengthIsQN);
}

// REAPER may fill the whole buffer, leaving no terminator.
void addNotesHash(SignatureHash& h, const ReaperApi& api, MediaItem_Take* take)
{
    char text[kHashTextCapacity] = {};
    // Without a hash from REAPER nothing is added, and the item counts by its facts alone.
    if (api.MIDI_GetHash(take, true, text, kHashTextCapacity))
        h.add(std::string_view(text, strnlen(text, kHashTextCapacity)));
}

void addTrack(SignatureHash& h, const ReaperApi& api, MediaTrack* track)
{
    // The lanes mode decides which items play, so switching it must change the signature even when
    // no item does.
    h.add(api.GetMediaTrackInfo_Value(track, "I_FREEMODE"));
    const int count = api.CountTrackMediaItems(track);
    h.add(int32_t(count));
    for (int index = 0; index < count; ++index) {
        const ItemFacts f = factsOf(api, api.GetTrackMediaItem(track, index));
        addFacts(h, f);
        if (f.item && f.takeIsMidi)
            addNotesHash(h, api, f.take);
    }
}

// Item positions are in seconds and the timeline is in quarter notes, so a tempo edit can move
// notes without touching an item. The marker count is hashed first and so counts even for a marker
// that cannot be read.
void addTempoMap(SignatureHash& h, const ReaperApi& api, ReaProject* project)
{
    const int count = api.CountTempoTimeSigMarkers(project);
    h.add(int32_t(count));
    for (int index = 0; index < count; ++index) {
        double time = 0.0;
        int measure = 0;
        double beat = 0.0;
        double bpm = 0.0;
        int numerator = 0;
        int denominator = 0;
        bool linear = false;
        if (!api.GetTempoTimeSigMarker(project, index, &time, &measure, &beat, &bpm, &numerator, &denominator,
                                       &linear))
            continue;
        h.add(time);
        h.add(int32_t(measure));
        h.add(beat);
        h.add(bpm);
        h.add(int32_t(numerator));
        h.add(int32_t(denominator));
        h.add(linear);
    }
}

// Whether the item is heard. The flags are doubles, so they are compared halfway between whole
// values: a lanePlays of -1 is out in either mode, 0 is out only when the track has fixed lanes,
// and 1 is in.
bool contributes(const ItemFacts& f, bool fixedLanes)
{
    if (!f.item || !f.takeIsMidi)
        return false;
    if (f.mute > 0.5 || f.lanePlays < -0.5)
        return false;
    return !(fixedLanes && f.lanePlays < 0.5);
}

// Looped items whose source is measured in seconds stay in seconds until the builder has looped them.
SourceItem sourceItemOf(const ReaperApi& api, ReaProject* project, const ItemFacts& f)
{
    SourceItem item;
    item.start = api.TimeMap2_timeToQN(project, f.position);
    item.end = api.TimeMap2_timeToQN(project, f.position + f.length);
    item.looped = f.sourceLength > 0.0 && f.loopSource > 0.5;
    if (item.looped) {
        // A rate of 0 or less counts as 1, which keeps the division below from giving an infinite
        // or negative loop. A 4 second source at rate 2 loops every 2 seconds.
        const double rate = f.playRate > 0.0 ? f.playRate : 1.0;
        if (!f.lengthIsQN) {
            // The quarter-note bounds set above are replaced, so that start, end and loop length
            // share one unit.
            item.timeBased = true;
            item.start = f.position;
            item.end = f.position + f.length;
        }
        item.loopLength = f.sourceLength / rate;
    }
    return item;
}

// Appends the take's unmuted notes with a pitch from `lo` to `hi`, both included. The item must
// already have been through sourceItemOf, because its timeBased flag picks the unit of the note
// times.
void readNotes(const ReaperApi& api, MediaItem_Take* take, int lo, int hi, SourceItem& item)
{
    // Stays 0 if REAPER writes no count, and the loop then does nothing.
    int notes = 0;
    int controllers = 0;
    int textAndSysex = 0;
    api.MIDI_CountEvts(take, &notes, &controllers, &textAndSysex);
    for (int index = 0; index < notes; ++index) {
        bool selected = false;
        bool muted = false;
        double startPpq = 0.0;
        double endPpq = 0.0;
        int channel = 0;
        int pitch = 0;
        int velocity = 0;
        if (!api.MIDI_GetNote(take, index, &selected, &muted, &startPpq, &endPpq, &channel, &pitch, &velocity))
            continue;
        if (muted || pitch < lo || pitch > hi)
            continue;
        // Notes must be in the same unit as the item's bounds: project seconds for a time-based
        // item, project quarter notes otherwise.
        const auto convert = item.timeBased ? api.MIDI_GetProjTimeFromPPQPos : api.MIDI_GetProjQNFromPPQPos;
        item.notes.push_back({pitch, convert(take, startPpq), convert(take, endPpq), false});
    }
}

} // namespace

uint64_t timelineSignature(const ReaperApi& api, int lo, int hi)
{
    if (!api.parent)
        return 1;
    MediaTrack* track = trackOf(api);
    ReaProject* project = projectOf(api);
    SignatureHash h;
    h.add(int32_t(lo));
    h.add(int32_t(hi));
    h.add(track);
    h.add(project);
    if (track)
        addTrack(h, api, track);
    if (project)
        addTempoMap(h, api, project);
    return h.result();
}

NoteTimeline readTimeline(const ReaperApi& api, int lo, int hi)
{
    if (!api.parent)
        return {};
    MediaTrack* track = trackOf(api);
    if (!track)
        return {};
    ReaProject* project = projectOf(api);
    const bool fixedLanes = fixedItemLanes(api.GetMediaTrackInfo_Value(track, "I_FREEMODE"));
    const int count = api.CountTrackMediaItems(track);
    std::vector<SourceItem> items;
    for (int index = 0; index < count; ++index) {
        const ItemFacts f = factsOf(api, api.GetTrackMediaItem(track, index));
        if (!contributes(f, fixedLanes))
            continue;
        SourceItem item = sourceItemOf(api, project, f);
        readNotes(api, f.take, lo, hi, item);
        items.push_back(std::move(item));
    }
    // The builder's two ways into the project's time map: the start of the bar that holds a
    // quarter-note position, and the quarter note at a time in seconds, needed for the time-based
    // items.
    const auto barStartOf = [&api, project](double qn) {
        double measureStart = 0.0;
        api.TimeMap_QNToMeasures(project, qn, &measureStart, nullptr);
        return measureStart;
    };
    const auto toQN = [&api, project](double seconds) { return api.TimeMap2_timeToQN(project, seconds); };
    return buildTimeline(items, lo, hi, barStartOf, toQN);
}

} // namespace cpn
