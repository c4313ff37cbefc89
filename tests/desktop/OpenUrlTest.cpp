/*
 * Checks how the manual's web address leaves the program, either as an argument to xdg-open or as
 * a line in a log file. FakePrograms puts up an xdg-open that records its arguments, and the tests
 * read that record back. CPN_OPEN_URL_FILE names the log file; it belongs to the whole process, so
 * the tests that call setenv unset it before they end.
 */
#include "platform/desktop/OpenUrl.h"
#include "tests/desktop/FakePrograms.h"
#include "tests/model/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>

namespace cpn::desktop {
namespace {

using testing_support::FakePrograms;
using testing_support::readBytes;
using testing_support::ScratchFolder;

// A shell would end the command at the &, so an unquoted trip through one would show up as a
// shortened address.
constexpr const char* kAddress = "https://example.org/clatterpine/manual?page=1&lang=en";

TEST(OpenUrl, HandsTheAddressToXdgOpenAsOneArgument)
{
    unsetenv("CPN_OPEN_URL_FILE");
    FakePrograms programs;
    programs.add("xdg-open", "");
    EXPECT_TRUE(openUrl(kAddress));
    ASSERT_TRUE(programs.awaitFile("xdg-open.args"));
    EXPECT_EQ(std::string(kAddress) + "\n", programs.argumentsOf("xdg-open"));
}

TEST(OpenUrl, RefusesWhatCannotBeOpenedSafely)
{
    FakePrograms programs;
    EXPECT_FALSE(openUrl(kAddress)) << "no xdg-open";
    programs.add("xdg-open", "");
    EXPECT_FALSE(openUrl("--help")) << "an option, not an address";
    EXPECT_FALSE(openUrl(""));
    // An absent file cannot be awaited, so a program started by mistake gets 200 ms to leave its
    // record.
    usleep(200000);
    EXPECT_FALSE(std::filesystem::exists(programs.file("xdg-open.args")));
}

TEST(OpenUrl, TheLogFileIsTheVariablesValue)
{
    testing_support::ScopedEnvironment environment;
    environment.set("CPN_OPEN_URL_FILE", std::nullopt);
    EXPECT_EQ("", openUrlLogFile());
    environment.set("CPN_OPEN_URL_FILE", "/tmp/urls.txt");
    EXPECT_EQ("/tmp/urls.txt", openUrlLogFile());
}

TEST(OpenUrl, TheManualGoesToTheLogFileWhenOneIsNamed)
{
    ScratchFolder folder;
    const std::string log = folder.file("urls.txt");
    setenv("CPN_OPEN_URL_FILE", log.c_str(), 1);
    EXPECT_TRUE(logManualAddress(kAddress));
    EXPECT_TRUE(logManualAddress(kAddress));
    EXPECT_EQ(std::string(kAddress) + "\n" + kAddress + "\n", readBytes(log));

    setenv("CPN_OPEN_URL_FILE", folder.file("missing/urls.txt").c_str(), 1);
    EXPECT_TRUE(logManualAddress(kAddress)) << "no browser either when the file cannot be written";

    setenv("CPN_OPEN_URL_FILE", "", 1);
    EXPECT_FALSE(logManualAddress(kAddress));
    unsetenv("CPN_OPEN_URL_FILE");
    EXPECT_FALSE(logManualAddress(kAddress));
}

// The host's main thread asks: a FIFO, with or without a reader, is neither waited for nor written to.
TEST(OpenUrl, TheLogFileIsARegularFileOrANewOne)
{
    ScratchFolder folder;
    const std::string fifo = folder.file("urls.fifo");
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    setenv("CPN_OPEN_URL_FILE", fifo.c_str(), 1);

    // Runs on another thread so that a blocked open shows as a timeout after 5 s.
    auto logged = std::async(std::launch::async, [] { return logManualAddress(kAddress); });
    const bool returned = logged.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    EXPECT_TRUE(returned) << "blocked on a FIFO nobody reads";
    // Opening the read end also releases a writer stuck in open, so get() below can return even
    // after the timeout.
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_LE(0, reader);
    EXPECT_TRUE(logged.get());

    EXPECT_TRUE(logManualAddress(kAddress));
    char byte = 0;
    // A read gives 0 with no writer and -1 with a writer but no data; 1 would mean a byte arrived.
    EXPECT_GE(0, read(reader, &byte, 1)) << "nothing written to a FIFO that is read";
    close(reader);
    unsetenv("CPN_OPEN_URL_FILE");
}

} // namespace
} // namespace cpn::desktop
