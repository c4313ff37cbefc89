#pragma once

#include "pluginterfaces/base/funknown.h"

// REAPER's extension of the host context it gives to a VST3 plug-in's initialize. Only its first two
// methods are called here, so only they are declared, in their places after FUnknown's three.
class IReaperHostApplication : public Steinberg::FUnknown {
public:
    // An extension API function by its name, or null.
    virtual void* PLUGIN_API getReaperApi(const char* name) = 0;
    // An object the plug-in belongs to: kind 1 its track, kind 3 its project.
    virtual void* PLUGIN_API getReaperParent(Steinberg::uint32 kind) = 0;

    static const Steinberg::FUID iid;
};

DECLARE_CLASS_IID(IReaperHostApplication, 0x79655E36, 0x77EE4267, 0xA573FEF7, 0x4912C27C)
