#!/usr/bin/env python3
"""Lists file-local names (anonymous namespaces, file-scope statics) that two files of one target define in the
same namespace. In a unity build such names clash, or, as overloads, one file's call can silently reach the other
file's function. Usage: tools/unity-names.py BUILD_DIR (a configured build tree); needs universal-ctags. Exits 1
when it lists any."""
import collections
import glob
import json
import os
import re
import subprocess
import sys

KINDS = ('function', 'prototype', 'variable', 'class', 'struct', 'union', 'enum')


def targets_of(build):
    """Each target's source files, read from the unity sources that CMake writes."""
    targets = collections.defaultdict(list)
    for unity in glob.glob(f'{build}/**/Unity/unity_*.cxx', recursive=True):
        target = unity.split('/CMakeFiles/')[1].split('.dir/')[0]
        with open(unity) as text:
            targets[target] += re.findall(r'^#include "(.*)"', text.read(), re.M)
    return targets


def file_locals(files):
    """(namespace, name) -> {(file, signature)} for the file-local names of `files`."""
    tags = subprocess.run(['ctags', '--output-format=json', '--language-force=c++', '--fields=+ksSZ',
                           '--fields-c++=+{properties}', '-f', '-'] + files,
                          capture_output=True, text=True, check=True).stdout
    found = collections.defaultdict(set)
    for line in tags.splitlines():
        tag = json.loads(line)
        if tag.get('_type') != 'tag' or tag['kind'] not in KINDS or re.fullmatch(r'[A-Z_0-9]+', tag['name']):
            continue  # macros such as TEST_F read as functions
        if tag['name'] == 'PrintTo' or tag['name'].startswith('operator'):
            continue  # overloads by their argument's type, found by argument-dependent lookup
        scope = tag.get('scope', '')
        at_namespace = tag.get('scopeKind') in (None, 'namespace')
        anonymous = at_namespace and scope.split('::')[-1].startswith('__anon')
        static = at_namespace and 'static' in tag.get('properties', '')
        if anonymous or static:
            namespace = re.sub(r'(::)?__anon\w*$', '', scope)
            found[(namespace, tag['name'])].add((tag['path'], tag.get('signature', '')))
    return found


def main():
    clashes = 0
    for target, files in sorted(targets_of(sys.argv[1]).items()):
        for (namespace, name), where in sorted(file_locals(files).items()):
            if len({path for path, _ in where}) > 1:
                clashes += 1
                places = ' '.join(sorted(os.path.relpath(path) + signature for path, signature in where))
                print(f'{target}: {namespace}::{name} in {places}')
    return 1 if clashes else 0


if __name__ == '__main__':
    sys.exit(main())
