#!/usr/bin/env python3
"""The test programs' own lists of their tests, and what a ctest run ran against them.

    tools/test_list.py listing PROGRAM LISTING
    tools/test_list.py check BUILD JUNIT --record RECORD [--job JOB] [--skips FILE] [--found FOUND | --scope SCOPE]
    tools/test_list.py left-out BUILD --job JOB [--skips FILE]
    tools/test_list.py scope-labels BUILD SCOPE
    tools/test_list.py left-out-files BUILD SCOPE OUT

`listing` (run by the build after each test program is linked, tests/CMakeLists.txt): writes
PROGRAM's own list of its tests to LISTING (`--gtest_list_tests --gtest_output=json:`), which
gives each test's source file; gtest's variables are kept out of its environment.

`check` (after a ctest run with `--output-junit JUNIT` in BUILD): the tests the run was meant to
run, worked out from the programs' lists (BUILD/tests/*.tests.json) and not from ctest's
selection, against those it ran (JUNIT: each test ctest started, passed, failed or skipped by the
test itself; each known by the gtest test its command runs). JOB is the run's: `plain` (make test,
the default), `address` or `thread` (tools/sanitize). Meant: every test of the programs' lists,
their disabled tests too, and every other test registered with ctest (the scripts' tests); for the
thread job, the tests SCOPE names (those the plain run found to start threads). Less what the
skips file (tests/skips.txt, each test once with its reason) leaves out of JOB or names as
disabled. The run fails, naming the tests, when it ran none, left one out, ran one besides, or
when a test skipped itself and the skips file does not let it skip in JOB (in the plain run none
may); when a test program's test that ctest counted as passed (or skipped) did not say so itself:
RECORD, written by the test programs (QUILTORA_TEST_RECORD, tests/support/TestMain.cpp), holds a
line for each test that ended and passed or skipped, and a program that ended with status 0
before its test did (an exit midway, or before the tests ran) leaves none; when a ctest property
would turn a failure into a pass (WILL_FAIL, PASS_REGULAR_EXPRESSION, where the test passes on what
it prints whatever its status) or leave a test out (DISABLED), a test-include file's too, and the
skips file does not name the test so, with its reason; and when the skips file breaks its rules or
names what is no test. It then tells the processor time RECORD's "cpu" lines add up to, and the
costliest tests. With --found, a plain run that passed writes the tests FOUND names as having
started threads (tests/support/TestMain.cpp), the thread job's scope, to BUILD/tests/threaded.txt;
finding none fails.

`left-out`: the ctest names of the tests the skips file leaves out of JOB, as a regular expression
for `ctest -E`.

`left-out-files`: writes OUT, the test files (from the root, one a line) of BUILD's programs that
hold tests and none of them in SCOPE: the thread job's build leaves them out (tools/sanitize), so
that it compiles the files of the tests it runs, and every file that holds no test (helpers).

`scope-labels`: writes BUILD/tests/threads.labels.cmake, which ctest reads (tests/CMakeLists.txt),
giving the label `threads` to the tests SCOPE names.
"""
import argparse
import glob
import json
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SKIPS = os.path.join(ROOT, 'tests', 'skips.txt')
JOBS = ('address', 'thread')
HOWS = ('skips', 'left-out', 'disabled', 'verdict')
# The ctest properties that turn a failure into a pass: a test holding one passes when its command
# fails (WILL_FAIL) or on what it prints, whatever its status (PASS_REGULAR_EXPRESSION).
VERDICT_PROPERTIES = ('WILL_FAIL', 'PASS_REGULAR_EXPRESSION')


def listed_tests(listing):
    """[(gtest name, source file)] of one program's list, its disabled tests too."""
    with open(listing) as f:
        data = json.load(f)
    return [(f"{suite['name']}.{test['name']}", test.get('file', ''))
            for suite in data.get('testsuites', []) for test in suite.get('testsuite', [])]


def write_listing(program, listing):
    """PROGRAM's own list of its tests, with each test's file, written to LISTING; gtest's variables
    are kept out of its environment, where a filter would narrow it (the test programs ignore them
    too, tests/support/TestMain.cpp)."""
    env = {k: v for k, v in os.environ.items() if not k.startswith(('GTEST_', 'TESTBRIDGE_'))}
    os.makedirs(os.path.dirname(os.path.abspath(listing)), exist_ok=True)
    subprocess.run([program, '--gtest_list_tests', f'--gtest_output=json:{listing}'], check=True,
                   stdout=subprocess.DEVNULL, env=env)


def gtest_filter(command):
    """The gtest test a test's command runs (its --gtest_filter), or None for another command."""
    for arg in command[1:]:
        if arg.startswith('--gtest_filter='):
            return arg[len('--gtest_filter='):]
    return None


