#include "tests/plugin/TestHost.h"

#include "platform/iplug/MakePlug.h"
#include "plugin/Clatterpine.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

using Steinberg::kResultOk;
using Steinberg::Vst::IComponent;

// A plug-in as a host makes one for a project, released at the end of the input.
class Instance {
public:
    Instance() : mPlugin(static_cast<Clatterpine*>(iplug::MakePlug(iplug::InstanceInfo()))) {}
    ~Instance() { mPlugin->release(); }
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    bool load(cpn::test::MemoryStream& stream) { return component().setState(&stream) == kResultOk; }
    std::vector<uint8_t> save()
    {
        cpn::test::MemoryStream stream;
        if (component().getState(&stream) != kResultOk)
            __builtin_trap();
        return std::move(stream.bytes);
    }

private:
    IComponent& component() { return *mPlugin; }

    Clatterpine* mPlugin;
};

} // namespace

// Whatever state a new instance takes must save to bytes that another new instance takes back, read in short
// pieces as a stream may give them, and saves again unchanged.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Instance first;
    cpn::test::MemoryStream given(std::vector<uint8_t>(data, data + size));
    if (!first.load(given))
        return 0;
    const std::vector<uint8_t> saved = first.save();
    Instance second;
    cpn::test::MemoryStream again(saved);
    again.mostPerRead = 7;
    if (!second.load(again) || again.position != saved.size() || second.save() != saved)
        __builtin_trap();
    return 0;
}
