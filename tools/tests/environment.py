"""What the caller's environment can do to a run: nothing. One list, tools/refused-env.txt, names
what it may not bring in (make's flags, the folders, the compiler's, CMake's, gtest's, the fuzz
settings, the sanitizers' options...): .ci/run clears all of it (.ci/clean-env) and keeps the rest;
`make test` refuses it in its caller's environment before any command runs, naming it, and takes
its folders on its command line; tools/sanitize and tools/with-time-scale, which every ctest run
of `make test` and the sanitizer jobs goes through, refuse it too; and a test program ignores
gtest's variables, so that a filter or shards set in the shell narrow neither its list of tests
(what ctest discovers and tools/test_list.py checks against) nor its run."""
import os
import sys

import citest

NARROWING = {"GTEST_FILTER": "Fixture.Nothing", "GTEST_TOTAL_SHARDS": "4", "GTEST_SHARD_INDEX": "3",
             "TESTBRIDGE_TEST_ONLY": "Fixture.Nothing", "QUILTORA_TEST_TIME_SCALE": "100"}
# Each a weakening that got past CI before: make's failures ignored, every warning silenced under
# WERROR=1, a step pointed at another folder.
WEAKENING = {"GNUMAKEFLAGS": "-i", "CXXFLAGS": "-w", "BUILD_DIR": "/tmp/elsewhere"}


def every_refused():
    """A variable for each name and pattern of the list (`*` made `X`)."""
    return {p.replace("*", "X"): "planted" for p in citest.refused_patterns()}


def main():
    fixture = os.path.abspath(sys.argv[1])
    cases = citest.Cases()
    planted = every_refused()
    cases.expect("the list names the weakenings and gtest's variables",
                 all(citest.refused(n) for n in list(WEAKENING) + list(NARROWING)), str(sorted(planted)))
    shown = citest.run(["bash", "-c", "set -euo pipefail; source .ci/clean-env; env"], cwd=citest.ROOT,
                       env=citest.plain_env(KEPT="yes", JOBS="3", **planted))
    names = [line.split("=", 1)[0] for line in shown.stdout.splitlines()]
    left = sorted(n for n in names if citest.refused(n))
    cases.expect(".ci/run clears every variable the list names, and keeps the rest (JOBS too)",
                 shown.returncode == 0 and not left and "KEPT" in names and "JOBS" in names,
                 "left: %s\n%s" % (left, shown.stdout))

    timed = os.path.join(citest.ROOT, "tools", "with-time-scale")
    cases.expect_run("with-time-scale takes a plain environment", citest.run([timed, "--check-env"]), True)
    for name, value in {**NARROWING, **WEAKENING}.items():
        cases.expect_run("with-time-scale refuses %s, naming it" % name,
                         citest.run([timed, "--check-env"], env=citest.plain_env(**{name: value})), False,
                         "%s set in the environment" % name)
    every = citest.run([timed, "--check-env"], env=citest.plain_env(**planted))
    cases.expect("with-time-scale refuses every variable the list names, naming each",
                 every.returncode != 0 and all(n in every.stdout for n in planted), every.stdout)

    # `make test`: its caller's environment is checked before any command runs (make -n runs none).
    def make(*args, **env):
        return citest.run(["make", "-n", *args], cwd=citest.ROOT, env=citest.plain_env(**env))

    cases.expect_run("make test takes a plain environment", make("test"), True)
    for name, value in WEAKENING.items():
        cases.expect_run("make test refuses %s=%s from its caller, naming it" % (name, value),
                         make("test", **{name: value}), False, "%s set in the environment" % name)
    cases.expect_run("make test takes its folder on its command line", make("test", "BUILD_DIR=build-elsewhere"),
                     True, "cd build-elsewhere")
    cases.expect_run("make run takes any environment", make("run", **WEAKENING), True)
    # What make passes on to its commands (its flags, the variables of its command line) is make's:
    # the scripts' own checks, run by its commands, see only the caller's environment.
    ran = citest.run(["make", "-s", "-k", "test-env", "BUILD_DIR=build-elsewhere", "JOBS=1"], cwd=citest.ROOT)
    cases.expect_run("the scripts make runs see neither its flags nor its command line's variables", ran, True)

    sanitize = os.path.join(citest.ROOT, "tools", "sanitize")
    cases.expect_run("tools/sanitize refuses what the list names, naming it",
                     citest.run([sanitize, "none", "build-none", "1"], env=citest.plain_env(CXXFLAGS="-w")), False,
                     "CXXFLAGS set in the environment")
    cases.expect_run("tools/sanitize takes the plain run's folder from the environment, and nothing else",
                     citest.run([sanitize, "none", "build-none", "1"], env=citest.plain_env(PLAIN_BUILD="b")), False,
                     "address, thread, findings or rerun, not 'none'")

    listed = citest.run([fixture, "--gtest_list_tests"], env=citest.plain_env(**NARROWING))
    cases.expect_run("a test program lists every test whatever gtest's variables say", listed, True,
                     "Fixture.", "  Passes", "  SkipsItself", "GTEST_FILTER from the environment is ignored")
    ran = citest.run([fixture], env=citest.plain_env(GTEST_ALSO_RUN_DISABLED_TESTS="1", **NARROWING))
    cases.expect_run("a test program runs every test but the disabled one whatever gtest's variables say", ran, True,
                     "[  PASSED  ] 2 tests", "[  SKIPPED ] 1 test", "1 DISABLED TEST")
    cases.done()


if __name__ == "__main__":
    main()
