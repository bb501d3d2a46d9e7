#!/bin/sh
# Checks the Debian package of a build tree: what it holds and what it
# depends on, that its copyright file gives the licence of LICENSE,
# then lintian, which must report no error and no warning, and, asked
# for every tag (-I --pedantic), no missing hardening and no unneeded
# section.  Without lintian (a machine that cannot install it) that
# last part is skipped, and says so.
set -eu
build=$1
source=$(cd "$(dirname "$0")/.." && pwd)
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

# The copyright file is machine-readable: every paragraph's licence is
# Expat, and its text is that of LICENSE after the copyright line, as
# the format writes it (one leading space, "." for an empty line).
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg-deb --fsys-tarfile "$deb" |
  tar -xO ./usr/share/doc/runplot/copyright > "$scratch/copyright"
head -n 1 "$scratch/copyright" |
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' || {
  echo "package: the copyright file is not in the machine-readable format" >&2
  exit 1
}
licences=$(grep '^License:' "$scratch/copyright" | sort -u)
[ "$licences" = "License: Expat" ] || {
  echo "package: copyright licences are not Expat alone: $licences" >&2
  exit 1
}
grep -q '^Copyright (c) [0-9]* ' "$source/LICENSE" &&
  grep -qx 'MIT License' "$source/LICENSE" || {
  echo "package: LICENSE is not the MIT licence" >&2
  exit 1
}
sed -n '/^Copyright (c)/,$p' "$source/LICENSE" | sed '1,2d; s/^$/./; s/^/ /' \
  > "$scratch/expected"
awk '{ line[NR] = $0 } /^License: Expat$/ { from = NR + 1 }
  END { for (i = from; i <= NR; i++) print line[i] }' "$scratch/copyright" \
  > "$scratch/given"
diff -u "$scratch/expected" "$scratch/given" > "$scratch/diff" || {
  echo "package: the copyright file's Expat text is not that of LICENSE:" >&2
  cat "$scratch/diff" >&2
  exit 1
}

# A packaged binary keeps no .comment section (checked here too, since
# lintian may be missing).
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/bin/runplot > "$scratch/runplot"
if readelf -SW "$scratch/runplot" | grep -q ' \.comment '; then
  echo "package: usr/bin/runplot has a .comment section" >&2
  exit 1
fi

if ! command -v lintian > /dev/null 2>&1; then
  echo "package: ok (lintian not installed: its check skipped)"
  exit 0
fi
lintian --fail-on error,warning --tag-display-limit 0 "$deb"
lintian -I --pedantic --tag-display-limit 0 "$deb" > "$scratch/tags" 2>&1 || true
if grep -E ' (hardening-[a-z-]+|binary-has-unneeded-section) ' "$scratch/tags" >&2; then
  echo "package: lintian reports missing hardening or an unneeded section" >&2
  exit 1
fi
echo "package: ok, lintian clean"
