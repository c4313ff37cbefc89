#pragma once

#include <gtest/gtest.h>

#include <sys/types.h>

#include <string>

namespace cpn::testing_support {

// An Xvfb server of the test program's own, on whatever display number is free (-displayfd), with DISPLAY
// and HOME pointing at it and at a fresh folder for as long as the program's tests run. A test program
// that needs a display registers one: ::testing::AddGlobalTestEnvironment(new XvfbDisplay).
class XvfbDisplay : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;

private:
    pid_t server = -1;
    std::string home;
};

} // namespace cpn::testing_support
