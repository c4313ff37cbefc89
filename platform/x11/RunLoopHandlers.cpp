/*
 * Adapts the host's run loop to plain callbacks, one class for a readable descriptor and one for a
 * timer. Each registers itself in its constructor and unregisters in its destructor, so the run
 * loop must outlive both.
 */
#include "platform/x11/RunLoopHandlers.h"

namespace cpn::x11 {

namespace {

// Answers for the handler's own interface and FUnknown alone. Taking self as Interface* matters: a
// void pointer keeps no type, so it must already point at that base.
template <typename Interface>
Steinberg::tresult answerQuery(Interface* self, const Steinberg::TUID iid, void** obj)
{
    if (!obj)
        return Steinberg::kInvalidArgument;
    if (Steinberg::FUnknownPrivate::iidEqual(iid, Interface::iid)
        || Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::FUnknown::iid)) {
        *obj = self;
        return Steinberg::kResultOk;
    }
    *obj = nullptr;
    return Steinberg::kNoInterface;
}

} // namespace

RunLoopEventHandler::RunLoopEventHandler(Steinberg::Linux::IRunLoop& loop, int fd, std::function<void()> onReadable)
    : loop(loop), onReadable(std::move(onReadable)),
      isRegistered(loop.registerEventHandler(this, fd) == Steinberg::kResultOk)
{
}

RunLoopEventHandler::~RunLoopEventHandler()
{
    if (isRegistered)
        loop.unregisterEventHandler(this);
}

// The descriptor is ignored because each handler is registered for just one.
void PLUGIN_API RunLoopEventHandler::onFDIsSet(Steinberg::Linux::FileDescriptor)
{
    onReadable();
}

Steinberg::tresult PLUGIN_API RunLoopEventHandler::queryInterface(const Steinberg::TUID iid, void** obj)
{
    return answerQuery<Steinberg::Linux::IEventHandler>(this, iid, obj);
}

RunLoopTimer::RunLoopTimer(Steinberg::Linux::IRunLoop& loop, unsigned milliseconds, std::function<void()> onTimer)
    : loop(loop), tick(std::move(onTimer)), isRegistered(loop.registerTimer(this, milliseconds) == Steinberg::kResultOk)
{
}

RunLoopTimer::~RunLoopTimer()
{
    if (isRegistered)
        loop.unregisterTimer(this);
}

void PLUGIN_API RunLoopTimer::onTimer()
{
    tick();
}

Steinberg::tresult PLUGIN_API RunLoopTimer::queryInterface(const Steinberg::TUID iid, void** obj)
{
    return answerQuery<Steinberg::Linux::ITimerHandler>(this, iid, obj);
}

} // namespace cpn::x11
