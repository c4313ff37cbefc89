#pragma once

#include "plugin/ReaperApi.h"

#include "pluginterfaces/base/funknown.h"

struct clap_host;

// Binds the table through the host context that REAPER gives to initialize; false, leaving the table
// untouched, when the context is null or is not REAPER's.
bool attachReaperVst3(Steinberg::FUnknown* context, cpn::ReaperApi& api);

// The plug-in has no CLAP entry point, so there is never a CLAP host to bind through.
bool attachReaperClap(const clap_host* host, cpn::ReaperApi& api);
