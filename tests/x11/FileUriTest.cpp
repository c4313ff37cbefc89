#include "platform/x11/FileUri.h"

#include <gtest/gtest.h>

namespace cpn::x11 {
namespace {

TEST(FileUri, PercentEncodesEverythingButUnreservedCharactersAndSlashes)
{
    const struct {
        const char* path;
        const char* uri;
    } cases[] = {
        {"/tmp/Clatterpine/drag/Clatterpine Intro 42.mid", "file:///tmp/Clatterpine/drag/Clatterpine%20Intro%2042.mid"},
        {"/a/Caf\xC3\xA9 #1%.mid", "file:///a/Caf%C3%A9%20%231%25.mid"},
        {"/x/a-b_c.d~e", "file:///x/a-b_c.d~e"},
        {"/q?&=+;:@,\\", "file:///q%3F%26%3D%2B%3B%3A%40%2C%5C"},
        {"/line\nfeed\r", "file:///line%0Afeed%0D"},
        {"relative/path.mid", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.uri, fileUriOf(c.path)) << c.path;
}

} // namespace
} // namespace cpn::x11
