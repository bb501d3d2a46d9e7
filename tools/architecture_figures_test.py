#!/usr/bin/env python3
"""The architecture figures on small trees: each fault fails them."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                      'architecture_figures.py')

# A tree that keeps to the layers: a stage on the DOS services, the
# terminal on the PC model.
SOUND = {
    'console/pc/screen.h': '#pragma once\nvoid Draw();\n',
    'console/pc/screen.cc': '#include "console/pc/screen.h"\nvoid Draw() {}\n',
    'console/dos/paths.h': '#pragma once\n#include "console/pc/screen.h"\n',
    'console/dos/paths.cc': '#include "console/dos/paths.h"\n',
    'console/terminal/terminal.h': '#pragma once\nvoid StartHost();\n',
    'console/terminal/terminal.cc':
        '#include "console/terminal/terminal.h"\n'
        '#include "console/pc/screen.h"\nvoid StartHost() { Draw(); }\n',
    'stages/stage.cc': '#include "console/dos/paths.h"\n'
                       'void Stage() { Draw(); }\n',
    'app/main.cc': '#include "console/terminal/terminal.h"\n'
                   '#include "stages/stage.h"\n'
                   'int main() { StartHost(); }\n',
}


def figures(changes):
    with tempfile.TemporaryDirectory() as tree:
        for path, text in {**SOUND, **changes}.items():
            os.makedirs(os.path.dirname(os.path.join(tree, path)),
                        exist_ok=True)
            with open(os.path.join(tree, path), 'w') as out:
                out.write(text)
        run = subprocess.run([sys.executable, SCRIPT, tree],
                             capture_output=True, text=True)
        return run.returncode, run.stdout


class Figures(unittest.TestCase):
    def test_sound_tree_passes(self):
        status, out = figures({})
        self.assertEqual(status, 0, out)
        self.assertIn('largest include cycle: 1 modules', out)

    def test_each_fault_fails(self):
        cases = {
            'a stage includes the terminal': (
                {'stages/stage.cc': '#include "console/terminal/terminal.h"\n'},
                'stages/stage.cc includes console/terminal/terminal.h'),
            'a stage calls the terminal': (
                {'stages/stage.cc': 'void Stage() { StartHost(); }\n'},
                'stages/stage.cc:1: StartHost'),
            'the DOS services call the terminal': (
                {'console/dos/paths.cc': 'void Go() {\n  StartHost();\n}\n'},
                'console/dos/paths.cc:2: StartHost'),
            'an include cycle of four': (
                {'console/dos/a.h': '#include "console/dos/b.h"\n',
                 'console/dos/b.h': '#include "console/dos/c.h"\n',
                 'console/dos/c.h': '#include "console/dos/d.h"\n',
                 'console/dos/d.h': '#include "console/dos/a.h"\n'},
                'cycle: console/dos/a console/dos/b console/dos/c '
                'console/dos/d'),
        }
        for name, (changes, shown) in cases.items():
            with self.subTest(name):
                status, out = figures(changes)
                self.assertEqual(status, 1, out)
                self.assertIn(shown, out)

    def test_mutable_state_is_counted(self):
        status, out = figures({'console/dos/state.cc': '''
namespace {
int Count = 0;                     // mutable
const char* Name = "x";            // a pointer to constant text: mutable
const char* const Fixed = "x";     // constant
constexpr int Limit = 3;           // constant
const std::string Text = Make();   // constant
struct Kept { int Depth; } ;
Kept KeptState;                    // mutable
}  // namespace
int Next() {
  static int calls = 0;            // mutable
  static const int first = Next(); // constant
  return ++calls;
}
'''})
        self.assertEqual(status, 0, out)
        self.assertIn('mutable state: 3 at namespace scope, 1 function-local'
                      ' statics, in 1 files', out)
        self.assertIn('console/dos/state.cc: Count, Name, KeptState, calls()',
                      out)


if __name__ == '__main__':
    unittest.main()
