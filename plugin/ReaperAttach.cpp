/*
 * Asks the host context for REAPER's own interface and binds the function table through it; a
 * context without that interface ends the attempt early.
 */
#include "plugin/ReaperAttach.h"

#include "platform/reaper/ReaperHostApplication.h"

#include "pluginterfaces/base/smartpointer.h"

using Steinberg::IPtr;

namespace {

// The context's REAPER interface with a reference of its own, or null.
IPtr<IReaperHostApplication> reaperInterfaceOf(Steinberg::FUnknown* context)
{
    void* found = nullptr;
    if (context->queryInterface(IReaperHostApplication::iid, &found) != Steinberg::kResultOk || !found)
        return nullptr;
    // queryInterface has already added the reference, so it is adopted here without adding
    // another.
    return Steinberg::owned(static_cast<IReaperHostApplication*>(found));
}

} // namespace

bool attachReaperVst3(Steinberg::FUnknown* context, cpn::ReaperApi& api)
{
    if (!context)
        return false;
    const IPtr<IReaperHostApplication> reaper = reaperInterfaceOf(context);
    if (!reaper)
        return false;
    const auto get = [reaper](const char* name) { return reaper->getReaperApi(name); };
    // Each lambda holds its own reference; the copy of this one in the table keeps the interface
    // alive after the return.
    const auto parent = [reaper](int kind) { return reaper->getReaperParent(static_cast<Steinberg::uint32>(kind)); };
    return cpn::bindReaperApi(get, parent, api);
}

bool attachReaperClap(const clap_host*, cpn::ReaperApi&)
{
    return false;
}
