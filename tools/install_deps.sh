#!/bin/sh
# Installs the Debian packages that building and testing need, when any
# is missing.  As root it runs apt-get; otherwise it names the packages.
#   tools/install_deps.sh build   compiler, CMake, terminfo, GoogleTest,
#                                 Python
#   tools/install_deps.sh check   also tmux and the locale sources for
#                                 the end-to-end tests, and as root
#                                 DOSBox, Xvfb, xterm and xdotool (the
#                                 tests that run a written PRT.BAT or an
#                                 xterm skip without them)
#   tools/install_deps.sh deb     dpkg-shlibdeps for the package's
#                                 Depends, and as root lintian
#   tools/install_deps.sh all     also clang, its sanitizer runtime, the
#                                 linters, Google Benchmark and what
#                                 deb needs
set -eu
level=${1:-build}
need=""
optional=""
want() { need="$need $1"; }
command -v cmake >/dev/null 2>&1 || want cmake
command -v ninja >/dev/null 2>&1 || want ninja-build
command -v g++ >/dev/null 2>&1 || want g++
[ -f /usr/include/term.h ] || want libncurses-dev
[ -d /usr/include/gtest ] || want libgtest-dev
# The test of the architecture's figures, found when the build is set up.
command -v python3 >/dev/null 2>&1 || want python3
if [ "$level" = check ] || [ "$level" = all ]; then
  command -v tmux >/dev/null 2>&1 || want tmux
  command -v dosbox >/dev/null 2>&1 || optional="$optional dosbox"
  # The xterm test runs xterm under Xvfb and types with xdotool.
  command -v Xvfb >/dev/null 2>&1 || optional="$optional xvfb"
  command -v xterm >/dev/null 2>&1 || optional="$optional xterm"
  command -v xdotool >/dev/null 2>&1 || optional="$optional xdotool"
  # localedef and the locale sources: a test types in an ISO-8859-1
  # locale made into a scratch folder.
  { command -v localedef >/dev/null 2>&1 &&
    [ -f /usr/share/i18n/charmaps/ISO-8859-1.gz ] &&
    [ -f /usr/share/i18n/locales/fr_FR ]; } || want locales
fi
if [ "$level" = deb ] || [ "$level" = all ]; then
  command -v dpkg-shlibdeps >/dev/null 2>&1 || want dpkg-dev
  command -v lintian >/dev/null 2>&1 || optional="$optional lintian"
fi
if [ "$level" = all ]; then
  command -v clang++ >/dev/null 2>&1 || want clang
  command -v clang-tidy >/dev/null 2>&1 || want clang-tidy
  command -v clang-format >/dev/null 2>&1 || want clang-format
  command -v cppcheck >/dev/null 2>&1 || want cppcheck
  [ -d /usr/include/benchmark ] || want libbenchmark-dev
  # The sanitizer and fuzzer runtimes of clang.
  ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.asan-*.a \
    >/dev/null 2>&1 || want libclang-rt-dev
fi
[ -z "$need$optional" ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  [ -z "$need" ] && exit 0
  echo "missing packages:$need (install them with: sudo apt-get install$need)" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update
[ -z "$need" ] || apt-get install -y $need
[ -z "$optional" ] || apt-get install -y $optional ||
  echo "not installed:$optional (the tests that need it skip)" >&2
