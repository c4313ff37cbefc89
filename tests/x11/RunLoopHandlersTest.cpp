#include "platform/x11/RunLoopHandlers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace cpn::x11 {
namespace {

using namespace Steinberg;

// A host's run loop as far as registration goes; the test fires handlers itself.
class TestRunLoop final : public Linux::IRunLoop {
public:
    // The answer to both kinds of registration. With anything but kResultOk nothing is recorded,
    // as with a host that refuses; it must be set before a wrapper is constructed.
    tresult result = kResultOk;
    std::vector<std::pair<Linux::IEventHandler*, int>> handlers;
    std::vector<std::pair<Linux::ITimerHandler*, Linux::TimerInterval>> timers;
    // Counts calls for handlers and timers together, including those that find nothing to remove.
    int unregisterCalls = 0;

    tresult PLUGIN_API registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
    {
        if (result == kResultOk)
            handlers.emplace_back(handler, fd);
        return result;
    }
    tresult PLUGIN_API unregisterEventHandler(Linux::IEventHandler* handler) override
    {
        ++unregisterCalls;
        // erase_if returns how many entries it removed, so an unknown handler gives 0 and with it
        // kInvalidArgument.
        return std::erase_if(handlers, [&](const auto& h) { return h.first == handler; }) ? kResultOk : kInvalidArgument;
    }
    tresult PLUGIN_API registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval ms) override
    {
        if (result == kResultOk)
            timers.emplace_back(handler, ms);
        return result;
    }
    tresult PLUGIN_API unregisterTimer(Linux::ITimerHandler* handler) override
    {
        ++unregisterCalls;
        return std::erase_if(timers, [&](const auto& t) { return t.first == handler; }) ? kResultOk : kInvalidArgument;
    }
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    // The loop lives on the test's stack, so the count is fixed and release never deletes it.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
};

TEST(RunLoopHandlers, AreRegisteredWhileTheyLiveAndCallTheirFunctions)
{
    TestRunLoop loop;
    int reads = 0;
    int ticks = 0;
    {
        // 17 is just a number to hand through; nothing here opens or reads a descriptor.
        RunLoopEventHandler handler(loop, 17, [&] { ++reads; });
        RunLoopTimer timer(loop, 33, [&] { ++ticks; });
        EXPECT_TRUE(handler.registered());
        EXPECT_TRUE(timer.registered());
        ASSERT_EQ(1u, loop.handlers.size());
        ASSERT_EQ(1u, loop.timers.size());
        EXPECT_EQ(17, loop.handlers[0].second);
        EXPECT_EQ(33u, loop.timers[0].second);

        // Called through the recorded interface pointers, the way a host would. One call and two
        // calls give different counts, so mixed-up functions would show.
        loop.handlers[0].first->onFDIsSet(17);
        loop.timers[0].first->onTimer();
        loop.timers[0].first->onTimer();
        EXPECT_EQ(1, reads);
        EXPECT_EQ(2, ticks);
    }
    // The inner scope has ended, and the destructors must have taken both entries out. A host
    // would otherwise keep calling deleted objects.
    EXPECT_TRUE(loop.handlers.empty());
    EXPECT_TRUE(loop.timers.empty());
}

TEST(RunLoopHandlers, UnregisterNothingTheHostRefused)
{
    TestRunLoop loop;
    loop.result = kResultFalse;
    {
        RunLoopEventHandler handler(loop, 17, [] {});
        RunLoopTimer timer(loop, 33, [] {});
        EXPECT_FALSE(handler.registered());
        EXPECT_FALSE(timer.registered());
    }
    // Both wrappers are gone by now. Having been refused, neither may ask the host to remove a
    // registration it never had.
    EXPECT_EQ(0, loop.unregisterCalls);
}

TEST(RunLoopHandlers, AnswerQueriesForTheirOwnInterfaces)
{
    TestRunLoop loop;
    RunLoopEventHandler handler(loop, 3, [] {});
    RunLoopTimer timer(loop, 30, [] {});
    void* object = nullptr;
    EXPECT_EQ(kResultOk, handler.queryInterface(Linux::IEventHandler::iid, &object));
    // The cast matters: the pointer handed out has to be the one for that interface, which need
    // not equal the object's own address.
    EXPECT_EQ(static_cast<Linux::IEventHandler*>(&handler), object);
    EXPECT_EQ(kResultOk, timer.queryInterface(FUnknown::iid, &object));
    // The object still holds the pointer from the query before, so finding nullptr afterwards
    // shows that a failed query clears it.
    EXPECT_EQ(kNoInterface, handler.queryInterface(Linux::ITimerHandler::iid, &object));
    EXPECT_EQ(nullptr, object);
    EXPECT_EQ(kResultOk, timer.queryInterface(Linux::ITimerHandler::iid, &object));
    EXPECT_EQ(static_cast<Linux::ITimerHandler*>(&timer), object);
    // Without a place for the result the query must report an error and not write through the null
    // pointer.
    EXPECT_EQ(kInvalidArgument, handler.queryInterface(Linux::IEventHandler::iid, nullptr));
    EXPECT_EQ(kInvalidArgument, timer.queryInterface(Linux::ITimerHandler::iid, nullptr));
}

} // namespace
} // namespace cpn::x11