def programs_of(build):
    return {os.path.basename(p)[:-len('.tests.json')]: p
            for p in sorted(glob.glob(os.path.join(build, 'tests', '*.tests.json')))}


def shown_tests(build):
    shown = subprocess.run(['ctest', '--show-only=json-v1'], cwd=build, check=True, capture_output=True, text=True)
    return json.loads(shown.stdout).get('tests', [])


def registered(build, programs, properties=None):
    """{ctest name: the gtest test it runs} of the tests registered with ctest in BUILD, None for
    those no test program runs (the scripts' tests); programs not built left out. PROPERTIES, when
    given, gets {ctest name: {property: value}} of their properties that are set."""
    tests = {}
    for test in shown_tests(build):
        command = test.get('command') or ['']
        if test['name'].endswith('_NOT_BUILT'):
            continue
        tests[test['name']] = gtest_filter(command) if os.path.basename(command[0]) in programs else None
        if properties is not None:
            properties[test['name']] = {p['name']: p.get('value') for p in test.get('properties', [])
                                        if p.get('value') not in (None, False, '', [])}
    return tests


class SkipsError(Exception):
    pass


def is_disabled(test):
    return '.DISABLED_' in test or test.startswith('DISABLED_')


def read_skips(path):
    """{test: (jobs, how, reason)} of the file of tests not run whole (tests/skips.txt): each test
    once, each with its reason; a line that breaks those rules raises SkipsError naming it."""
    entries = {}
    with open(path) as f:
        for number, line in enumerate(f, 1):
            if not line.strip() or line.lstrip().startswith('#'):
                continue
            fields = line.split(None, 3)
            where = f'{path}:{number}'
            if len(fields) < 4:
                raise SkipsError(f'{where}: a line is JOB HOW TEST REASON, and a reason is needed')
            jobs, how, test, reason = fields[0].split(','), fields[1], fields[2], fields[3].strip()
            if how not in HOWS:
                raise SkipsError(f'{where}: HOW is one of {", ".join(HOWS)}, not {how}')
            if how in ('disabled', 'verdict'):
                if jobs != ['every']:
                    raise SkipsError(f'{where}: a test {how} in every run has the job every')
            elif is_disabled(test) or any(job not in JOBS for job in jobs):
                raise SkipsError(f'{where}: a test that skips or is left out does so in a job of '
                                 f'{", ".join(JOBS)} (the plain run has none), not {",".join(jobs)}')
            if test in entries:
                raise SkipsError(f'{where}: {test} is named twice')
            entries[test] = (jobs, how, reason)
    return entries


def read_names(path):
    with open(path) as f:
        return {line.strip() for line in f if line.strip()}


def ran_tests(junit, tests):
    """The gtest names (or ctest names, for the scripts' tests) of the tests the run ran, of those
    that skipped themselves and of those ctest counted as passed."""
    ran, skipped, passed = set(), set(), set()
    for case in ET.parse(junit).getroot().iter('testcase'):
        status = case.get('status')
        if status == 'disabled':
            continue
        # A test that could not start at all ran nothing; one that skipped itself was run.
        skip = case.find('skipped')
        if status == 'notrun' and (skip is None or skip.get('message') != 'SKIP_REGULAR_EXPRESSION_MATCHED'):
            continue
        name = tests.get(case.get('name')) or case.get('name')
        ran.add(name)
        if status == 'notrun':
            skipped.add(name)
        elif status == 'run' and case.find('failure') is None:
            passed.add(name)
    return ran, skipped, passed


def read_record(path):
    """{(how, test)} of the lines the test programs wrote as each test ended (how: passed or
    skipped); none when the file is missing (no test wrote one)."""
    if not os.path.exists(path):
        return set()
    with open(path) as f:
        return {tuple(line.split(None, 1)) for line in f.read().splitlines() if ' ' in line}


def read_costs(path):
    """{test: processor seconds} of the "cpu SECONDS TEST" lines the test programs wrote as each
    test ended (a test run twice: both runs added)."""
    costs = {}
    if os.path.exists(path):
        with open(path) as f:
            for line in f.read().splitlines():
                fields = line.split(None, 2)
                if len(fields) == 3 and fields[0] == 'cpu':
                    try:
                        costs[fields[2]] = costs.get(fields[2], 0.0) + float(fields[1])
                    except ValueError:
                        pass
    return costs


def tell_costs(path, most=12):
    """Prints what the tests' processor time added up to, and the costliest tests."""
    costs = read_costs(path)
    if not costs:
        return
    top = sorted(costs.items(), key=lambda cost: (-cost[1], cost[0]))[:most]
    print(f'test_list: the test programs\' tests took {sum(costs.values()) / 60:.1f} processor-minutes '
          f'(theirs and the games and servers they started); the costliest:')
    for name, seconds in top:
        print(f'    {seconds:7.1f} s  {name}')


