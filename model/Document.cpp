/*
 * Records the default project as entry 0 on construction, and reuses const lookups for mutable
 * access to the non-const project.
 */
#include "model/Document.h"

#include "model/ShownPattern.h"

#include <utility>

namespace cpn {

Document::Document()
{
    record(0);
}

const Pattern* Document::shown() const
{
    return shownPatternOf(project);
}

Pattern* Document::shown()
{
    return const_cast<Pattern*>(std::as_const(*this).shown());
}

PatternLane* Document::shownLane(int lane)
{
    return const_cast<PatternLane*>(cpn::shownLane(project, lane));
}

} // namespace cpn
