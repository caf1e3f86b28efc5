"""tools/check-format and tools/run-tidy on a tree of their own: a formatted file with no finding
passes both; an unformatted line fails the format check and a finding fails tidy, each named; a
.clang-format or .clang-tidy in a subfolder, which would narrow the check for that folder, fails
its script however clean the files are."""
import json
import os

import citest

FORMATTED = "int Sum(int a, int b) { return a + b; }\n"
UNFORMATTED = "int  Sum(int a,int b){return a+b;}\n"
FINDING = "bool Same(int x) { return x == x; }\n"
TOOLS = ("check-format", "run-tidy", "in-batches", "nested-configs")


def check_format(at):
    return citest.run(["tools/check-format"], cwd=at, env=citest.plain_env(JOBS="2"))


def run_tidy(at):
    return citest.run(["tools/run-tidy", "build", "2"], cwd=at)


def main():
    cases = citest.Cases()
    with citest.temp_dir() as tmp:
        at = citest.tree(tmp, TOOLS, {"platform/Sum.cpp": FORMATTED})
        os.makedirs(os.path.join(at, "build"))
        commands = [{"directory": at, "file": "platform/%s" % name,
                     "command": "c++ -std=c++20 -c platform/%s -o /dev/null" % name} for name in ("Sum.cpp",)]
        with open(os.path.join(at, "build", "compile_commands.json"), "w") as f:
            json.dump(commands, f)
        for folder in ("bench", "engine", "fuzz", "game", "online", "tests"):
            os.makedirs(os.path.join(at, folder))

        cases.expect_run("a formatted tree passes the format check", check_format(at), True,
                         "every file is formatted")
        cases.expect_run("a file with no finding passes tidy", run_tidy(at), True, "no findings in 1 files")

        citest.write(at, {"platform/Sum.cpp": UNFORMATTED})
        cases.expect_run("an unformatted line fails the format check", check_format(at), False,
                         "platform/Sum.cpp", "lines to change in 1 files")
        citest.write(at, {"platform/Sum.cpp": FINDING})
        cases.expect_run("a finding fails tidy", run_tidy(at), False, "misc-redundant-expression", "1 findings")

        # The folder's own configuration would pass both: formatting off, one check that finds nothing.
        citest.write(at, {"platform/Sum.cpp": FORMATTED, "platform/.clang-format": "DisableFormat: true\n",
                          "platform/.clang-tidy": "Checks: '-*,readability-braces-around-statements'\n"})
        for name, run in ((".clang-format", check_format), (".clang-tidy", run_tidy)):
            cases.expect_run("a nested %s fails its check, naming it" % name, run(at), False,
                             "found below it", "platform/%s" % name)
        os.remove(os.path.join(at, "platform/.clang-tidy"))
        citest.write(at, {"platform/Sum.cpp": UNFORMATTED})
        os.remove(os.path.join(at, "platform/.clang-format"))
        citest.write(at, {"platform/deeper/.clang-format": "DisableFormat: true\n"})
        cases.expect_run("an unformatted line under a nested .clang-format fails the format check", check_format(at),
                         False, "platform/deeper/.clang-format")
    cases.done()


if __name__ == "__main__":
    main()
