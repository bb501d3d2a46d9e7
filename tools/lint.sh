#!/bin/sh
# Static analysis of the program's own sources: clang-tidy on the
# compile database of build/, then cppcheck.  Both must be clean.
set -eu
cd "$(dirname "$0")/.."
sources=$(git ls-files 'console/*.cc' 'app/*.cc' 'stages/*.cc' 'drawlist/*.cc' 'output/*.cc' | grep -v '_test\.cc$')
echo "clang-tidy: $(echo "$sources" | wc -w) files"
printf '%s\n' $sources | xargs -P "$(nproc)" -n 4 clang-tidy -p build --quiet
echo "cppcheck"
cppcheck --quiet --error-exitcode=1 --std=c++20 --language=c++ \
  --enable=warning,performance,portability --inline-suppr \
  --suppress=missingIncludeSystem -I . $sources
echo "clang-format"
git ls-files '*.cc' '*.h' | xargs clang-format --dry-run -Werror
echo "lint: clean"
