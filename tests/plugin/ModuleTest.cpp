// Loads the built bundle's shared object the way a Linux host does and walks a host's calls
// through the VST3 interfaces only.
#include "tests/plugin/FakeReaperHost.h"
#include "tests/plugin/TestHost.h"
#include "tests/plugin/TestRunLoop.h"

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivstmidicontrollers.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <array>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace cpn::test;

namespace {

// CPN_TEST_BUNDLE names the bundle's folder. The rest is the VST3 layout for 64-bit x86 Linux, so
// the bundle has to be built for that platform before these tests run.
const std::string kBinary = std::string(CPN_TEST_BUNDLE) + "/Contents/x86_64-linux/Clatterpine.so";

// Written out here and not taken from the plug-in's headers, so a changed id fails the tests.
// Hosts store this id in their projects and look the plug-in up by it, so it has to stay the same.
constexpr std::array<uint8_t, 16> kClassId = {0xF2, 0xAE, 0xE7, 0x0D, 0x00, 0xDE, 0x4F, 0x4E,
                                              'Q',  'N',  'M',  'S',  'C',  'P',  'K',  '2'};

// Keeps the low byte of each unit up to the closing zero, which is enough for the ASCII texts
// compared here.
std::string utf8(const char16* text)
{
    std::string out;
    for (; *text; ++text)
        out += static_cast<char>(*text);
    return out;
}

// Holds the loaded library and its three entry points. The pointers, and whatever was created
// through them, are good only while this object lives, since its destructor unloads the code.
class Module {
public:
    // RTLD_NOW resolves the library's functions at once, so an undefined one fails the load here
    // and not in the middle of a test. RTLD_LOCAL keeps its symbols out of reach of libraries
    // loaded later. A failed load leaves the handle and all three pointers null for SetUp to
    // report.
    Module() : handle(dlopen(kBinary.c_str(), RTLD_NOW | RTLD_LOCAL))
    {
        if (!handle)
            return;
        entry = reinterpret_cast<bool (*)(void*)>(dlsym(handle, "ModuleEntry"));
        exit = reinterpret_cast<bool (*)()>(dlsym(handle, "ModuleExit"));
        getFactory = reinterpret_cast<IPluginFactory* (*)()>(dlsym(handle, "GetPluginFactory"));
    }
    ~Module()
    {
        if (handle)
            dlclose(handle);
    }

    void* handle;
    bool (*entry)(void*) = nullptr;
    bool (*exit)() = nullptr;
    IPluginFactory* (*getFactory)() = nullptr;
};

// Brings the module up and down in a host's order: load, ModuleEntry, factory, then the factory's
// release, ModuleExit and, with the module member's destruction after TearDown, the unloading. A
// test must hand back the references it takes and leave the factory with exactly one.
class ModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(module.handle, nullptr) << dlerror();
        ASSERT_TRUE(module.entry && module.exit && module.getFactory);
        // VST3 requires ModuleEntry before the first GetPluginFactory and, on Linux, passes it the
        // handle from dlopen.
        ASSERT_TRUE(module.entry(module.handle));
        factory = module.getFactory();
        ASSERT_NE(factory, nullptr);
    }
    void TearDown() override
    {
        if (factory) {
            // Zero shows that the test gave back every factory reference it took; a plug-in or
            // query that kept one would show here.
            EXPECT_EQ(factory->release(), 0u);
        }
        EXPECT_TRUE(module.exit());
    }

    // Returns the object with one reference, which the caller must release. The iid has to be that
    // of Interface, because the untyped pointer is cast without a further check.
    template <typename Interface>
    Interface* create(const TUID iid)
    {
        void* obj = nullptr;
        EXPECT_EQ(factory->createInstance(reinterpret_cast<const char*>(kClassId.data()), iid, &obj), kResultOk);
        return static_cast<Interface*>(obj);
    }

    Module module;
    IPluginFactory* factory = nullptr;
};

