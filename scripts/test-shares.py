#!/usr/bin/env python3
"""Splits the tests of a GoogleTest program into shares of about equal time.

    python3 scripts/test-shares.py PROGRAM SHARES OUT COSTS...
    python3 scripts/test-shares.py --counts SHARES PROGRAMS COSTS...

Lists the program's tests (--gtest_list_tests), takes each test's time from
the first of the ctest cost files COSTS (Testing/Temporary/CTestCostData.txt,
scripts/test-costs.txt) that names it, and deals the tests out, the longest
first, each to the share with the least time so far. Writes the share's
--gtest_filter value into OUT<number>.filter for each number from 0, and
each test is in exactly one share. GoogleTest's own shards deal the tests out
by their order alone, so one long test and its neighbours can make one share
the end of the whole run.

With --counts, deals SHARES shares out among the programs of the file
PROGRAMS (a line each: the program, a tab, the folder it runs its tests
in) by the sum of their tests' times, at least one each, each next share
to the program whose shares are the longest so far, and prints each
program with its count of shares, apart by a tab. Equal counts would leave
the longest program's shares the end of the whole run (the end-to-end
program's tests take three times the rules program's): dealt by time, the
same count of processes ends sooner.

A test no cost file names is taken to last a second. Exits 2 when a
program does not list its tests."""
import subprocess
import sys


def listed_tests(program, folder=None):
    out = subprocess.run([program, '--gtest_list_tests'], check=True, capture_output=True, text=True,
                         cwd=folder).stdout
    tests, suite = [], None
    for line in out.split('\n'):
        name = line.split('  #', 1)[0].rstrip()
        if not name.strip():
            continue
        if not line.startswith(' '):
            suite = name if name.endswith('.') else None
        elif suite:
            tests.append(suite + name.strip())
    return tests


def costs(files):
    known = {}
    for path in files:
        found = {}
        try:
            with open(path, encoding='utf-8') as f:
                for line in f:
                    if line.startswith('---'):
                        break
                    fields = line.rstrip('\n').rsplit(' ', 2)
                    if len(fields) != 3:
                        continue
                    # A value-parameterised test's ctest name ends with its
                    # parameter's comment; a file may hold the name both
                    # ways (an older run's), and the longer time stands.
                    name = fields[0].split('  #', 1)[0]
                    try:
                        found[name] = max(found.get(name, 0.0), float(fields[2]))
                    except ValueError:
                        continue
        except OSError:
            continue
        for name, time in found.items():
            known.setdefault(name, time)
    return known


def share_counts(shares, programs, files):
    """Each program of the file `programs` with its count of shares, dealt by
    the sum of its tests' times (see --counts)."""
    times = costs(files)
    totals = []
    with open(programs, encoding='utf-8') as f:
        for line in f:
            exe, _, folder = line.rstrip('\n').partition('\t')
            if not exe:
                continue
            tests = listed_tests(exe, folder or None)
            if not tests:
                raise OSError(f'{exe} lists no tests')
            totals.append([exe, sum(times.get(t, 1.0) for t in tests), 1])
    for _ in range(max(0, shares - len(totals))):
        longest = max(totals, key=lambda p: p[1] / p[2])
        longest[2] += 1
    return [(exe, count) for exe, _, count in totals]


def main():
    if len(sys.argv) >= 4 and sys.argv[1] == '--counts':
        if not sys.argv[2].isdigit() or int(sys.argv[2]) < 1:
            print(__doc__.strip().split('\n\n')[1].strip(), file=sys.stderr)
            return 2
        try:
            counts = share_counts(int(sys.argv[2]), sys.argv[3], sys.argv[4:])
        except (OSError, subprocess.CalledProcessError) as error:
            print(f'test-shares: a program does not list its tests: {error}', file=sys.stderr)
            return 2
        for exe, count in counts:
            print(f'{exe}\t{count}')
        return 0
    if len(sys.argv) < 4 or not sys.argv[2].isdigit() or int(sys.argv[2]) < 1:
        print(__doc__.strip().split('\n\n')[1].strip(), file=sys.stderr)
        return 2
    program, shares, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    try:
        tests = listed_tests(program)
    except (OSError, subprocess.CalledProcessError) as error:
        print(f'test-shares: {program} does not list its tests: {error}', file=sys.stderr)
        return 2
    if not tests:
        print(f'test-shares: {program} lists no tests', file=sys.stderr)
        return 2
    times = costs(sys.argv[4:])
    loads = [[0.0, []] for _ in range(shares)]
    for test in sorted(tests, key=lambda t: -times.get(t, 1.0)):
        share = min(loads, key=lambda load: load[0])
        share[0] += times.get(test, 1.0)
        share[1].append(test)
    for number, (_, names) in enumerate(loads):
        with open(f'{out}{number}.filter', 'w', encoding='utf-8') as f:
            # A share left without a test runs none (a name no test has).
            f.write(':'.join(names) if names else 'NoTestOfThisShare.None')
    return 0


if __name__ == '__main__':
    sys.exit(main())
