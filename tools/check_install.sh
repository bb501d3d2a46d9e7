#!/bin/sh
# Installs the build tree into a scratch prefix and checks what a user
# gets: the program, which answers --version, and its manual page.
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" --strip > /dev/null
test -x "$prefix/bin/runplot"
"$prefix/bin/runplot" --version | grep -q '^runplot [0-9]'
page="$prefix/share/man/man1/runplot.1"
test -f "$page"
grep -q '^\.TH RUNPLOT 1' "$page"
if command -v groff > /dev/null 2>&1; then
  groff -man -Tutf8 -ww -z "$page"
fi
echo "install: ok"
