#pragma once

#include "plugin/ReaperApi.h"
#include "tests/plugin/FakeReaper.h"

#include <vector>

// Small scenes on the fake REAPER for the reader and the poller.
namespace cpn::test {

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

// The table bound to the fake, as REAPER's interface would bind it.
inline ReaperApi boundTo(FakeReaper& reaper)
{
    ReaperApi api;
    bindReaperApi([&reaper](const char* name) { return reaper.function(name); },
                  [&reaper](int kind) { return reaper.parent(kind); }, api);
    return api;
}

} // namespace cpn::test
