"""tools/check-format and tools/run-tidy on a tree of their own: a formatted file with no finding
passes both; an unformatted line fails the format check and a finding fails tidy, each named; a
.clang-format or .clang-tidy in a subfolder, which would narrow the check for that folder, fails
its script however clean the files are. Tidy's clean results are kept by a key of what they rest on:
a file unchanged since a clean run, in the same tree or in a copy of it elsewhere, is not looked at
again, and one whose own text or whose header changed is. The last clean run's keys, recorded with
the sources, serve a fresh machine the same way."""
import json
import os
import shutil

import citest

FORMATTED = "int Sum(int a, int b) { return a + b; }\n"
UNFORMATTED = "int  Sum(int a,int b){return a+b;}\n"
FINDING = "bool Same(int x) { return x == x; }\n"
TOOLS = ("check-format", "run-tidy", "in-batches", "nested-configs", "tidy_cache.py")


def check_format(at):
    return citest.run(["tools/check-format"], cwd=at, env=citest.plain_env(JOBS="2"))


def run_tidy(at, cache=None, **extra):
    """tools/run-tidy in AT; with CACHE, the clean results kept there (else none kept)."""
    env = citest.plain_env(XDG_CACHE_HOME=cache, **extra) if cache else citest.plain_env(TIDY_CACHE="off", **extra)
    return citest.run(["tools/run-tidy", "build", "2"], cwd=at, env=env)


# clang-tidy as another machine has it: the real one, its version told through sed's EDIT.
OTHER_CLANG_TIDY = """#!/bin/sh
if [ "$1" = --version ]; then "$REAL" --version | sed "$EDIT"; else exec "$REAL" "$@"; fi
"""


def other_clang_tidy(tmp, name, edit):
    """The environment of a run whose clang-tidy tells its version edited by EDIT (a sed script)."""
    folder = os.path.join(tmp, name)
    citest.write(folder, {"clang-tidy": OTHER_CLANG_TIDY})
    os.chmod(os.path.join(folder, "clang-tidy"), 0o755)
    real = shutil.which("clang-tidy")
    return {"PATH": folder + os.pathsep + os.environ["PATH"], "REAL": real, "EDIT": edit}


def tidy_tree(at, files, flags=""):
    """A tree for tools/run-tidy at AT with FILES and the compile commands of its platform/*.cpp
    (FLAGS added to each)."""
    citest.tree(at, TOOLS, files)
    os.makedirs(os.path.join(at, "build"), exist_ok=True)
    commands = [{"directory": at, "file": name,
                 "command": "c++ -std=c++20 %s -I%s -c %s -o /dev/null" % (flags, at, name)}
                for name in files if name.endswith(".cpp")]
    with open(os.path.join(at, "build", "compile_commands.json"), "w") as f:
        json.dump(commands, f)
    for folder in ("engine", "game", "online"):
        os.makedirs(os.path.join(at, folder), exist_ok=True)
    return at


def tidy_cache_cases(cases, tmp):
    cache = os.path.join(tmp, "cache")
    files = {"platform/Sum.cpp": '#include "platform/Sum.h"\n' + FORMATTED, "platform/Sum.h": "#pragma once\n"}
    first = tidy_tree(os.path.join(tmp, "first"), files)
    cases.expect_run("a clean file is looked at once", run_tidy(first, cache), True, "1 of 1 files to look at")
    cases.expect_run("and not again while nothing it reads changes", run_tidy(first, cache), True,
                     "0 of 1 files to look at", "no findings in 1 files")
    second = tidy_tree(os.path.join(tmp, "second"), files)
    cases.expect_run("a second checkout of the same files finds the first one's clean results",
                     run_tidy(second, cache), True, "0 of 1 files to look at")
    # The record of the last clean run goes with the sources: a fresh machine (an empty cache) with
    # the same files looks at none of them, and one whose file has changed looks at it and fails
    # on its finding.
    with open(os.path.join(first, "tools", "tidy-clean.txt")) as f:
        record = f.read()
    fresh = tidy_tree(os.path.join(tmp, "fresh"), dict(files, **{"tools/tidy-clean.txt": record}))
    cases.expect_run("a fresh machine's checkout finds the clean results its sources record",
                     run_tidy(fresh, os.path.join(tmp, "empty-cache")), True, "0 of 1 files to look at")
    # Another machine of the same packages, on another processor (clang-tidy names it in its
    # version), finds them too; a clang-tidy of another version does not.
    cases.expect_run("a fresh machine on another processor finds the clean results its sources record",
                     run_tidy(fresh, os.path.join(tmp, "empty-cache-cpu"),
                              **other_clang_tidy(tmp, "cpu", "s/Host CPU: .*/Host CPU: some-other-cpu/")),
                     True, "0 of 1 files to look at")
    cases.expect_run("a fresh machine with another clang-tidy looks at the files again",
                     run_tidy(fresh, os.path.join(tmp, "empty-cache-version"),
                              **other_clang_tidy(tmp, "version", "s/version [0-9.]*/version 99.0.1/")),
                     True, "1 of 1 files to look at")
    changed = tidy_tree(os.path.join(tmp, "changed"),
                        dict(files, **{"tools/tidy-clean.txt": record,
                                       "platform/Sum.cpp": '#include "platform/Sum.h"\n' + FINDING}))
    cases.expect_run("a file changed since the recorded clean run is looked at, and its finding fails tidy",
                     run_tidy(changed, os.path.join(tmp, "empty-cache-2")), False, "1 of 1 files to look at",
                     "misc-redundant-expression")
    # -Werror (make tidy WERROR=1, as CI runs it) changes no verdict of a clean file: no warning is
    # no error. A flag that changes what the compiler reads does.
    werror = tidy_tree(os.path.join(tmp, "werror"), files, "-Werror")
    cases.expect_run("a checkout built with -Werror finds the clean results of one built without",
                     run_tidy(werror, cache), True, "0 of 1 files to look at")
    defined = tidy_tree(os.path.join(tmp, "defined"), files, "-DSUM_WIDE=1")
    cases.expect_run("a checkout built with another define is looked at again", run_tidy(defined, cache), True,
                     "1 of 1 files to look at")
    citest.write(first, {"platform/Sum.h": "#pragma once\ninline " + FINDING})
    cases.expect_run("a finding in a header the file reads fails tidy however clean the file was",
                     run_tidy(first, cache), False, "misc-redundant-expression", "1 findings")
    cases.expect_run("and fails it again: a failed run keeps no result", run_tidy(first, cache), False,
                     "1 of 1 files to look at", "1 findings")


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
        tidy_cache_cases(cases, tmp)
    cases.done()


if __name__ == "__main__":
    main()
