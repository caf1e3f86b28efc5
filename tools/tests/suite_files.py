"""The configuration's check that every C++ file below tests/ is built (tests/SuiteFiles.cmake),
run as a script over a tree of its own: the suites' files and the named support files pass; a test
file in a folder no suite reads, or among the support files but not named, fails it, named."""
import os

import citest

SUITES = "platform;engine"
SUPPORT = "support/TestMain.cpp;support/TestSupport.cpp"


def main():
    cases = citest.Cases()
    with citest.temp_dir() as tmp:
        tests = os.path.join(tmp, "tests")
        citest.write(tests, {"platform/ClockTest.cpp": "", "engine/ui/ButtonTest.cpp": "",
                             "support/TestMain.cpp": "", "support/TestSupport.cpp": "", "support/Pixels.h": ""})

        def configure():
            return citest.run(["cmake", "-DTESTS=" + tests, "-DSUITES=" + SUITES, "-DSUPPORT=" + SUPPORT, "-P",
                               os.path.join(citest.ROOT, "tests", "SuiteFiles.cmake")])

        cases.expect_run("the suites' files and the named support files pass", configure(), True)
        citest.write(tests, {"online/NewsletterTest.cpp": "", "support/HelperTest.cpp": ""})
        cases.expect_run("a test file no suite builds fails the configuration, named", configure(), False,
                         "tests/online/NewsletterTest.cpp", "tests/support/HelperTest.cpp")
    cases.done()


if __name__ == "__main__":
    main()
