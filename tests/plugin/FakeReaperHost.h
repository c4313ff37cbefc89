#pragma once

#include "tests/plugin/FakeReaper.h"

#include "platform/reaper/ReaperHostApplication.h"

#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivsthostapplication.h"

#include <atomic>
#include <string>
#include <vector>

namespace cpn::test {

// REAPER's host context over a fake REAPER: the host application with its name, REAPER's interface
// (when offered) and optionally a run loop. It counts references and is never deleted by release.
class FakeReaperHost : public Steinberg::Vst::IHostApplication, public IReaperHostApplication {
public:
    explicit FakeReaperHost(FakeReaper& reaper, std::u16string name = u"REAPER") : reaper(reaper), name(std::move(name))
    {
    }

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return ++references; }
    Steinberg::uint32 PLUGIN_API release() override { return --references; }

    Steinberg::tresult PLUGIN_API getName(Steinberg::Vst::String128 text) override;
    Steinberg::tresult PLUGIN_API createInstance(Steinberg::TUID, Steinberg::TUID, void** obj) override;

    void* PLUGIN_API getReaperApi(const char* function) override;
    void* PLUGIN_API getReaperParent(Steinberg::uint32 kind) override;

    FakeReaper& reaper;
    std::u16string name;
    bool offersReaper = true;
    Steinberg::Linux::IRunLoop* runLoop = nullptr; // answered for the run-loop query when set
    std::atomic<Steinberg::uint32> references{0};
    int reaperQueries = 0;
};

} // namespace cpn::test
