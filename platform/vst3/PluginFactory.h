#pragma once

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/base/smartpointer.h"

#include <atomic>
#include <vector>

namespace Steinberg {

// The module's class factory. It keeps one record per class and answers the ASCII, the second and
// the Unicode class queries from that same record, since hosts differ in which one they read.
class CPluginFactory final : public IPluginFactory3 {
public:
    using CreateFunction = FUnknown* (*)(void* context);

    explicit CPluginFactory(const PFactoryInfo& info);
    ~CPluginFactory();
    CPluginFactory(const CPluginFactory&) = delete;
    CPluginFactory& operator=(const CPluginFactory&) = delete;

    void registerClass(const PClassInfo2& info, CreateFunction create, void* context = nullptr);

    // The module's one factory, with a reference for the caller: made by `make` on the first call,
    // and again after the host released the last reference; otherwise the same one again.
    static IPluginFactory* shared(CPluginFactory* (*make)());
    // The host context given to the shared factory, with a reference for the caller, or null.
    static IPtr<FUnknown> sharedHostContext();

    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
    uint32 PLUGIN_API addRef() override;
    uint32 PLUGIN_API release() override;

    tresult PLUGIN_API getFactoryInfo(PFactoryInfo* info) override;
    int32 PLUGIN_API countClasses() override;
    tresult PLUGIN_API getClassInfo(int32 index, PClassInfo* info) override;
    tresult PLUGIN_API createInstance(FIDString cid, FIDString iid, void** obj) override;
    tresult PLUGIN_API getClassInfo2(int32 index, PClassInfo2* info) override;
    tresult PLUGIN_API getClassInfoUnicode(int32 index, PClassInfoW* info) override;
    // Held until another context (or null) replaces it, or the factory goes.
    tresult PLUGIN_API setHostContext(FUnknown* context) override;

private:
    struct ClassEntry {
        PClassInfo2 info;
        CreateFunction create = nullptr;
        void* context = nullptr;
    };

    const ClassEntry* entry(int32 index) const;

    PFactoryInfo factoryInfo;
    std::vector<ClassEntry> classes;
    IPtr<FUnknown> hostContext;
    std::atomic<uint32> refCount{1};
};

} // namespace Steinberg