TEST_F(ModuleTest, FactoryIsSharedWhileReferencedAndMadeAnewAfterTheLastRelease)
{
    // Asking again returns the same object and adds a reference: SetUp's and this one make two, so
    // the addRef that follows answers 3.
    IPluginFactory* again = module.getFactory();
    EXPECT_EQ(again, factory);
    EXPECT_EQ(again->addRef(), 3u);
    EXPECT_EQ(again->release(), 2u);
    EXPECT_EQ(again->release(), 1u);
    // Gives up SetUp's own reference, after which neither pointer may be used.
    EXPECT_EQ(factory->release(), 0u);

    // Stored in the fixture's member, so TearDown has a live factory to release.
    factory = module.getFactory();
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory->countClasses(), 1);
    // An answer of 2 shows that the new factory began at one reference and did not carry on an old
    // count.
    EXPECT_EQ(factory->addRef(), 2u);
    EXPECT_EQ(factory->release(), 1u);
}

TEST_F(ModuleTest, ModuleEntryAndExitAreCounted)
{
    EXPECT_TRUE(module.entry(module.handle)); // a second entry beside SetUp's
    EXPECT_TRUE(module.exit());
    EXPECT_TRUE(module.exit());               // the last one
    EXPECT_FALSE(module.exit());              // nothing left to exit
    EXPECT_TRUE(module.entry(module.handle)); // for TearDown's exit
}

TEST_F(ModuleTest, FactoryRecord)
{
    PFactoryInfo info;
    ASSERT_EQ(factory->getFactoryInfo(&info), kResultOk);
    EXPECT_STREQ(info.vendor, "Quenmarsh");
    EXPECT_NE(std::string(info.url), "");
    EXPECT_NE(std::string(info.email), "");
    EXPECT_EQ(info.flags, 16);
}

TEST_F(ModuleTest, AllThreeClassQueriesAnswerTheSameRecord)
{
    ASSERT_EQ(factory->countClasses(), 1);
    PClassInfo basic;
    ASSERT_EQ(factory->getClassInfo(0, &basic), kResultOk);
    // The id is 16 raw bytes without a closing zero, so it is compared as memory and not as a
    // string.
    EXPECT_EQ(std::memcmp(basic.cid, kClassId.data(), 16), 0);
    EXPECT_EQ(basic.cardinality, 0x7FFFFFFF);
    EXPECT_STREQ(basic.category, "Audio Module Class");
    EXPECT_STREQ(basic.name, "Clatterpine");

    // FUnknownPtr holds a reference of its own and drops it at the end of the test, which leaves
    // TearDown's count at one.
    FUnknownPtr<IPluginFactory2> second(factory);
    ASSERT_TRUE(second);
    PClassInfo2 info;
    ASSERT_EQ(second->getClassInfo2(0, &info), kResultOk);
    EXPECT_EQ(std::memcmp(info.cid, kClassId.data(), 16), 0);
    EXPECT_STREQ(info.name, "Clatterpine");
    EXPECT_EQ(info.classFlags, 2u);
    EXPECT_STREQ(info.subCategories, "Fx|Generator");
    EXPECT_STREQ(info.vendor, "");
    EXPECT_STREQ(info.version, "2.0.9");
    EXPECT_STREQ(info.sdkVersion, "VST 3.8.1");

    FUnknownPtr<IPluginFactory3> third(factory);
    ASSERT_TRUE(third);
    PClassInfoW wide;
    ASSERT_EQ(third->getClassInfoUnicode(0, &wide), kResultOk);
    EXPECT_EQ(std::memcmp(wide.cid, kClassId.data(), 16), 0);
    EXPECT_STREQ(wide.category, "Audio Module Class");
    EXPECT_EQ(utf8(wide.name), "Clatterpine");
    EXPECT_EQ(wide.classFlags, 2u);
    EXPECT_STREQ(wide.subCategories, "Fx|Generator");
    EXPECT_EQ(utf8(wide.version), "2.0.9");
    EXPECT_EQ(utf8(wide.sdkVersion), "VST 3.8.1");

    // There is one class, so index 0 is the only valid one and 1 must be refused.
    EXPECT_NE(factory->getClassInfo(1, &basic), kResultOk);
}

