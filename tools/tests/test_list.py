"""tools/test_list.py's check of a run, on a test program of its own (support/CheckFixture.cpp: a
test that passes, one that skips itself, one disabled, one that starts a thread) registered as the
build registers the suites. The plain run fails, naming them, on the test that skipped itself and
on the disabled one left out; a skips file that lets the sanitizer job see that skip and names the
disabled test with a reason lets that job's run pass, not the plain run's skip; a test left out of
the run fails it; a skips file that breaks its rules (a test named twice, no reason, a name that is
no test) fails. The tests that start threads are found by running them, and the thread job must
run them: the run names the one that starts a thread and not the others, and the thread job's run
passes with it and fails without it."""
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
file(WRITE "${{CMAKE_BINARY_DIR}}/threads.include.cmake"
     "include(\"${{CMAKE_BINARY_DIR}}/tests/threads.labels.cmake\" OPTIONAL)\n")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${{CMAKE_BINARY_DIR}}/threads.include.cmake")
"""
ALLOWED = """# job how test reason
address,thread skips Fixture.SkipsItself  It skips on purpose.
every disabled Fixture.DISABLED_IsDisabled  It is disabled on purpose.
"""


def main():
    fixture = os.path.abspath(sys.argv[1])
    cases = citest.Cases()
    script = os.path.join(citest.ROOT, "tools", "test_list.py")
    with citest.temp_dir() as tmp:
        source, build = os.path.join(tmp, "source"), os.path.join(tmp, "build")
        citest.write(source, {"CMakeLists.txt": PROJECT.format(fixture=fixture)})
        skips = {name: os.path.join(tmp, name + ".txt") for name in ("none", "allowed", "twice", "bare", "stale", "outside")}
        citest.write(tmp, {"none.txt": "", "allowed.txt": ALLOWED,
                           "twice.txt": ALLOWED + "thread skips Fixture.SkipsItself  Again.\n",
                           "bare.txt": "address skips Fixture.SkipsItself\n",
                           "stale.txt": ALLOWED + "address skips Fixture.Gone  It was removed.\n",
                           "outside.txt": ALLOWED + "thread skips Fixture.Gone  Its file is not built there.\n"})
        configured = citest.run(["cmake", "-S", source, "-B", build])
        listed = citest.run([script, "listing", fixture, os.path.join(build, "tests", "check_fixture.tests.json")],
                            env=citest.plain_env(GTEST_FILTER="Fixture.Passes"))
        cases.expect("the program of planted tests is registered and listed",
                     configured.returncode == 0 and listed.returncode == 0, configured.stdout + listed.stdout)
        record = os.path.join(tmp, "threaded-tests.txt")
        ended = os.path.join(tmp, "record.txt")

        def check(skips_file, job="plain", *ctest_args, found=None, scope=None):
            junit = os.path.join(build, "run.xml")
            if os.path.exists(ended):
                os.remove(ended)
            citest.run(["ctest", "--output-junit", junit, *ctest_args], cwd=build,
                       env=citest.plain_env(QUILTORA_THREADED_TESTS=record, QUILTORA_TEST_RECORD=ended))
            more = ["--found", found] if found else ["--scope", scope] if scope else []
            return citest.run([script, "check", build, junit, "--record", ended, "--job", job, "--skips",
                               skips[skips_file], *more])

        cases.expect_run("the plain run fails on the test that skipped itself and the disabled one left out",
                         check("none"), False, "1 skipped by the test itself, which", "    Fixture.SkipsItself",
                         "1 disabled (DISABLED_, or ctest's DISABLED property), not named in", "    Fixture.DISABLED_IsDisabled")
        cases.expect_run("the plain run fails on the skip the file allows the sanitizer jobs only", check("allowed"),
                         False, "skipped by the test itself", "    Fixture.SkipsItself")
        cases.expect_run("the job the file lets skip it passes, the disabled test named with its reason",
                         check("allowed", "address"), True, "ran 3 of the 3 tests meant")
        cases.expect_run("a test left out of the run fails it", check("allowed", "address", "-E", "Passes"), False,
                         "1 left out:\n    Fixture.Passes")
        for name, said in (("twice", "named twice"), ("bare", "a reason is needed"), ("stale", "Fixture.Gone")):
            cases.expect_run("a skips file with a test %s fails the check" % name.replace("bare", "without reason"),
                             check(name, "address"), False, said)

        # The tests that start threads, as the run found them, and the thread job's run of them.
        os.remove(record)
        found = check("allowed", "address", found=record)
        threaded = os.path.join(build, "tests", "threaded.txt")
        scope = open(threaded).read() if os.path.exists(threaded) else ""
        cases.expect("the run finds the test that starts a thread, and only that one",
                     found.returncode == 0 and scope == "Fixture.StartsAThread\n", found.stdout + scope)
        labelled = citest.run([script, "scope-labels", build, threaded])
        cases.expect_run("the thread job labels it", labelled, True, "1 tests labelled threads")
        cases.expect_run("the thread job's run of it passes", check("allowed", "thread", "-L", "^threads$",
                                                                  scope=threaded), True, "ran 1 of the 1 tests meant")
        cases.expect_run("a thread job that leaves it out fails", check("allowed", "thread", "-L", "^threads$", "-E",
                                                                       "Thread", scope=threaded), False,
                         "1 left out:\n    Fixture.StartsAThread")
        # The thread job builds its scope's tests alone: an entry for it naming a test outside the
        # scope is the plain run's to check, one naming a test of the scope that is not there fails.
        cases.expect_run("the thread job passes over an entry naming a test outside its scope",
                         check("outside", "thread", "-L", "^threads$", scope=threaded), True,
                         "ran 1 of the 1 tests meant")
        gone = os.path.join(tmp, "scope-with-gone.txt")
        citest.write(tmp, {"scope-with-gone.txt": "Fixture.StartsAThread\nFixture.Gone\n"})
        cases.expect_run("and fails on one naming a test of its scope that is not there",
                         check("outside", "thread", "-L", "^threads$", scope=gone), False, "    Fixture.Gone")
    cases.done()


if __name__ == "__main__":
    main()
