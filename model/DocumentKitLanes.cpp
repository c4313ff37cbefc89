/*
 * Edits the kit lanes, which the project holds once for all its patterns. The index is checked
 * before it is used, and storeChanged comes last, so a refused value leaves the project as it was.
 */
#include "model/Document.h"

#include "base/Utf8Cut.h"
#include "model/EditIndices.h"
#include "model/StoreChanged.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace cpn {

namespace {

bool storeBit(uint32_t& mask, int bit, bool set)
{
    // Lane 3 has the flag 8: setting it turns a mask of 5 into 13, clearing it turns 13 back into
    // 5.
    const uint32_t flag = 1u << bit;
    return storeChanged(mask, set ? mask | flag : mask & ~flag);
}

} // namespace

bool Document::setLaneNote(int lane, int note)
{
    return isLaneIndex(lane) && note >= 0 && note <= 127 && storeChanged(project.lanes[size_t(lane)].note, note);
}

bool Document::setLaneName(int lane, std::string_view name)
{
    return isLaneIndex(lane)
        && storeChanged(project.lanes[size_t(lane)].name, std::string(cutUtf8(name, kMaxLaneNameBytes)));
}

bool Document::setLaneShift(int lane, double milliseconds)
{
    // NaN is refused first because clamp would let it through.
    return isLaneIndex(lane) && !std::isnan(milliseconds)
        && storeChanged(project.lanes[size_t(lane)].shiftMs, std::clamp(milliseconds, -kMaxShiftMs, kMaxShiftMs));
}

bool Document::setLaneMuted(int lane, bool muted)
{
    return isLaneIndex(lane) && storeBit(project.muted, lane, muted);
}

bool Document::setLaneSoloed(int lane, bool soloed)
{
    return isLaneIndex(lane) && storeBit(project.soloed, lane, soloed);
}

} // namespace cpn
