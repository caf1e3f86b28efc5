// The file an object read without its own file entry falls back to: `fallback` in the folder the
// object was read from (the working folder when it is read inline, never the file-system root),
// `preferred` there once that file exists.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/TestSupport.h"

namespace testsupport {

// check(prefix, expected) reads the object from the folder prefix and checks the file it took;
// objDir (ending in "/") must exist and not yet hold preferred.
inline void ExpectFolderFallbacks(const std::string& objDir, const std::string& preferred, const std::string& fallback,
                                  const std::function<void(const std::string&, const std::string&)>& check) {
    struct Case {
        std::string prefix;
        bool preferredMade;
        std::string expected;
    };
    const Case cases[] = {
        {"", false, fallback},
        {objDir, false, objDir + fallback},
        {objDir, true, objDir + preferred},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        if (c.preferredMade) WriteFileBytes(objDir + preferred, "x");
        check(c.prefix, c.expected);
    }
}

}  // namespace testsupport
