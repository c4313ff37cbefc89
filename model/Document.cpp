#include "model/Document.h"

#include "model/EditIndices.h"

#include <utility>

namespace cpn {

Document::Document()
{
    record(0);
}

const Pattern* Document::shown() const
{
    return isPatternIndex(project, project.shownPattern) ? &project.patterns[size_t(project.shownPattern)] : nullptr;
}

Pattern* Document::shown()
{
    return const_cast<Pattern*>(std::as_const(*this).shown());
}

PatternLane* Document::shownLane(int lane)
{
    Pattern* pattern = shown();
    return pattern && isLaneIndex(lane) ? &pattern->lanes[size_t(lane)] : nullptr;
}

} // namespace cpn
