#!/bin/sh
# Installs the build tree into a scratch prefix and checks what a user
# gets: the program, which answers --version, its manual page, and its
# copyright file and changelog.
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" --strip > /dev/null
test -x "$prefix/bin/runplot"
"$prefix/bin/runplot" --version | grep -q '^runplot [0-9]'
page="$prefix/share/man/man1/runplot.1.gz"
gzip -t "$page"
gzip -dc "$page" | grep -q '^\.TH RUNPLOT 1'
if command -v groff > /dev/null 2>&1; then
  gzip -dc "$page" | groff -man -Tutf8 -ww -z
fi
test -s "$prefix/share/doc/runplot/copyright"
gzip -t "$prefix/share/doc/runplot/changelog.gz"
echo "install: ok"