def told(title, names):
    """Prints the names under the title; True when there were any."""
    if not names:
        return False
    print(f'test_list: {len(names)} {title}:', file=sys.stderr)
    for name in names[:20]:
        print(f'    {name}', file=sys.stderr)
    if len(names) > 20:
        print(f'    ... and {len(names) - 20} more', file=sys.stderr)
    return True


def check(args):
    programs = programs_of(args.build)
    if not programs:
        print(f'test_list: no test program\'s list in {args.build}/tests (is it built?)', file=sys.stderr)
        return 1
    try:
        entries = read_skips(args.skips)
    except SkipsError as e:
        print(f'test_list: {e}', file=sys.stderr)
        return 1
    properties = {}
    tests = registered(args.build, programs, properties)
    listed = {}
    for listing in programs.values():
        listed.update(listed_tests(listing))
    scripts = {name for name, runs in tests.items() if runs is None}
    # The properties that turn a failure into a pass or leave a test out, by the test's name (the
    # gtest test's for a program's test), wherever they were set.
    verdicts = {tests[name] or name: sorted(p for p in VERDICT_PROPERTIES if p in props)
                for name, props in properties.items() if any(p in props for p in VERDICT_PROPERTIES)}
    disabled = {tests[name] or name for name, props in properties.items() if 'DISABLED' in props}
    # The entries for this job (or every job), and in the plain run every entry, must name a test;
    # one that says a test is disabled, or has its verdict set by a property, must say so truly. A
    # job of a scope (the thread job) builds the tests of its scope alone: an entry naming a test
    # outside it is the plain run's to check.
    scope = read_names(args.scope) if args.scope else None
    stale = sorted(t for t, (jobs, how, _) in entries.items()
                   if (t not in listed and t not in scripts or how == 'disabled' and not is_disabled(t) and t not in
                       disabled or how == 'verdict' and t not in verdicts)
                   and (args.job == 'plain' or args.job in jobs or how in ('disabled', 'verdict'))
                   and (scope is None or t in scope))
    applies = {t: how for t, (jobs, how, _) in entries.items() if how in ('disabled', 'verdict') or args.job in jobs}
    if scope is not None:
        meant = scope & set(listed)
        what = f'the {len(meant):,} tests that start threads'
    else:
        meant = set(listed) | scripts
        what = 'every test'
    not_run = {t for t, how in applies.items() if how in ('left-out', 'disabled') and t in meant}
    meant -= not_run
    if not_run:
        what += f' but the {len(not_run)} {args.skips_name} leaves out or disables'
    ran, skipped, passed = ran_tests(args.junit, tests)
    print(f'test_list: ran {len(ran & meant):,} of the {len(meant):,} tests meant ({what}; '
          f'{", ".join(sorted(programs))}){f", {len(skipped)} skipped by the test itself" if skipped else ""}')
    failed = not meant or not ran
    if failed:
        print('test_list: a run of no test checks nothing', file=sys.stderr)
    left_out, besides = sorted(meant - ran), sorted(ran - meant)
    failed |= told('left out', [t for t in left_out if not is_disabled(t) and t not in disabled])
    failed |= told(f'disabled (DISABLED_, or ctest\'s DISABLED property), not named in {args.skips_name}',
                   [t for t in left_out if is_disabled(t) or t in disabled])
    failed |= told('run besides', besides)
    failed |= told(f'skipped by the test itself, which {args.skips_name} does not allow in the {args.job} run',
                   sorted(t for t in skipped if applies.get(t) != 'skips'))
    failed |= told(f'with a ctest property that turns a failure into a pass, not named in {args.skips_name} '
                   f'as its verdict', [f'{t} ({", ".join(p)})' for t, p in sorted(verdicts.items())
                                       if applies.get(t) != 'verdict'])
    # A program's test that ctest counted as passed or skipped, and that did not say so itself as
    # it ended: its program ended first, with status 0.
    record = read_record(args.record)
    programs_tests = {runs for runs in tests.values() if runs is not None}
    failed |= told(f'counted as passed with no record that the test ended and passed ({args.record}): its '
                   f'program ended with status 0 before the test did', sorted(
                       t for t in passed & programs_tests if ('passed', t) not in record))
    failed |= told(f'counted as skipped with no record that the test ended so ({args.record})', sorted(
        t for t in skipped & programs_tests if ('skipped', t) not in record))
    failed |= told(f'named in {args.skips_name} and not a test of these programs, or not so', stale)
    tell_costs(args.record)
    if failed or not args.found:
        return 1 if failed else 0
    # The tests that started threads, for the thread sanitizer's job.
    threaded = sorted((read_names(args.found) if os.path.exists(args.found) else set()) & meant)
    if not threaded:
        print(f'test_list: no test started a thread ({args.found}): the thread job would check nothing',
              file=sys.stderr)
        return 1
    out = os.path.join(args.build, 'tests', 'threaded.txt')
    with open(out + '.tmp', 'w') as f:
        f.write(''.join(t + '\n' for t in threaded))
    os.replace(out + '.tmp', out)
    print(f'test_list: {len(threaded):,} tests started threads, the thread job\'s scope ({out})')
    return 0


