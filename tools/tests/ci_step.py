""".ci/run's steps: a step fails when any command inside it fails, whatever the step is. The
definitions at the head of .ci/run, up to the end of its step(), run as .ci/run runs them, then a
step made of a shell function whose first command fails, a function with a failing pipeline, and a
plain failing command: each fails, stops the run there and is told as FAILED with its times, and
nothing in the function runs past the failure. Their clean twins pass and the run goes on. A step
keeps its standard input."""
import os
import re

import citest

STEPS = {
    "function": "f() { false; echo ran-past-the-failure; }",
    "pipeline": "f() { false | cat; echo ran-past-the-failure; }",
    "command": "f() { command false; }",
}
CLEAN = {
    "function": "f() { true; echo the-function-ran; }",
    "pipeline": "f() { true | cat; echo the-function-ran; }",
    "command": "f() { echo the-function-ran; }",
}


def main():
    cases = citest.Cases()
    run_script = os.path.join(citest.ROOT, ".ci", "run")
    with open(run_script) as f:
        text = f.read()
    head = re.match(r"(?s).*?\nstep\(\) \{\n.*?\n\}\n", text)
    cases.expect(".ci/run defines step()", head is not None)
    if head is None:
        cases.done()

    def run(body, call="step f"):
        return citest.run(["bash", "-c", head.group(0) + body + "\n" + call + "\necho the-run-went-on\n", run_script])

    for kind, body in STEPS.items():
        failed = run(body)
        cases.expect_run("a step whose %s fails fails and stops the run" % kind, failed, False,
                         "ci: 'f' FAILED (status 1) after", "of processor time")
        cases.expect("nothing runs past the failure of the %s step" % kind,
                     "ran-past-the-failure" not in failed.stdout and "the-run-went-on" not in failed.stdout,
                     failed.stdout)
        cases.expect_run("the clean twin of the %s step passes and the run goes on" % kind, run(CLEAN[kind]), True,
                         "the-function-ran", "ci: 'f' took", "of processor time", "the-run-went-on")
    reads = run('f() { read -r line; echo "read $line"; }', "step f <<< a-line")
    cases.expect_run("a step keeps its standard input", reads, True, "read a-line", "the-run-went-on")
    cases.done()


if __name__ == "__main__":
    main()
