/*
 * Asks the host's context for its application interface and turns the name it gives into
 * lower-case UTF-8.
 */
#include "platform/iplug/HostName.h"

#include "platform/vst3/Utf16.h"

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/vst/ivsthostapplication.h"

#include <algorithm>

using namespace Steinberg;

namespace iplug {

std::string hostNameOf(FUnknown* context)
{
    void* found = nullptr;
    if (!context || context->queryInterface(Vst::IHostApplication::iid, &found) != kResultOk || !found)
        return {};
    // Takes over the reference that queryInterface added, so every return below releases it.
    const IPtr<Vst::IHostApplication> host = owned(static_cast<Vst::IHostApplication*>(found));
    Vst::String128 name = {};
    if (host->getName(name) != kResultOk)
        return {};
    std::string text = cpn::vst3::toUtf8(name, 128);
    // Only ASCII letters change; the bytes of multi-byte UTF-8 characters pass through untouched,
    // whatever the locale.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

} // namespace iplug