def left_out_pattern(args):
    """The ctest names of the tests the job leaves out, as a regular expression for `ctest -E`
    (one that matches no name when there is none)."""
    entries = read_skips(args.skips)
    gone = {t for t, (jobs, how, _) in entries.items() if how == 'left-out' and args.job in jobs}
    names = sorted(name for name, runs in registered(args.build, programs_of(args.build)).items() if runs in gone)
    print('^(' + '|'.join(re.escape(n) for n in names) + ')$' if names else '^$.')
    return 0


def scope_labels(args):
    """Gives the tests SCOPE names the label `threads` besides their own."""
    scope = read_names(args.scope)
    programs = programs_of(args.build)
    lines = []
    for test in shown_tests(args.build):
        command = test.get('command') or ['']
        if os.path.basename(command[0]) not in programs or gtest_filter(command) not in scope:
            continue
        labels = next((p['value'] for p in test.get('properties', []) if p.get('name') == 'LABELS'), [])
        labels = [label for label in labels if label != 'threads'] + ['threads']
        lines.append(f'set_tests_properties([==[{test["name"]}]==] PROPERTIES LABELS "{";".join(labels)}")\n')
    out = os.path.join(args.build, 'tests', 'threads.labels.cmake')
    with open(out + '.tmp', 'w') as f:
        f.write(f'# Written by tools/test_list.py from {args.scope}: the tests that start threads.\n')
        f.writelines(lines)
    os.replace(out + '.tmp', out)
    print(f'test_list: {len(lines):,} tests labelled threads')
    return 0


def left_out_files(args):
    """Writes OUT: the files of BUILD's listed tests that hold no test SCOPE names (from the root)."""
    scope = read_names(args.scope)
    holding, kept = set(), set()
    for listing in programs_of(args.build).values():
        for name, file in listed_tests(listing):
            if not file:
                continue
            # A test's file as the compiler was given it: from the build folder, where every compile
            # runs, or whole.
            path = os.path.relpath(os.path.normpath(os.path.join(os.path.abspath(args.build), file)), ROOT)
            holding.add(path)
            if name in scope:
                kept.add(path)
    gone = sorted(holding - kept)
    text = ''.join(f'{path}\n' for path in gone)
    # Written only when it changes: the build configures itself again when it does.
    if not os.path.exists(args.out) or open(args.out).read() != text:
        with open(args.out + '.tmp', 'w') as f:
            f.write(text)
        os.replace(args.out + '.tmp', args.out)
    print(f'test_list: {len(kept):,} test files hold the {len(scope):,} tests of {args.scope}; '
          f'{len(gone):,} others left out of the build')
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest='command', required=True)
    p = sub.add_parser('listing')
    p.add_argument('program')
    p.add_argument('listing')
    p = sub.add_parser('check')
    p.add_argument('build')
    p.add_argument('junit')
    p.add_argument('--job', choices=('plain',) + JOBS, default='plain')
    p.add_argument('--skips', default=SKIPS)
    p.add_argument('--record', required=True)
    p.add_argument('--found')
    p.add_argument('--scope')
    p = sub.add_parser('left-out')
    p.add_argument('build')
    p.add_argument('--job', choices=JOBS, required=True)
    p.add_argument('--skips', default=SKIPS)
    p = sub.add_parser('scope-labels')
    p.add_argument('build')
    p.add_argument('scope')
    p = sub.add_parser('left-out-files')
    p.add_argument('build')
    p.add_argument('scope')
    p.add_argument('out')
    args = parser.parse_args()
    if args.command == 'left-out-files':
        return left_out_files(args)
    if args.command == 'listing':
        write_listing(args.program, args.listing)
        return 0
    if args.command == 'scope-labels':
        return scope_labels(args)
    args.skips_name = os.path.relpath(args.skips, ROOT) if args.skips == SKIPS else args.skips
    return check(args) if args.command == 'check' else left_out_pattern(args)


if __name__ == '__main__':
    sys.exit(main())