TEST_F(ModuleTest, CreateInstanceAnswersTheInterfacesOfTheOneObject)
{
    struct Case {
        const char* name;
        // A reference, because TUID is an array and a member of that type could not be initialised
        // from another array.
        const TUID& iid;
        bool answered;
    };
    const Case cases[] = {
        {"FUnknown", FUnknown::iid, true},          {"IComponent", IComponent::iid, true},
        {"IAudioProcessor", IAudioProcessor::iid, true}, {"IEditController", IEditController::iid, true},
        {"IConnectionPoint", IConnectionPoint::iid, false},        {"IPluginFactory", IPluginFactory::iid, false},
    };
    for (const Case& c : cases) {
        // Starts as a pointer that is not null, so the check below proves that a refused query
        // writes null and does not merely leave the variable alone.
        void* obj = reinterpret_cast<void*>(1);
        const tresult result = factory->createInstance(reinterpret_cast<const char*>(kClassId.data()),
                                                       c.iid, &obj);
        EXPECT_EQ(result == kResultOk, c.answered) << c.name;
        EXPECT_EQ(obj != nullptr, c.answered) << c.name;
        if (obj) {
            // The cast from void* works for whichever interface was asked for, since they all
            // begin with FUnknown's methods. Zero means that creation gave out a single reference
            // and left no hidden one.
            EXPECT_EQ(static_cast<FUnknown*>(obj)->release(), 0u) << c.name;
        }
    }
    TUID unknownClass = {};
    void* obj = nullptr;
    EXPECT_NE(factory->createInstance(reinterpret_cast<const char*>(unknownClass),
                                      IComponent::iid, &obj),
              kResultOk);
    EXPECT_EQ(obj, nullptr);
}

TEST_F(ModuleTest, InstancesCreatedFromManyThreadsAreAllWhole)
{
    // The vector has its full size before the threads start and each thread writes its own
    // element, so no lock is needed. The results are read only after the joins.
    std::vector<IComponent*> made(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < made.size(); ++i)
        threads.emplace_back([&, i] { made[i] = create<IComponent>(IComponent::iid); });
    for (std::thread& thread : threads)
        thread.join();
    for (IComponent* component : made) {
        ASSERT_NE(component, nullptr);
        FUnknownPtr<IEditController> controller(component);
        // The sum is 2115. An instance whose setup was disturbed by the seven others made beside
        // it could come out with a different list.
        EXPECT_EQ(controller->getParameterCount(), 34 + 1 + 16 * 130);
    }
    // The controller pointers above are gone by now, so the creating reference is the last one.
    for (IComponent* component : made)
        EXPECT_EQ(component->release(), 0u);
}

