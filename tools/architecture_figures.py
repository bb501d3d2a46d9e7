#!/usr/bin/env python3
"""Figures of the program's architecture, on its non-test code.

A module is a .h with its .cc.  Prints the include cycles between
modules (the largest first), the mutable globals declared in headers,
the includes that point against the layers (each layer includes only
itself and the layers below it, as the build's include roots allow),
the calls from below the terminal host (the PC model, the DOS services,
the stages) into a function it declares, and the program's mutable
state: the variables at namespace scope and the function-local statics
that are not constant.  Exits 1 when a figure is over its bound (the
constants below); the build runs it as the test ArchitectureFigures.

    python3 tools/architecture_figures.py [TREE]

TREE is the source tree, by default the one the script lies in.
"""
import os
import re
import subprocess
import sys

# The bounds: the most modules an include cycle may hold (1: no cycle),
# and the most mutable globals a header may declare.
LARGEST_CYCLE_ALLOWED = 1
HEADER_GLOBALS_ALLOWED = 1

root = (sys.argv[1] if len(sys.argv) > 1 else
        os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
FOLDERS = ('app/', 'stages/', 'drawlist/', 'output/', 'console/')


def source_files():
    listed = subprocess.run(['git', '-C', root, 'ls-files', '*.h', '*.cc'],
                            capture_output=True, text=True)
    if listed.returncode == 0:
        return listed.stdout.split()
    # A tree without its history: every file on disk.
    found = []
    for folder in FOLDERS:
        for directory, _, names in os.walk(os.path.join(root, folder)):
            for name in names:
                if name.endswith(('.h', '.cc')):
                    found.append(os.path.relpath(os.path.join(directory, name),
                                                 root))
    return sorted(found)


files = [f for f in source_files()
         if f.startswith(FOLDERS) and not f.endswith('_test.cc')]


def module(path):
    return path.rsplit('.', 1)[0]


def includes(path):
    pattern = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
    with open(os.path.join(root, path), errors='replace') as text:
        for line in text:
            match = pattern.match(line)
            if match:
                yield match.group(1)


# The layers from the bottom up, and what each may include: the build's
# layers (CMakeLists.txt), where all of app/ is the top.
def layer(path):
    for prefix, name in (('console/pc/', 'pc'), ('console/dos/', 'dos'),
                         ('console/terminal/', 'terminal'),
                         ('console/run_report.', 'report'),
                         ('console/', 'base'), ('app/', 'app')):
        if path.startswith(prefix):
            return name
    if path.startswith(('drawlist/', 'output/', 'stages/')):
        return 'stages'
    return None


sees = {
    'base': {'base'},
    'pc': {'base', 'pc'},
    'dos': {'base', 'pc', 'dos'},
    'terminal': {'base', 'pc', 'dos', 'terminal'},
    'report': {'base', 'pc', 'dos', 'terminal', 'report'},
    'stages': {'base', 'pc', 'dos', 'stages'},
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

def code_text(path):
    """The file's code: comments, strings, characters and preprocessor
    lines blanked, line breaks kept."""
    with open(os.path.join(root, path), errors='replace') as text:
        source = text.read()
    out, at, size = [], 0, len(source)
    while at < size:
        c = source[at]
        if source.startswith('//', at):
            end = source.find('\n', at)
            at = size if end < 0 else end
        elif source.startswith('/*', at):
            end = source.find('*/', at + 2)
            end = size if end < 0 else end + 2
            out.append('\n' * source.count('\n', at, end) or ' ')
            at = end
        elif source.startswith('R"', at) and not (
                at and (source[at - 1].isalnum() or source[at - 1] == '_')):
            opening = re.match(r'R"([^(\s]*)\(', source[at:])
            end = source.find(')' + opening.group(1) + '"', at)
            end = size if end < 0 else end + len(opening.group(1)) + 2
            out.append('""' + '\n' * source.count('\n', at, end))
            at = end
        elif c in '"\'' and not (c == "'" and at and source[at - 1].isdigit()):
            end = at + 1
            while end < size and source[end] not in (c, '\n'):
                end += 2 if source[end] == '\\' else 1
            out.append(c + c)
            at = end + 1
        else:
            out.append(c)
            at += 1
    lines = ''.join(out).split('\n')
    continued = False
    for number, line in enumerate(lines):
        directive = continued or line.lstrip().startswith('#')
        continued = directive and line.endswith('\\')
        if directive:
            lines[number] = ''
    return '\n'.join(lines)


# Functions the terminal host declares at namespace scope, and the
# calls to them from below it that are not member calls.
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
        if layer(f) in ('base', 'pc', 'dos', 'stages'):
            for number, line in enumerate(code_text(f).splitlines(), 1):
                for match in call.finditer(line):
                    # "void Name(" declares a function of the same name.
                    before = re.findall(r'\w+', line[:match.start()])
                    if before and before[-1] not in ('return', 'else'):
                        if re.search(r'\w\s+$', line[:match.start()]):
                            continue
                    calls_up.append(f'{f}:{number}: {match.group(1)}')

# The program's mutable state: variables defined at namespace scope (in
# any namespace, anonymous ones too) and function-local statics that are
# neither const nor constexpr.  A const pointer to mutable data is
# constant; a pointer to constant data is not.
def matching_brace(text, at):
    depth = 0
    for end in range(at, len(text)):
        if text[end] == '{':
            depth += 1
        elif text[end] == '}':
            depth -= 1
            if depth == 0:
                return end
    return len(text) - 1


def top_level(text):
    """text with what stands inside (), [], {} and <> blanked."""
    out, depth = [], 0
    for c in text:
        if c in '([{<':
            depth += 1
        elif c in ')]}>' and depth:
            depth -= 1
            out.append(' ')
            continue
        out.append(c if depth == 0 else ' ')
    return ''.join(out)


def defines_mutable(statement):
    """The name a variable definition defines when it is mutable."""
    statement = re.sub(r'\[\[.*?\]\]', ' ', statement).strip()
    if re.search(r'\boperator\b', statement):
        return None
    head = top_level(statement.split('=', 1)[0])
    words = re.findall(r'[A-Za-z_]\w*|\*', head)
    if not words or words[0] in ('using', 'typedef', 'template', 'friend',
                                 'static_assert', 'namespace', 'enum',
                                 'struct', 'class', 'union', 'return'):
        return None
    if words[0] == 'extern' and '=' not in statement:
        return None
    if '(' in statement.split('=', 1)[0]:
        return None  # a function's declaration
    if 'constexpr' in words or (
            'const' in words and
            '*' not in words[len(words) - words[::-1].index('const'):]):
        return None
    names = [w for w in words if w != '*']
    return names[-1] if len(names) >= 2 else None


def function_statics(body):
    found = []
    for match in re.finditer(r'(?<![\w.])static\b', body):
        end, depth = match.start(), 0
        while end < len(body):
            if body[end] in '([{':
                depth += 1
            elif body[end] in ')]}':
                depth -= 1
            elif body[end] == ';' and depth == 0:
                break
            end += 1
        name = defines_mutable(body[match.end():end].replace('\n', ' '))
        if name and not re.match(r'\s*(?:inline\s+)?[\w:<>]+\s+\w+\s*\(',
                                 body[match.end():end]):
            found.append((body.count('\n', 0, match.start()), name))
    return found


def mutable_state(path):
    """[(line, name, 'namespace' or 'function')] for the file."""
    text = code_text(path)
    found, statement, start, at = [], '', 0, 0
    while at < len(text):
        c = text[at]
        if c == '{':
            head = statement.strip()
            if re.match(r'(?:inline\s+)?namespace\b|extern\s*""', head):
                statement, at = '', at + 1
                continue
            end = matching_brace(text, at)
            plain = top_level(head)
            if re.match(r'(?:template\s*<.*>\s*)?(?:struct|class|union|enum)\b',
                        head, re.S):
                statement += ' {} '
            elif ('=' not in plain or re.search(r'\boperator\b', head)) and \
                    head.rstrip().endswith((')', 'const', 'noexcept',
                                            'override', 'final')) or \
                    re.search(r'\)\s*(?::|->)', head):
                line = text.count('\n', 0, at)
                found += [(line + l + 1, n, 'function')
                          for l, n in function_statics(text[at + 1:end])]
                statement = ''
            else:
                statement += ' {} '
            at = end + 1
            continue
        if c == ';':
            name = defines_mutable(statement.replace('\n', ' '))
            if name:
                found.append((text.count('\n', 0, start) + 1, name,
                              'namespace'))
            statement = ''
        elif c == '}':
            statement = ''
        else:
            if not statement.strip():
                start = at
            statement += c
        at += 1
    return found


state = {f: mutable_state(f) for f in files}
state = {f: found for f, found in state.items() if found}
namespace_state = sum(1 for found in state.values()
                      for _, _, kind in found if kind == 'namespace')
local_state = sum(1 for found in state.values()
                  for _, _, kind in found if kind == 'function')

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

print(f'mutable state: {namespace_state} at namespace scope, {local_state}'
      f' function-local statics, in {len(state)} files')
for f, found in sorted(state.items()):
    print(f'  {f}: ' + ', '.join(
        name + ('()' if kind == 'function' else '') for _, name, kind in found))

largest = len(cycles[0]) if cycles else 1
sys.exit(1 if largest > LARGEST_CYCLE_ALLOWED or
         len(globals_found) > HEADER_GLOBALS_ALLOWED or against_layers or
         calls_up else 0)
