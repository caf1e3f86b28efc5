"""What the environment can do to a run: nothing. .ci/run clears gtest's variables, the fuzz
targets picked, the time scale and make's flags (and keeps the rest); tools/with-time-scale, which
every ctest run of `make test` and the sanitizer jobs goes through, refuses each of those it sees,
naming it; and a test program ignores gtest's variables, so that a filter or shards set in the
shell narrow neither its list of tests (what ctest discovers and tools/test_list.py checks
against) nor its run."""
import os
import sys

import citest

NARROWING = {"GTEST_FILTER": "Fixture.Nothing", "GTEST_TOTAL_SHARDS": "4", "GTEST_SHARD_INDEX": "3",
             "TESTBRIDGE_TEST_ONLY": "Fixture.Nothing", "QUILTORA_TEST_TIME_SCALE": "100"}


def main():
    fixture = os.path.abspath(sys.argv[1])
    cases = citest.Cases()
    planted = citest.plain_env(FUZZ_TARGETS="image", MAKEFLAGS="FUZZ_TARGETS=image", KEPT="yes", **NARROWING)
    shown = citest.run(["bash", "-c", "set -u; source .ci/clean-env; env"], cwd=citest.ROOT, env=planted)
    names = [line.split("=", 1)[0] for line in shown.stdout.splitlines()]
    left = [n for n in names if n in NARROWING or n in ("FUZZ_TARGETS", "MAKEFLAGS")]
    cases.expect(".ci/run clears what would narrow or stretch the run, and keeps the rest",
                 shown.returncode == 0 and not left and "KEPT" in names, "left: %s\n%s" % (left, shown.stdout))

    timed = os.path.join(citest.ROOT, "tools", "with-time-scale")
    cases.expect_run("with-time-scale takes a plain environment", citest.run([timed, "--check-env"]), True)
    for name, value in NARROWING.items():
        cases.expect_run("with-time-scale refuses %s, naming it" % name,
                         citest.run([timed, "--check-env"], env=citest.plain_env(**{name: value})), False,
                         "%s set in the environment" % name)

    listed = citest.run([fixture, "--gtest_list_tests"], env=citest.plain_env(**NARROWING))
    cases.expect_run("a test program lists every test whatever gtest's variables say", listed, True,
                     "Fixture.", "  Passes", "  SkipsItself", "GTEST_FILTER from the environment is ignored")
    ran = citest.run([fixture], env=citest.plain_env(GTEST_ALSO_RUN_DISABLED_TESTS="1", **NARROWING))
    cases.expect_run("a test program runs every test but the disabled one whatever gtest's variables say", ran, True,
                     "[  PASSED  ] 2 tests", "[  SKIPPED ] 1 test", "1 DISABLED TEST")
    cases.done()


if __name__ == "__main__":
    main()
