#pragma once

#include "model/Document.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace cpn::testing_support {

// One row of an edit table: the project before, the edit, its result and what it must have done.
struct EditCase {
    std::string name;
    std::function<void(Project&)> arrange;
    std::function<bool(Document&)> edit;
    bool changed;
    // Applied to a copy of the arranged project, it gives the project expected after the edit.
    std::function<void(Project&)> expect = [](Project&) {};
};

inline void runEditCase(const EditCase& c)
{
    SCOPED_TRACE(c.name);
    Document document;
    if (c.arrange)
        c.arrange(document.project);
    Project expected = document.project;
    c.expect(expected);
    EXPECT_EQ(c.changed, c.edit(document));
    EXPECT_TRUE(document.project == expected);
}

inline PatternLane& shownLane(Project& project, int lane)
{
    return project.patterns[size_t(project.shownPattern)].lanes[size_t(lane)];
}

inline Step& shownStep(Project& project, int lane, int step)
{
    return shownLane(project, lane).steps[size_t(step)];
}

inline Step onStep(uint8_t velocity, uint8_t stretch = 1)
{
    Step step;
    step.on = 1;
    step.velocity = velocity;
    step.stretch = stretch;
    return step;
}

} // namespace cpn::testing_support
