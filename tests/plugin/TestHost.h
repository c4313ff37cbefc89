#pragma once

#include "pluginterfaces/base/ibstream.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivsthostapplication.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The host side of the VST3 interfaces, as a test drives a plug-in: event lists, parameter
// changes, a host application, a component handler and one audio block to process.
namespace cpn::test {

// A host object that the test owns: it counts references, so a test can see that the plug-in
// gave back every one it took, and is never deleted by release.
template <typename Interface>
class HostObject : public Interface {
public:
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::FUnknown::iid) ||
            Steinberg::FUnknownPrivate::iidEqual(iid, Interface::iid)) {
            addRef();
            *obj = this;
            return Steinberg::kResultOk;
        }
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return ++references; }
    Steinberg::uint32 PLUGIN_API release() override { return --references; }

    std::atomic<Steinberg::uint32> references{0};
};

class EventList : public HostObject<Steinberg::Vst::IEventList> {
public:
    Steinberg::int32 PLUGIN_API getEventCount() override;
    Steinberg::tresult PLUGIN_API getEvent(Steinberg::int32 index, Steinberg::Vst::Event& e) override;
    Steinberg::tresult PLUGIN_API addEvent(Steinberg::Vst::Event& e) override;

    std::vector<Steinberg::Vst::Event> events;
    std::set<int> failing; // indices whose getEvent reports an error
};

class ParamQueue : public HostObject<Steinberg::Vst::IParamValueQueue> {
public:
    explicit ParamQueue(Steinberg::Vst::ParamID id) : id(id) {}
    Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return id; }
    Steinberg::int32 PLUGIN_API getPointCount() override;
    Steinberg::tresult PLUGIN_API getPoint(Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                           Steinberg::Vst::ParamValue& value) override;
    Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
                                           Steinberg::int32& index) override;

    Steinberg::Vst::ParamID id;
    std::vector<std::pair<Steinberg::int32, double>> points;
    std::set<int> failing; // indices whose getPoint reports an error
};

class ParameterChanges : public HostObject<Steinberg::Vst::IParameterChanges> {
public:
    Steinberg::int32 PLUGIN_API getParameterCount() override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 index) override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID& id,
                                                                  Steinberg::int32& index) override;

    // Appends one point to the queue of `id`, making the queue when there is none.
    ParamQueue& add(Steinberg::Vst::ParamID id, int offset, double value);
    void clear() { queues.clear(); }

    std::vector<std::unique_ptr<ParamQueue>> queues;
};

class HostApplication : public HostObject<Steinberg::Vst::IHostApplication> {
public:
    Steinberg::tresult PLUGIN_API getName(Steinberg::Vst::String128 name) override;
    Steinberg::tresult PLUGIN_API createInstance(Steinberg::TUID, Steinberg::TUID, void** obj) override;
};

// Keeps what the plug-in reported: every edit with its gesture marks, and every restart request.
// `onPerformEdit` runs inside performEdit, as a host that answers an edit at once.
class ComponentHandler : public HostObject<Steinberg::Vst::IComponentHandler> {
public:
    struct Edit {
        char kind; // 'b' begin, 'p' perform, 'e' end
        Steinberg::Vst::ParamID id;
        double value;
        friend bool operator==(const Edit&, const Edit&) = default;
    };

    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override;
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override;

    // The performed edits alone.
    std::vector<Edit> performed() const;

    std::vector<Edit> edits;
    std::vector<Steinberg::int32> restarts;
    std::function<void(Steinberg::Vst::ParamID, double)> onPerformEdit;
};

// A host's state stream over bytes in memory; reads stop at the end of the bytes and of the padding after them.
class MemoryStream : public HostObject<Steinberg::IBStream> {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<uint8_t> content) : bytes(std::move(content)) {}

    Steinberg::tresult PLUGIN_API read(void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override;
    Steinberg::tresult PLUGIN_API write(void* buffer, Steinberg::int32 numBytes,
                                        Steinberg::int32* numBytesWritten) override;
    Steinberg::tresult PLUGIN_API seek(Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override;
    Steinberg::tresult PLUGIN_API tell(Steinberg::int64* pos) override;

    std::vector<uint8_t> bytes;
    size_t position = 0;
    // A read returns at most this many bytes, as a stream may before its end.
    Steinberg::int32 mostPerRead = INT32_MAX;
    // Bytes that follow `bytes` for seeks and reads without being held; each reads as 'x'.
    size_t padding = 0;
    // The end of the furthest read.
    size_t furthestRead = 0;
};

Steinberg::Vst::Event noteOn(int offset, int channel, int pitch, float velocity);
Steinberg::Vst::Event noteOff(int offset, int channel, int pitch, float velocity);
Steinberg::Vst::Event polyPressure(int offset, int channel, int pitch, float pressure);

// A short MIDI message read back from the plug-in's output events (or -1 in status for an event
// that is not MIDI).
struct OutMidi {
    int offset = 0;
    int status = 0;
    int data1 = 0;
    int data2 = 0;
    friend bool operator==(const OutMidi&, const OutMidi&) = default;
};
OutMidi toMidi(const Steinberg::Vst::Event& event);
std::vector<OutMidi> outputMidi(const EventList& list);
std::string describe(const std::vector<OutMidi>& messages);

// One stereo block of 32-bit audio with the host's transport, events and parameter changes.
class Block {
public:
    explicit Block(int frames = 64);

    // Sets the processed frame count; the buffers hold at least `frames`.
    void setFrames(int frames);
    void fillInput(float left, float right);
    void processInPlace();   // the outputs are the input buffers
    void withoutInputs();    // no input bus at all
    void clearOutputEvents() { outputEvents.events.clear(); }

    Steinberg::Vst::ProcessData data;
    Steinberg::Vst::ProcessContext context{};
    EventList inputEvents;
    EventList outputEvents;
    ParameterChanges changes;
    std::vector<float> inLeft, inRight, outLeft, outRight;

private:
    void point();

    float* inChannels[2] = {};
    float* outChannels[2] = {};
    Steinberg::Vst::AudioBusBuffers inBus;
    Steinberg::Vst::AudioBusBuffers outBus;
};

} // namespace cpn::test
