// The check of the tests whose cases are an input and the output one function gives for it.
#pragma once
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace testsupport {

// Cases of an input and the output expected for it.
template <class In, class Out>
using InOutCases = std::vector<std::pair<In, Out>>;

// f gives each case's output for the case's input; a failure names the input.
template <class In, class Out, class F>
void ExpectEachGives(F f, const InOutCases<In, Out>& cases) {
    for (const auto& [in, out] : cases) EXPECT_EQ(f(in), out) << in;
}

}  // namespace testsupport
