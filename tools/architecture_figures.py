#!/usr/bin/env python3
"""Figures of the program's architecture, on its non-test code.

A module is a .h with its .cc.  Prints the include cycles between
modules (the largest first), the mutable globals declared in headers,
and the includes that point against the console's layers: the PC model
and the DOS services include nothing of the terminal host, and the PC
model nothing of the DOS services.

    python3 tools/architecture_figures.py
"""
import os
import re
import subprocess
import sys

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
files = subprocess.run(['git', '-C', root, 'ls-files', '*.h', '*.cc'],
                       capture_output=True, text=True, check=True).stdout.split()
files = [f for f in files
         if f.startswith(('app/', 'stages/', 'drawlist/', 'output/', 'console/'))
         and not f.endswith('_test.cc')]


def module(path):
    return path.rsplit('.', 1)[0]


def includes(path):
    pattern = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
    with open(os.path.join(root, path), errors='replace') as text:
        for line in text:
            match = pattern.match(line)
            if match:
                yield match.group(1)


modules = sorted({module(f) for f in files})
edges = {m: set() for m in modules}
against_layers = []
for f in files:
    for target in includes(f):
        if module(target) in edges and module(target) != module(f):
            edges[module(f)].add(module(target))
        lower = f.startswith(('console/pc/', 'console/dos/'))
        if lower and target.startswith('console/terminal/'):
            against_layers.append(f'{f} includes {target}')
        if f.startswith('console/pc/') and target.startswith('console/dos/'):
            against_layers.append(f'{f} includes {target}')

# Tarjan's strongly connected components.
index, low, stack, on_stack, cycles = {}, {}, [], set(), []
sys.setrecursionlimit(10000)


def visit(node):
    index[node] = low[node] = len(index)
    stack.append(node)
    on_stack.add(node)
    for target in sorted(edges[node]):
        if target not in index:
            visit(target)
            low[node] = min(low[node], low[target])
        elif target in on_stack:
            low[node] = min(low[node], index[target])
    if low[node] == index[node]:
        component = []
        while True:
            member = stack.pop()
            on_stack.discard(member)
            component.append(member)
            if member == node:
                break
        if len(component) > 1:
            cycles.append(sorted(component))


for node in modules:
    if node not in index:
        visit(node)
cycles.sort(key=len, reverse=True)

global_pattern = re.compile(
    r'^(?:extern|inline)\s+(?!const\b|constexpr\b)(?!.*\()[^;=]*?\w+\s*'
    r'(?:\[[^\]]*\])?\s*(?:=[^;]*)?;')
globals_found = []
for f in files:
    if f.endswith('.h'):
        with open(os.path.join(root, f), errors='replace') as text:
            for number, line in enumerate(text, 1):
                if global_pattern.match(line.strip()):
                    globals_found.append(f'{f}:{number}: {line.strip()}')

print(f'modules: {len(modules)}')
print(f'largest include cycle: {len(cycles[0]) if cycles else 1} modules')
for cycle in cycles:
    print('  cycle:', ' '.join(cycle))
print(f'mutable globals declared in headers: {len(globals_found)}')
for found in globals_found:
    print('  ' + found)
print(f'includes against the layers: {len(against_layers)}')
for found in against_layers:
    print('  ' + found)
