/*
 * Queries a host object for its run loop and hands the caller the reference queryInterface added,
 * without adding another.
 */
#include "platform/iplug/HostRunLoop.h"

using namespace Steinberg;

namespace iplug {

IPtr<Linux::IRunLoop> runLoopOf(FUnknown* hostObject)
{
    void* found = nullptr;
    if (!hostObject || hostObject->queryInterface(Linux::IRunLoop::iid, &found) != kResultOk || !found)
        return nullptr;
    return owned(static_cast<Linux::IRunLoop*>(found));
}

} // namespace iplug
