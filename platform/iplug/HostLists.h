#pragma once

#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

namespace iplug {

// Calls `take(event)` for each event the host delivers, in order; an event the host reports an
// error for is skipped. Allocates nothing.
template <typename Take>
void forEachHostEvent(Steinberg::Vst::IEventList* events, Take take)
{
    if (!events)
        return;
    const Steinberg::int32 count = events->getEventCount();
    for (Steinberg::int32 i = 0; i < count; ++i) {
        Steinberg::Vst::Event event{};
        if (events->getEvent(i, event) == Steinberg::kResultOk)
            take(event);
    }
}

// Calls `take(id, offset, value)` for each parameter point the host delivers, queue by queue and
// in order within a queue; a point the host cannot deliver is skipped. Allocates nothing.
template <typename Take>
void forEachHostPoint(Steinberg::Vst::IParameterChanges* changes, Take take)
{
    if (!changes)
        return;
    const Steinberg::int32 queues = changes->getParameterCount();
    for (Steinberg::int32 q = 0; q < queues; ++q) {
        Steinberg::Vst::IParamValueQueue* queue = changes->getParameterData(q);
        if (!queue)
            continue;
        const Steinberg::Vst::ParamID id = queue->getParameterId();
        const Steinberg::int32 points = queue->getPointCount();
        for (Steinberg::int32 p = 0; p < points; ++p) {
            Steinberg::int32 offset = 0;
            Steinberg::Vst::ParamValue value = 0.0;
            if (queue->getPoint(p, offset, value) == Steinberg::kResultOk)
                take(id, offset, value);
        }
    }
}

} // namespace iplug
