/*
 * Fills the REAPER function table from a list that pairs each name with a small function writing
 * the matching field. bindReaperApi walks the list in order and sets `parent` last, which marks
 * the table as complete.
 */
#include "plugin/ReaperApi.h"

#include <type_traits>

namespace cpn {
namespace {

// Each field has its own pointer type, so one instance per field gives them all the same signature
// and lets them share an array.
template <auto Field>
void store(ReaperApi& api, void* function)
{
    using Pointer = std::remove_reference_t<decltype(api.*Field)>;
    // The cast is unchecked: the field's declared signature must match the function REAPER exports
    // under that name.
    api.*Field = reinterpret_cast<Pointer>(function);
}

struct Binding {
    const char* name;
    void (*store)(ReaperApi&, void*);
};

// A new function needs both a field in ReaperApi and a line here; a field without one stays null
// even when binding succeeds.
constexpr Binding kBindings[] = {
    {"GetProjectStateChangeCount", store<&ReaperApi::GetProjectStateChangeCount>},
    {"CountTrackMediaItems", store<&ReaperApi::CountTrackMediaItems>},
    {"GetTrackMediaItem", store<&ReaperApi::GetTrackMediaItem>},
    {"GetMediaItemInfo_Value", store<&ReaperApi::GetMediaItemInfo_Value>},
    {"GetMediaTrackInfo_Value", store<&ReaperApi::GetMediaTrackInfo_Value>},
    {"MIDI_GetHash", store<&ReaperApi::MIDI_GetHash>},
    {"CountTempoTimeSigMarkers", store<&ReaperApi::CountTempoTimeSigMarkers>},
    {"GetTempoTimeSigMarker", store<&ReaperApi::GetTempoTimeSigMarker>},
    {"GetActiveTake", store<&ReaperApi::GetActiveTake>},
    {"TakeIsMIDI", store<&ReaperApi::TakeIsMIDI>},
    {"GetMediaItemTakeInfo_Value", store<&ReaperApi::GetMediaItemTakeInfo_Value>},
    {"GetMediaItemTake_Source", store<&ReaperApi::GetMediaItemTake_Source>},
    {"GetMediaSourceLength", store<&ReaperApi::GetMediaSourceLength>},
    {"MIDI_CountEvts", store<&ReaperApi::MIDI_CountEvts>},
    {"MIDI_GetNote", store<&ReaperApi::MIDI_GetNote>},
    {"MIDI_GetProjQNFromPPQPos", store<&ReaperApi::MIDI_GetProjQNFromPPQPos>},
    {"MIDI_GetProjTimeFromPPQPos", store<&ReaperApi::MIDI_GetProjTimeFromPPQPos>},
    {"TimeMap2_timeToQN", store<&ReaperApi::TimeMap2_timeToQN>},
    {"TimeMap_QNToMeasures", store<&ReaperApi::TimeMap_QNToMeasures>},
};

} // namespace

bool bindReaperApi(const std::function<void*(const char*)>& get, const std::function<void*(int)>& parent,
                   ReaperApi& api)
{
    // Clearing first means that a failed second binding leaves no pointers from the earlier one.
    api = ReaperApi();
    if (!get || !parent)
        return false;
    for (const Binding& binding : kBindings) {
        void* function = get(binding.name);
        if (!function)
            return false;
        binding.store(api, function);
    }
    api.parent = parent;
    return true;
}

} // namespace cpn
