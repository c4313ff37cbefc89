/*
 * Launches xdg-open for an address or appends it to a log file; openUrl never looks at the log
 * setting, so a caller has to try logManualAddress first.
 */
#include "platform/desktop/OpenUrl.h"

#include "base/Environment.h"
#include "base/FileText.h"
#include "platform/desktop/FindProgram.h"
#include "platform/desktop/SpawnProgram.h"

namespace cpn::desktop {

bool openUrl(const std::string& address)
{
    if (address.empty() || address.front() == '-')
        return false;
    const std::string program = findProgram("xdg-open");
    // One argument without a shell, so spaces, & or ? in the address stay literal.
    return !program.empty() && launchDetached(program, {address});
}

std::string openUrlLogFile()
{
    return environment("CPN_OPEN_URL_FILE");
}

bool logManualAddress(const std::string& address)
{
    const std::string log = openUrlLogFile();
    if (log.empty())
        return false;
    appendFileText(log, address + '\n');
    return true;
}

} // namespace cpn::desktop
