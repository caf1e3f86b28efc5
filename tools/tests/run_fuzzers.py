"""tools/run-fuzzers on targets of its own, programs that print what libFuzzer prints at the end
of a run: a target that ran more inputs than the floor passes; one that ran fewer, one whose
statistics line is missing (nothing says it ran) and one that ends with a fault each fail the run,
named."""
import os
import stat

import citest

TARGETS = {
    "busy": "echo 'Done 200000 runs in 1 second(s)'; echo 'stat::number_of_executed_units: 200000' >&2",
    "idle": "echo 'stat::number_of_executed_units: 3' >&2",
    "silent": "echo 'INFO: Seed: 1' >&2",
    "crashing": "echo '==1==ERROR: AddressSanitizer: heap-buffer-overflow' >&2; exit 1",
}


def main():
    cases = citest.Cases()
    with citest.temp_dir() as build:
        for name, body in TARGETS.items():
            path = os.path.join(build, "fuzz_" + name)
            with open(path, "w") as f:
                f.write("#!/bin/sh\n%s\n" % body)
            os.chmod(path, os.stat(path).st_mode | stat.S_IEXEC)
        with open(os.path.join(build, "fuzz-targets.txt"), "w") as f:
            f.write("busy\n")

        def fuzz(*targets):
            return citest.run([os.path.join(citest.ROOT, "tools", "run-fuzzers"), build, "1", *targets])

        cases.expect_run("a target that ran more inputs than the floor passes", fuzz(), True, "fuzz busy: ok, 200000")
        cases.expect_run("a target that ran fewer inputs than the floor fails", fuzz("busy", "idle"), False,
                         "fuzz idle: FAILED: 3 inputs")
        cases.expect_run("a target with no statistics line fails", fuzz("silent"), False,
                         "fuzz silent: FAILED: no statistics line")
        cases.expect_run("a target that found a fault fails", fuzz("crashing"), False, "fuzz crashing: FOUND A FAULT")
    cases.done()


if __name__ == "__main__":
    main()
