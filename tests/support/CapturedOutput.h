// What the code under test prints, caught: the game's error and warning lines go to standard
// error, its other lines to standard output, and a test reads both.
#pragma once
#include <gtest/gtest.h>

#include <string>

namespace testsupport {

// Starts catching standard output and standard error.
inline void CaptureOutput() {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
}
// What was caught since CaptureOutput, which ends: standard output's lines, then standard error's.
inline std::string CapturedOutput() {
    std::string out = testing::internal::GetCapturedStdout();
    return out + testing::internal::GetCapturedStderr();
}

}  // namespace testsupport
