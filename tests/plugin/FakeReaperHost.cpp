/*
 * Plays the host's side towards a plug-in, with one object answering for the interfaces it offers.
 * What a query yields depends on offersReaper and runLoop at that moment, and lookups of functions
 * and parents go straight to the fake REAPER.
 */
#include "tests/plugin/FakeReaperHost.h"

#include <algorithm>

using namespace Steinberg;

namespace cpn::test {

tresult PLUGIN_API FakeReaperHost::queryInterface(const TUID iid, void** obj)
{
    *obj = nullptr;
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, Vst::IHostApplication::iid))
        *obj = static_cast<Vst::IHostApplication*>(this);
    else if (FUnknownPrivate::iidEqual(iid, IReaperHostApplication::iid)) {
        ++reaperQueries;
        if (offersReaper)
            *obj = static_cast<IReaperHostApplication*>(this);
    } else if (FUnknownPrivate::iidEqual(iid, Linux::IRunLoop::iid) && runLoop) {
        // The run loop answers for itself and counts the reference, so this host's own count stays
        // as it was.
        return runLoop->queryInterface(iid, obj);
    }
    if (!*obj)
        return kNoInterface;
    addRef();
    return kResultOk;
}

tresult PLUGIN_API FakeReaperHost::getName(Vst::String128 text)
{
    // String128 holds 128 units, so 127 leaves room for the closing zero.
    const size_t length = std::min<size_t>(name.size(), 127);
    std::copy_n(name.begin(), length, text);
    text[length] = 0;
    return kResultOk;
}

tresult PLUGIN_API FakeReaperHost::createInstance(TUID, TUID, void** obj)
{
    *obj = nullptr;
    return kResultFalse;
}

void* PLUGIN_API FakeReaperHost::getReaperApi(const char* function)
{
    return reaper.function(function);
}

void* PLUGIN_API FakeReaperHost::getReaperParent(uint32 kind)
{
    return reaper.parent(int(kind));
}

} // namespace cpn::test
