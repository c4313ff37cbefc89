#include "platform/vst3/ModuleEntry.h"

#include "pluginterfaces/base/fplatform.h"

#include <mutex>

namespace {

// Hosts may enter the module more than once; only the first entry and the last exit count.
std::mutex gEntryMutex;
int gEntries = 0;

} // namespace

extern "C" {

SMTG_EXPORT_SYMBOL bool ModuleEntry(void*)
{
    std::lock_guard lock(gEntryMutex);
    if (gEntries == 0 && !InitModule())
        return false;
    ++gEntries;
    return true;
}

SMTG_EXPORT_SYMBOL bool ModuleExit()
{
    std::lock_guard lock(gEntryMutex);
    if (gEntries == 0)
        return false;
    if (--gEntries == 0)
        return DeinitModule();
    return true;
}

} // extern "C"
