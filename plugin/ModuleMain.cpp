/*
 * Exports the VST3 entry points of the module and builds its plug-in instances. The host fetches
 * the factory through GetPluginFactory, the factory calls createInstance for its one registered
 * class, and that goes through MakePlug, where a mutex lets one construction run at a time.
 */
#include "plugin/Clatterpine.h"
#include "plugin/ClatterpineConfig.h"

#include "platform/iplug/MakePlug.h"
#include "platform/vst3/ModuleEntry.h"
#include "platform/vst3/PluginFactory.h"
#include "platform/wdl/wdlmutex.h"

namespace {

// Serialises the creation of instances; made on first use, destroyed when the module unloads.
WDL_Mutex& creationMutex()
{
    static WDL_Mutex mutex;
    return mutex;
}

Steinberg::FUnknown* createInstance(void*)
{
    // Going by way of IAudioProcessor settles which FUnknown base the factory receives.
    Steinberg::Vst::IAudioProcessor* processor = iplug::MakePlug(iplug::InstanceInfo());
    return processor;
}

Steinberg::CPluginFactory* makeFactory()
{
    auto* factory = new Steinberg::CPluginFactory(cpn::factoryRecord());
    factory->registerClass(cpn::classRecord(), &createInstance);
    return factory;
}

} // namespace

namespace iplug {

IPlugVST3* MakePlug(const InstanceInfo& info)
{
    // Held until the constructor has returned.
    WDL_MutexLock lock(&creationMutex());
    return new Clatterpine(info);
}

} // namespace iplug

bool InitModule()
{
    return true;
}

bool DeinitModule()
{
    return true;
}

extern "C" SMTG_EXPORT_SYMBOL Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory()
{
    return Steinberg::CPluginFactory::shared(&makeFactory);
}
