#!/usr/bin/env python3
"""Checks that a configured build tree compiles each production source once.

    python3 scripts/check-compiled-once.py build/test

Reads the tree's compile_commands.json (every compilation the tree makes)
and counts, for each source of the source tree's Sources/ folder and for each
source the build writes from them, how many compilations name it. Tests
(*_test.cpp), their support and fixtures (testing/ and fixtures/ folders) and
Sources/Testing are not production sources and are not counted. A source
compiled again is a second copy of the same code to build on every landing:
the targets that need it link the one library that compiles it.

Prints the compilations, the production ones and the repeats; exits 1
naming each repeated source and the objects it is compiled into, 0 when
there is none."""
import collections
import json
import os
import shlex
import sys


def production(path, sources):
    relative = os.path.relpath(path, sources)
    if relative.startswith('..'):
        return False
    parts = relative.split(os.sep)
    return not (relative.endswith('_test.cpp') or 'testing' in parts or 'fixtures' in parts
                or parts[0] == 'Testing')


def source_tree(tree):
    """The source tree the build tree was configured from."""
    try:
        with open(os.path.join(tree, 'CMakeCache.txt'), encoding='utf-8') as f:
            for line in f:
                if line.startswith('CMAKE_HOME_DIRECTORY:'):
                    return line.split('=', 1)[1].strip()
    except OSError:
        pass
    return os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def output(command):
    """The object file a compilation writes."""
    if command.get('output'):
        return command['output']
    words = command.get('arguments') or shlex.split(command.get('command', ''))
    for i, word in enumerate(words[:-1]):
        if word == '-o':
            return words[i + 1]
    return '?'


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().split('\n\n')[1].strip(), file=sys.stderr)
        return 2
    tree = os.path.abspath(sys.argv[1])
    root = source_tree(tree)
    try:
        with open(os.path.join(tree, 'compile_commands.json'), encoding='utf-8') as f:
            commands = json.load(f)
    except (OSError, ValueError) as error:
        print(f'check-compiled-once: cannot read the compilations of {tree}: {error}', file=sys.stderr)
        return 2
    # The sources the build writes from Sources/ (grammars' C sources) lie
    # below the tree's Sources/ folder.
    kept = [os.path.join(root, 'Sources'), os.path.join(tree, 'Sources')]
    objects = collections.defaultdict(list)
    for command in commands:
        path = os.path.normpath(os.path.join(command['directory'], command['file']))
        if any(production(path, sources) for sources in kept):
            objects[path].append(output(command))
    compilations = sum(len(outputs) for outputs in objects.values())
    repeats = {path: outputs for path, outputs in objects.items() if len(outputs) > 1}
    repeated = sum(len(outputs) - 1 for outputs in repeats.values())
    print(f'{len(commands)} compilations, {compilations} of {len(objects)} production sources, '
          f'{repeated} repeats')
    for path, outputs in sorted(repeats.items()):
        print(f'  {os.path.relpath(path, root)} is compiled {len(outputs)} times: {", ".join(outputs)}')
    return 1 if repeats else 0


if __name__ == '__main__':
    sys.exit(main())
