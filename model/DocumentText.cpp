/*
 * Turns the project into text and back; only a successful load restarts the history.
 */
#include "model/Document.h"

#include "model/ProjectTextReader.h"
#include "model/ProjectTextWriter.h"

namespace cpn {

std::string Document::save() const
{
    return saveProjectText(project);
}

bool Document::load(std::string_view text)
{
    if (!readProjectText(text, project))
        return false;
    restartHistory(0);
    return true;
}

} // namespace cpn
