/*
 * Describes the plug-in twice from one set of constants, to the iPlug framework through
 * clatterpineConfig and to VST3 hosts through the factory and class records. Sharing them keeps
 * name, maker and ids the same on both sides. The functions only build values and can be called in
 * any order.
 */
#include "plugin/ClatterpineConfig.h"

#include "plugin/ParameterIndex.h"

#include "pluginterfaces/base/funknown.h"

namespace cpn {
namespace {

constexpr const char* kName = "Clatterpine";
constexpr const char* kMaker = "Quenmarsh";
constexpr const char* kVersionText = "2.0.9";
constexpr const char* kSdkVersionText = "VST 3.8.1";
constexpr const char* kSourceUrl = "https://quenmarsh.example/clatterpine";
constexpr const char* kEmail = "support@quenmarsh.example";
// Packs the version as major, minor and patch, 2.0.9 being 2 << 16 | 0 << 8 | 9. It must change
// together with kVersionText.
constexpr int32_t kVersion = 0x00020009;
constexpr int32_t kUniqueId = fourCharCode("CPK2");
constexpr int32_t kMakerId = fourCharCode("QNMS");
constexpr uint32_t kClassFlagSimpleMode = 2;

} // namespace

iplug::Config clatterpineConfig()
{
    iplug::Config config;
    config.nParams = kNumParams;
    config.nPresets = 0;
    // Two channels in and two out, in iPlug's notation.
    config.channelIOStr = "2-2";
    config.pluginName = kName;
    config.productName = kName;
    config.mfrName = kMaker;
    config.vendorVersion = kVersion;
    config.uniqueID = kUniqueId;
    config.mfrID = kMakerId;
    config.latency = 0;
    config.plugDoesMidiIn = true;
    config.plugDoesMidiOut = true;
    config.plugDoesMPE = false;
    config.plugDoesChunks = false;
    config.plugType = 0;
    config.plugHasUI = true;
    config.plugWidth = 985;
    config.plugHeight = 494; // six visible lanes at zoom 1
    // Width may go from 738, three quarters of 985 rounded down, to 1970, its double.
    config.plugMinWidth = 738;
    config.plugMaxWidth = 1970;
    config.plugMinHeight = 159;
    config.plugMaxHeight = 1800;
    // The host offers no resizing of its own; the plug-in changes the size itself through
    // fitWindow.
    config.plugHostResize = false;
    config.bundleID = "example.quenmarsh.vst3.Clatterpine";
    config.appGroupID = "example.quenmarsh.Clatterpine.shared";
    return config;
}

Steinberg::PFactoryInfo factoryRecord()
{
    return Steinberg::PFactoryInfo(kMaker, kSourceUrl, kEmail, Steinberg::PFactoryInfo::kUnicode);
}

Steinberg::PClassInfo2 classRecord()
{
    Steinberg::TUID cid;
    // VST3 hosts recognise the class in saved projects by this id. Its last two words are the
    // maker's and the plug-in's codes, so changing either constant makes it a different plug-in to
    // them.
    Steinberg::FUID(0xF2AEE70D, 0x00DE4F4E, uint32_t(kMakerId), uint32_t(kUniqueId)).toTUID(cid);
    return Steinberg::PClassInfo2(cid, Steinberg::PClassInfo::kManyInstances, "Audio Module Class", kName,
                                  kClassFlagSimpleMode, "Fx|Generator", "", kVersionText, kSdkVersionText);
}

} // namespace cpn
