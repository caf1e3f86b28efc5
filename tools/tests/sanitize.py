"""tools/sanitize's judgement of a run: a report file holding a finding (an address or thread
report's SUMMARY line, an undefined-behaviour "runtime error") fails the job and is printed, a
notice of the runtime's own does not; and a test that failed with no report fails the job even
when it passes at its second run, named as unstable, while one that fails again is named as
failing."""
import os

import citest

REPORTS = {
    "report.101": "==101==ERROR: AddressSanitizer: heap-use-after-free on address 0x1\n"
                  "SUMMARY: AddressSanitizer: heap-use-after-free Image.cpp:10 in Decode\n",
    "report.102": "Files.cpp:31:7: runtime error: signed integer overflow\n",
    "report.103": "WARNING: ThreadSanitizer: data race (pid=103)\n"
                  "SUMMARY: ThreadSanitizer: data race DecodeWorker.cpp:80 in Run\n",
}
NOTICE = {"report.104": "==104==WARNING: ASan is ignoring requested __asan_handle_no_return\n"}

PROJECT = """cmake_minimum_required(VERSION 3.20)
project(reruns NONE)
enable_testing()
add_test(NAME Steady COMMAND true)
add_test(NAME Broken COMMAND false)
add_test(NAME Flaky COMMAND sh -c "if [ -e flaky.ran ]; then exit 0; fi; touch flaky.ran; exit 1")
"""


def main():
    cases = citest.Cases()
    sanitize = os.path.join(citest.ROOT, "tools", "sanitize")
    with citest.temp_dir() as tmp:
        reports = os.path.join(tmp, "reports")
        citest.write(reports, NOTICE)
        cases.expect_run("a runtime's notice alone is no finding", citest.run([sanitize, "findings", reports]), True)
        citest.write(reports, REPORTS)
        cases.expect_run("address, undefined-behaviour and thread reports are each a finding",
                         citest.run([sanitize, "findings", reports]), False, "reported 3 finding(s)",
                         "heap-use-after-free", "runtime error", "data race")

        source, build = os.path.join(tmp, "project"), os.path.join(tmp, "build")
        citest.write(source, {"CMakeLists.txt": PROJECT})
        configured = citest.run(["cmake", "-S", source, "-B", build])
        cases.expect("the project of planted tests configures", configured.returncode == 0, configured.stdout)
        citest.run(["ctest", "-j", "2"], cwd=build)
        rerun = citest.run([sanitize, "rerun", "2"], cwd=build)
        cases.expect_run("a test that fails and then passes fails the job, named as unstable", rerun, False,
                         "1 unstable test(s)", "    Flaky")
        cases.expect_run("a test that fails twice is named as failing again", rerun, False,
                         "1 test(s) failed again:\n    Broken")
        cases.expect("a test that passed is not named", "Steady" not in rerun.stdout, rerun.stdout)

        # The flaky test alone: its second run passes, and the job fails all the same.
        os.remove(os.path.join(build, "flaky.ran"))
        citest.run(["ctest", "-R", "Flaky"], cwd=build)
        rerun = citest.run([sanitize, "rerun", "2"], cwd=build)
        cases.expect_run("a job whose only failed test passes at its second run fails", rerun, False,
                         "1 unstable test(s)", "    Flaky")
        cases.expect("nothing is named as failing again", "failed again" not in rerun.stdout, rerun.stdout)
    cases.done()


if __name__ == "__main__":
    main()