// The order of calls Ardour makes, with the references it holds; every reference comes back.
TEST_F(ModuleTest, HostLifecycleGivesBackEveryReference)
{
    // Both stand on the stack and count references, so the test can see what the plug-in still
    // holds at the end.
    HostApplication host;
    ComponentHandler handler;
    IComponent* component = create<IComponent>(IComponent::iid);
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->initialize(&host), kResultOk);

    IEditController* controller = nullptr;
    // Component, controller and processor are one object with one count: creation gives 1, this
    // query 2 and the processor query further down 3.
    ASSERT_EQ(component->queryInterface(IEditController::iid, reinterpret_cast<void**>(&controller)), kResultOk);
    EXPECT_EQ(controller->initialize(&host), kResultOk); // the same object, initialised again
    EXPECT_EQ(controller->setComponentHandler(&handler), kResultOk);
    EXPECT_EQ(handler.references, 1u);

    IAudioProcessor* processor = nullptr;
    ASSERT_EQ(component->queryInterface(IAudioProcessor::iid, reinterpret_cast<void**>(&processor)), kResultOk);

    struct Bus {
        MediaType type;
        BusDirection dir;
        int32 channels;
        std::string name;
    };
    // The channels are two for stereo audio and the sixteen MIDI channels for events.
    const Bus buses[] = {{kAudio, kInput, 2, "Input"},
                         {kAudio, kOutput, 2, "Output"},
                         {kEvent, kInput, 16, "MIDI Input"},
                         {kEvent, kOutput, 16, "MIDI Output"}};
    for (const Bus& bus : buses) {
        ASSERT_EQ(component->getBusCount(bus.type, bus.dir), 1);
        BusInfo info;
        ASSERT_EQ(component->getBusInfo(bus.type, bus.dir, 0, info), kResultOk);
        EXPECT_EQ(info.channelCount, bus.channels);
        EXPECT_EQ(utf8(info.name), bus.name);
        EXPECT_EQ(info.busType, kMain);
        EXPECT_EQ(component->activateBus(bus.type, bus.dir, 0, true), kResultOk);
        // Each kind and direction has one bus, so index 1 must be refused.
        EXPECT_NE(component->getBusInfo(bus.type, bus.dir, 1, info), kResultOk);
    }
    TUID controllerClass;
    // Refusing a separate controller class tells the host to ask the component itself for
    // IEditController, as was done above.
    EXPECT_NE(component->getControllerClassId(controllerClass), kResultOk);
    EXPECT_EQ(processor->canProcessSampleSize(kSample32), kResultTrue);

    SpeakerArrangement stereo = SpeakerArr::kStereo;
    SpeakerArrangement mono = SpeakerArr::kMono;
    EXPECT_EQ(processor->setBusArrangements(&stereo, 1, &stereo, 1), kResultTrue);
    // Only the stereo pair was accepted just before; a refusal has to be kResultFalse, which a
    // host reads as an answer and not as a broken call.
    EXPECT_EQ(processor->setBusArrangements(&mono, 1, &mono, 1), kResultFalse);

    ProcessSetup setup{kRealtime, kSample32, 512, 48000.0};
    // VST3 wants the setup while the component is inactive, then setActive and then setProcessing.
    // Stopping goes the other way round.
    EXPECT_EQ(processor->setupProcessing(setup), kResultOk);
    EXPECT_EQ(component->setActive(true), kResultOk);
    EXPECT_EQ(processor->setProcessing(true), kResultOk);

    Block block(256);
    // The note starts at sample 3 and ends at sample 9, which leaves room for a controller change
    // between them.
    block.inputEvents.events = {noteOn(3, 0, 40, 0.5f), noteOff(9, 0, 40, 0.0f)};
    ParamID controller7 = 0;
    {
        FUnknownPtr<IMidiMapping> mapping(component); // as Ardour asks, a reference per query
        ASSERT_TRUE(mapping);
        // Asks which parameter stands for controller 7 on bus 0, channel 0. VST3 delivers MIDI
        // controllers as parameter changes, so the host needs this id to send one.
        ASSERT_EQ(mapping->getMidiControllerAssignment(0, 0, 7, controller7), kResultOk);
    }
    block.changes.add(controller7, 5, 1.0);
    ASSERT_EQ(processor->process(block.data), kResultOk);
    // Notes and the controller reach the plug-in in separate lists and must come out merged by
    // sample: 3, 5, 9. Velocity 0.5 times 127 is 63.5, rounded to 64, and the controller's 1.0
    // becomes 127.
    EXPECT_EQ(describe(outputMidi(block.outputEvents)),
              describe({{3, 0x90, 40, 64}, {5, 0xB0, 7, 127}, {9, 0x80, 40, 0}}));

    EXPECT_EQ(processor->setProcessing(false), kResultOk);
    EXPECT_EQ(component->setActive(false), kResultOk);
    // Three references were held, so two remain, the controller's and the component's.
    EXPECT_EQ(processor->release(), 2u);
    // A null handler makes the plug-in let go of the old one, which must happen before the handler
    // leaves scope.
    EXPECT_EQ(controller->setComponentHandler(nullptr), kResultOk);
    EXPECT_EQ(handler.references, 0u);
    EXPECT_EQ(controller->terminate(), kResultOk);
    EXPECT_EQ(controller->release(), 1u);
    EXPECT_EQ(component->terminate(), kResultOk); // terminated again as component
    EXPECT_EQ(component->release(), 0u);
    // The host was given to initialize twice, so zero also shows that the second call did not
    // leave an extra reference behind.
    EXPECT_EQ(host.references, 0u);
}

// Ardour's scanner stops processing that never started and releases the processor last.
TEST_F(ModuleTest, ScannerCallOrder)
{
    HostApplication host;
    IComponent* component = create<IComponent>(IComponent::iid);
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->initialize(&host), kResultOk);
    IAudioProcessor* processor = nullptr;
    ASSERT_EQ(component->queryInterface(IAudioProcessor::iid, reinterpret_cast<void**>(&processor)), kResultOk);
    EXPECT_EQ(processor->canProcessSampleSize(kSample32), kResultTrue);
    // Neither setupProcessing nor setActive(true) came before, yet stopping must still answer
    // kResultOk, and so must the deactivation after it.
    EXPECT_EQ(processor->setProcessing(false), kResultOk);
    EXPECT_EQ(component->setActive(false), kResultOk);
    EXPECT_EQ(component->terminate(), kResultOk);
    // The component pointer goes first, but the processor's reference keeps the shared object
    // alive until the last line.
    EXPECT_EQ(component->release(), 1u);
    EXPECT_EQ(processor->release(), 0u);
}

