/*
 * Turns the success flag and output parameter of readProjectText into one optional, where nullopt
 * means the text was refused.
 */
#pragma once

#include "model/ProjectTextReader.h"

#include <optional>
#include <string_view>

namespace cpn::testing_support {

inline std::optional<Project> readText(std::string_view text)
{
    Project project;
    if (!readProjectText(text, project))
        return std::nullopt;
    return project;
}

} // namespace cpn::testing_support
