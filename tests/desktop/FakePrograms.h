#pragma once

#include "tests/model/ScratchFolder.h"

#include <string>

namespace cpn::testing_support {

// A folder of the test's own scripts standing in for the desktop's programs, made the whole of PATH
// while the object lives. Each script writes its arguments, one a line, to <name>.args beside it.
class FakePrograms {
public:
    FakePrograms();
    ~FakePrograms();

    // A script named `name` that records its arguments and then runs `body` (shell commands).
    void add(const std::string& name, const std::string& body);
    std::string argumentsOf(const std::string& name) const;
    std::string file(const std::string& name) const { return folder.file(name); }

    // Waits up to five seconds for a file to appear, for programs nobody waits for.
    bool awaitFile(const std::string& name) const;

private:
    ScratchFolder folder;
    std::string savedPath;
};

} // namespace cpn::testing_support
