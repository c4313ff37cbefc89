#pragma once

#include <cstdint>

namespace cpn {

// A lane sounds unless it is muted, or some visible lane is soloed and it is not.
inline bool laneAudible(int lane, int visibleLanes, uint32_t muted, uint32_t soloed)
{
    const uint32_t bit = 1u << lane;
    const uint32_t visibleSolo = soloed & ((1u << visibleLanes) - 1u);
    return (muted & bit) == 0 && (visibleSolo == 0 || (soloed & bit) != 0);
}

} // namespace cpn
