#pragma once

#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

namespace iplug {

// IComponent and IEditController declare getState and setState with the same signature, so one
// object that is both would answer the two with one function. Each side forwards to its own.
class ComponentStateShim : public Steinberg::Vst::IComponent {
public:
    Steinberg::tresult PLUGIN_API getState(Steinberg::IBStream* state) final { return componentGetState(state); }
    Steinberg::tresult PLUGIN_API setState(Steinberg::IBStream* state) final { return componentSetState(state); }

protected:
    virtual Steinberg::tresult componentGetState(Steinberg::IBStream* state) = 0;
    virtual Steinberg::tresult componentSetState(Steinberg::IBStream* state) = 0;
};

class ControllerStateShim : public Steinberg::Vst::IEditController {
public:
    Steinberg::tresult PLUGIN_API getState(Steinberg::IBStream* state) final { return controllerGetState(state); }
    Steinberg::tresult PLUGIN_API setState(Steinberg::IBStream* state) final { return controllerSetState(state); }

protected:
    virtual Steinberg::tresult controllerGetState(Steinberg::IBStream* state) = 0;
    virtual Steinberg::tresult controllerSetState(Steinberg::IBStream* state) = 0;
};

} // namespace iplug