// In REAPER the idle timer on the context's run loop binds REAPER's functions and reads the track, until
// terminate unregisters it; outside REAPER the same timer asks REAPER for nothing.
TEST_F(ModuleTest, TheIdleTimerReadsTheTrackInReaperOnlyAndStopsAtTerminate)
{
    for (const std::u16string name : {u"REAPER", u"Clatterpine Test Host"}) {
        const bool inReaper = name == u"REAPER";
        FakeReaper reaper;
        // One item with one note, so a single reading of the track makes exactly one
        // MIDI_CountEvts and one MIDI_GetNote call.
        reaper.items = {midiItem(0.0, 2.0, {{60, 0.0, 1.0}})};
        TestRunLoop loop;
        FakeReaperHost host(reaper, name);
        host.runLoop = &loop;
        IComponent* component = create<IComponent>(IComponent::iid);
        ASSERT_NE(component, nullptr);
        EXPECT_EQ(component->initialize(static_cast<IHostApplication*>(&host)), kResultOk);
        ASSERT_EQ(loop.timers.size(), 1u);
        EXPECT_EQ(loop.timers[0].milliseconds, 20u);
        // The first tick is enough to bind REAPER's functions and read the track. Under the other
        // name it must not even ask for REAPER's interface.
        loop.tick();
        EXPECT_EQ(host.reaperQueries, inReaper ? 1 : 0);
        EXPECT_EQ(reaper.calls("MIDI_CountEvts"), inReaper ? 1 : 0);
        EXPECT_EQ(reaper.calls("MIDI_GetNote"), inReaper ? 1 : 0);

        EXPECT_EQ(component->terminate(), kResultOk);
        EXPECT_TRUE(loop.timers.empty());
        EXPECT_EQ(loop.references, 0u);
        // Clears the counts of the first tick, so the zero below speaks only of what happens after
        // terminate.
        reaper.forgetCalls();
        loop.tick();
        EXPECT_EQ(reaper.calls("GetProjectStateChangeCount"), 0);
        EXPECT_EQ(component->release(), 0u);
        // Checked after the component is gone and not after terminate, because in REAPER the
        // plug-in keeps the REAPER interface, and with it a reference to this host, until it is
        // destroyed.
        EXPECT_EQ(host.references, 0u);
    }
}

// A host may give its run loop to the factory rather than with each instance.
TEST_F(ModuleTest, TheFactorysHostContextGivesTheRunLoopWhenInitializeGivesNone)
{
    IPluginFactory3* factory3 = nullptr;
    // The query adds a second reference to the factory, given back at the end of the test so that
    // TearDown finds one.
    ASSERT_EQ(factory->queryInterface(IPluginFactory3::iid, reinterpret_cast<void**>(&factory3)), kResultOk);
    TestRunLoop loop;
    // The run loop itself serves as the context here, and the factory holds one reference to it.
    EXPECT_EQ(factory3->setHostContext(&loop), kResultOk);
    EXPECT_EQ(loop.references, 1u);

    HostApplication host;
    IComponent* component = create<IComponent>(IComponent::iid);
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->initialize(&host), kResultOk);
    // This host offers no run loop, so the timer can only have come from the factory's context.
    EXPECT_EQ(loop.timers.size(), 1u);
    EXPECT_EQ(component->terminate(), kResultOk);
    EXPECT_TRUE(loop.timers.empty());
    EXPECT_EQ(component->release(), 0u);

    // The factory lives on until TearDown while the loop ends with this test, so the context must
    // be cleared here or the factory would keep a pointer to a destroyed object.
    EXPECT_EQ(factory3->setHostContext(nullptr), kResultOk);
    EXPECT_EQ(loop.references, 0u);
    EXPECT_EQ(factory3->release(), 1u);
}

} // namespace
