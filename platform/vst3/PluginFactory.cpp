/*
 * Answers the host's class queries from the records that registerClass adds, and builds instances
 * with each record's own function. shared() makes the factory on demand and hands out counted
 * references; when release() drops the last one it clears the shared pointer, so the next request
 * makes a new factory. One mutex covers that pointer, the host context and the drop to zero. The
 * class list has no lock, so registration belongs before any query from another thread.
 */
#include "platform/vst3/PluginFactory.h"

#include <cstring>
#include <mutex>

namespace Steinberg {
namespace {

// Guards the shared factory's pointer against a release to 0 that races a new request.
std::mutex gSharedMutex;
CPluginFactory* gShared = nullptr;

} // namespace

CPluginFactory::CPluginFactory(const PFactoryInfo& info) : factoryInfo(info) {}

CPluginFactory::~CPluginFactory() = default;

void CPluginFactory::registerClass(const PClassInfo2& info, CreateFunction create, void* context)
{
    classes.push_back({info, create, context});
}

IPluginFactory* CPluginFactory::shared(CPluginFactory* (*make)())
{
    std::lock_guard lock(gSharedMutex);
    // The first caller gets the reference that refCount starts with, so only later calls add one.
    // `make` runs with the mutex held and must not call shared() itself.
    if (gShared)
        gShared->refCount.fetch_add(1);
    else
        gShared = make();
    return gShared;
}

IPtr<FUnknown> CPluginFactory::sharedHostContext()
{
    std::lock_guard lock(gSharedMutex);
    if (!gShared)
        return nullptr;
    // The returned pointer takes its reference under the lock, so setHostContext cannot drop the
    // context in between.
    return gShared->hostContext;
}

tresult PLUGIN_API CPluginFactory::queryInterface(const TUID iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, IPluginFactory::iid) ||
        FUnknownPrivate::iidEqual(iid, IPluginFactory2::iid) || FUnknownPrivate::iidEqual(iid, IPluginFactory3::iid)) {
        addRef();
        *obj = static_cast<IPluginFactory3*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API CPluginFactory::addRef()
{
    return refCount.fetch_add(1) + 1;
}

uint32 PLUGIN_API CPluginFactory::release()
{
    // The count falls under the lock that shared() takes, so a request finds either a factory
    // still counted or a null pointer, never one about to be deleted.
    std::unique_lock lock(gSharedMutex);
    const uint32 left = refCount.fetch_sub(1) - 1;
    if (left == 0) {
        if (gShared == this)
            gShared = nullptr;
        // The destructor drops the host context, whose release may run host code, so the mutex is
        // let go first.
        lock.unlock();
        delete this;
    }
    return left;
}

tresult PLUGIN_API CPluginFactory::getFactoryInfo(PFactoryInfo* info)
{
    if (!info)
        return kInvalidArgument;
    *info = factoryInfo;
    return kResultOk;
}

int32 PLUGIN_API CPluginFactory::countClasses()
{
    return static_cast<int32>(classes.size());
}

const CPluginFactory::ClassEntry* CPluginFactory::entry(int32 index) const
{
    if (index < 0 || index >= static_cast<int32>(classes.size()))
        return nullptr;
    return &classes[static_cast<size_t>(index)];
}

tresult PLUGIN_API CPluginFactory::getClassInfo(int32 index, PClassInfo* info)
{
    const ClassEntry* found = entry(index);
    if (!found || !info)
        return kInvalidArgument;
    *info = PClassInfo(found->info.cid, found->info.cardinality, found->info.category, found->info.name);
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfo2(int32 index, PClassInfo2* info)
{
    const ClassEntry* found = entry(index);
    if (!found || !info)
        return kInvalidArgument;
    *info = found->info;
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfoUnicode(int32 index, PClassInfoW* info)
{
    const ClassEntry* found = entry(index);
    if (!found || !info)
        return kInvalidArgument;
    *info = PClassInfoW();
    info->fromAscii(found->info);
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::createInstance(FIDString cid, FIDString iid, void** obj)
{
    if (!cid || !iid || !obj)
        return kInvalidArgument;
    *obj = nullptr;
    for (const ClassEntry& candidate : classes) {
        // Despite their string type, cid and iid are 16 raw bytes without a terminator, so they
        // are never compared as text.
        if (!FUnknownPrivate::iidEqual(candidate.info.cid, cid))
            continue;
        FUnknown* instance = candidate.create(candidate.context);
        if (!instance)
            return kOutOfMemory;
        // queryInterface adds the caller's reference. Releasing the one from `create` then leaves
        // the caller as sole owner, or destroys the object when it lacks the interface.
        const tresult result = instance->queryInterface(iid, obj);
        instance->release();
        return result == kResultOk ? kResultOk : kNoInterface;
    }
    return kInvalidArgument;
}

tresult PLUGIN_API CPluginFactory::setHostContext(FUnknown* context)
{
    std::lock_guard lock(gSharedMutex);
    hostContext = context;
    return kResultOk;
}

} // namespace Steinberg
