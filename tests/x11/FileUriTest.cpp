/*
 * Checks the file address made from a path, byte by byte and under two locales.
 */
#include "platform/x11/FileUri.h"

#include <gtest/gtest.h>

#include <clocale>

namespace cpn::x11 {
namespace {

TEST(FileUri, PercentEncodesEverythingButUnreservedCharactersAndSlashes)
{
    // Bytes are encoded one at a time, so the two UTF-8 bytes of é give %C3%A9. A percent sign
    // becomes %25, or decoding would take it for the start of a code. A path without a leading
    // slash, the empty one included, gives an empty address.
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

// Hosts set the user's locale, where a Latin-1 one takes bytes such as 0xC3 for letters.
TEST(FileUri, EncodesTheSameUnderALatin1Locale)
{
    ASSERT_NE(nullptr, std::setlocale(LC_CTYPE, "de_DE.ISO-8859-1")) << "Debian: locales-all";
    const std::string uri = fileUriOf("/a/Caf\xC3\xA9.mid");
    // The locale holds for the whole process, so it is set back before the check and later tests
    // don't inherit it.
    std::setlocale(LC_CTYPE, "C");
    EXPECT_EQ("file:///a/Caf%C3%A9.mid", uri);
}

} // namespace
} // namespace cpn::x11
