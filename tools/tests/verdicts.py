"""A test counts as passed only when it said so itself, and no ctest property turns a failure into
a pass unless tests/skips.txt names the test so, with its reason (tools/test_list.py check). On a
test program of its own (support/CheckFixture.cpp) registered as the build registers the suites,
beside script tests: a program that ends with status 0 in the middle of a test (std::exit(0), or
std::_Exit(0) as the engine's exit path ends) or before its tests run passes with ctest, and the
check fails naming the tests that left no record of their end; WILL_FAIL set on a failing test
through a test-include file, WILL_FAIL on a failing script test and a script test marked DISABLED
each fail the check, named, and pass it once the skips file names them with a reason. The clean
run passes."""
import os
import sys

import citest

PROJECT = """cmake_minimum_required(VERSION 3.20)
project(fixture NONE)
enable_testing()
include(GoogleTest)
add_executable(check_fixture IMPORTED)
set_target_properties(check_fixture PROPERTIES IMPORTED_LOCATION "{fixture}")
gtest_discover_tests(check_fixture DISCOVERY_MODE PRE_TEST)
add_test(NAME Script.Passes COMMAND true)
if(PLANT STREQUAL "include")
  file(WRITE "${{CMAKE_BINARY_DIR}}/costs.cmake" "set_tests_properties(Fixture.Passes PROPERTIES COST 5 WILL_FAIL ON)\\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${{CMAKE_BINARY_DIR}}/costs.cmake")
elseif(PLANT STREQUAL "will-fail")
  add_test(NAME Script.Fails COMMAND false)
  set_tests_properties(Script.Fails PROPERTIES WILL_FAIL ON)
elseif(PLANT STREQUAL "disabled")
  add_test(NAME Script.Off COMMAND false)
  set_tests_properties(Script.Off PROPERTIES DISABLED ON)
endif()
"""
SKIPS = """address,thread skips Fixture.SkipsItself  It skips on purpose.
every disabled Fixture.DISABLED_IsDisabled  It is disabled on purpose.
"""
REASONS = {"will-fail": "every verdict Script.Fails  It fails on purpose, and so passes.\n",
           "disabled": "every disabled Script.Off  It is off on purpose.\n",
           "untrue": "every disabled Script.Passes  It is said to be off.\n"
                     "every verdict Fixture.Passes  It is said to pass when it fails.\n"}


def main():
    fixture = os.path.abspath(sys.argv[1])
    cases = citest.Cases()
    script = os.path.join(citest.ROOT, "tools", "test_list.py")
    with citest.temp_dir() as tmp:
        source = os.path.join(tmp, "source")
        citest.write(source, {"CMakeLists.txt": PROJECT.format(fixture=fixture)})
        citest.write(tmp, {"skips.txt": SKIPS, **{"%s.txt" % k: SKIPS + v for k, v in REASONS.items()}})
        builds = {}
        for plant in ("none", "include", "will-fail", "disabled"):
            build = builds[plant] = os.path.join(tmp, plant)
            configured = citest.run(["cmake", "-S", source, "-B", build, "-DPLANT=" + plant])
            listed = citest.run([script, "listing", fixture, os.path.join(build, "tests", "check_fixture.tests.json")])
            if configured.returncode != 0 or listed.returncode != 0:
                cases.expect("the project planted with %s is registered and listed" % plant, False,
                             configured.stdout + listed.stdout)

        def check(plant="none", exits="", skips="skips.txt"):
            build, record = builds[plant], os.path.join(builds[plant], "record.txt")
            if os.path.exists(record):
                os.remove(record)
            junit = os.path.join(build, "run.xml")
            citest.run(["ctest", "--output-junit", junit], cwd=build,
                       env=citest.plain_env(QUILTORA_TEST_RECORD=record, CHECK_FIXTURE_PLANT=exits))
            return citest.run([script, "check", build, junit, "--record", record, "--job", "address", "--skips",
                               os.path.join(tmp, skips)])

        cases.expect_run("the clean run passes, every test with its record", check(), True,
                         "ran 4 of the 4 tests meant")
        said = "counted as passed with no record that the test ended and passed"
        for exits, label in (("midway", "std::exit(0) in the middle of a test"),
                             ("quick", "std::_Exit(0) in the middle of a test, as the engine's exit path ends")):
            cases.expect_run("a test that ends with %s fails the check, named" % label, check(exits=exits), False,
                             "1 %s" % said, "    Fixture.Passes\n")
        cases.expect_run("a program that ends with status 0 before its tests fails the check, each test named",
                         check(exits="before"), False, "3 %s" % said, "    Fixture.Passes\n",
                         "    Fixture.SkipsItself\n", "    Fixture.StartsAThread\n")

        property_said = "with a ctest property that turns a failure into a pass, not named in"
        cases.expect_run("WILL_FAIL set through a test-include file on a failing test fails the check, named",
                         check("include", exits="fails"), False, property_said, "    Fixture.Passes (WILL_FAIL)")
        cases.expect_run("a script test marked WILL_FAIL fails the check, named", check("will-fail"), False,
                         property_said, "    Script.Fails (WILL_FAIL)")
        cases.expect_run("a script test marked WILL_FAIL named so in the skips file, with a reason, passes",
                         check("will-fail", skips="will-fail.txt"), True, "ran 5 of the 5 tests meant")
        cases.expect_run("a script test marked DISABLED fails the check, named", check("disabled"), False,
                         "disabled (DISABLED_, or ctest's DISABLED property), not named in", "    Script.Off\n")
        cases.expect_run("a script test marked DISABLED named so in the skips file, with a reason, passes",
                         check("disabled", skips="disabled.txt"), True, "ran 4 of the 4 tests meant")
        cases.expect_run("a skips file that calls a test disabled or its verdict set when it is not fails",
                         check(skips="untrue.txt"), False, "2 named in", "not a test of these programs, or not so",
                         "    Fixture.Passes\n", "    Script.Passes\n")
    cases.done()


if __name__ == "__main__":
    main()
