#pragma once

#include "plugin/ReaperApi.h"
#include "tests/plugin/FakeReaper.h"

// The fake REAPER bound for the reader and the poller.
namespace cpn::test {

// The table bound to the fake, as REAPER's interface would bind it.
inline ReaperApi boundTo(FakeReaper& reaper)
{
    ReaperApi api;
    bindReaperApi([&reaper](const char* name) { return reaper.function(name); },
                  [&reaper](int kind) { return reaper.parent(kind); }, api);
    return api;
}

} // namespace cpn::test
