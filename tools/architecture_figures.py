#!/usr/bin/env python3
"""Figures of the program's architecture, on its non-test code.

A module is a .h with its .cc.  Prints the include cycles between
modules (the largest first), the mutable globals declared in headers,
the includes that point against the layers (each layer includes only
itself and the layers below it, as the build's include roots allow),
and the calls from the PC model or the DOS services into a function
the terminal host declares.  Exits 1 when a figure is over its bound:
an include cycle of more than 3 modules, more than 1 mutable global in
a header, an include against the layers, a call into the terminal.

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


# The layers from the bottom up, and what each may include.
def layer(path):
    if path == 'app/main.cc' or path.startswith('app/main_sequence.'):
        return 'app'
    for prefix, name in (('console/pc/', 'pc'), ('console/dos/', 'dos'),
                         ('console/terminal/', 'terminal'),
                         ('console/run_report.', 'report'),
                         ('console/', 'base')):
        if path.startswith(prefix):
            return name
    if path.startswith(('app/', 'drawlist/', 'output/', 'stages/')):
        return 'stages'
    return None


sees = {
    'base': {'base'},
    'pc': {'base', 'pc'},
    'dos': {'base', 'pc', 'dos'},
    'terminal': {'base', 'pc', 'dos', 'terminal'},
    'report': {'base', 'pc', 'dos', 'terminal', 'report'},
    'stages': {'base', 'pc', 'dos', 'report', 'stages'},
    'app': {'base', 'pc', 'dos', 'terminal', 'report', 'stages', 'app'},
}

modules = sorted({module(f) for f in files})
edges = {m: set() for m in modules}
against_layers = []
for f in files:
    for target in includes(f):
        if module(target) in edges and module(target) != module(f):
            edges[module(f)].add(module(target))
        source_layer, target_layer = layer(f), layer(target)
        if source_layer and target_layer and target_layer not in sees[source_layer]:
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

# Functions the terminal host declares at namespace scope, and the
# calls to them from below it that are not member calls.
def code_text(path):
    with open(os.path.join(root, path), errors='replace') as text:
        source = text.read()
    source = re.sub(r'/\*.*?\*/', ' ', source, flags=re.S)
    source = re.sub(r'//[^\n]*', ' ', source)
    return re.sub(r'"(?:\\.|[^"\\\n])*"', '""', source)


declaration = re.compile(r'^[A-Za-z_][\w:<>,\s\*&]*?[\s\*&](\w+)\s*\(', re.M)
terminal_functions = set()
for f in files:
    if f.startswith('console/terminal/') and f.endswith('.h'):
        for match in declaration.finditer(code_text(f)):
            terminal_functions.add(match.group(1))
calls_up = []
if terminal_functions:
    call = re.compile(r'(?<![\w.>:])(' + '|'.join(sorted(terminal_functions)) +
                      r')\s*\(')
    for f in files:
        if layer(f) in ('base', 'pc', 'dos'):
            for number, line in enumerate(code_text(f).splitlines(), 1):
                for match in call.finditer(line):
                    # "void Name(" declares a function of the same name.
                    before = re.findall(r'\w+', line[:match.start()])
                    if before and before[-1] not in ('return', 'else'):
                        if re.search(r'\w\s+$', line[:match.start()]):
                            continue
                    calls_up.append(f'{f}:{number}: {match.group(1)}')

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
print(f'calls from below the terminal host into it: {len(calls_up)}'
      f' (of {len(terminal_functions)} functions it declares)')
for found in calls_up:
    print('  ' + found)

largest = len(cycles[0]) if cycles else 1
sys.exit(1 if largest > 3 or len(globals_found) > 1 or against_layers
         or calls_up else 0)
