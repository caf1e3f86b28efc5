// The common ground of the fixtures whose tests change the application's paths (bDir, the
// language folder, the real path): each test starts and ends with them at their defaults.
#pragma once
#include <gtest/gtest.h>

#include "engine/system/Paths.h"

namespace testsupport {

class FreshPathsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAppPaths(); }
    void TearDown() override { ResetAppPaths(); }
};

}  // namespace testsupport
