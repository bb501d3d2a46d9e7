#!/bin/sh
# Checks the Debian package of a build tree: what it holds and what it
# depends on, then lintian, which must report no error and no warning.
# Without lintian (a machine that cannot install it) that last part is
# skipped, and says so.
set -eu
build=$1
deb=$(ls "$build"/runplot_*.deb)
contents=$(dpkg-deb --contents "$deb")
for file in ./usr/bin/runplot ./usr/share/man/man1/runplot.1.gz \
  ./usr/share/doc/runplot/copyright ./usr/share/doc/runplot/changelog.gz; do
  echo "$contents" | grep -q " $file\$" || {
    echo "package: $file missing from $deb" >&2
    exit 1
  }
done
depends=$(dpkg-deb --field "$deb" Depends)
for library in libc6 libtinfo6; do
  echo "$depends" | grep -q "$library" || {
    echo "package: no dependency on $library (Depends: $depends)" >&2
    exit 1
  }
done
if ! command -v lintian > /dev/null 2>&1; then
  echo "package: ok (lintian not installed: its check skipped)"
  exit 0
fi
lintian --fail-on error,warning --tag-display-limit 0 "$deb"
echo "package: ok, lintian clean"
