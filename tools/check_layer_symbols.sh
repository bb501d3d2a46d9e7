#!/bin/sh
# Fails when a program holds code of a layer it must not stand on: any
# symbol that the layer's library defines (globally, not weakly: inline
# functions and templates are shared by every layer) and the program
# defines too.  The build links each test program with its layer and
# those below; this keeps a test helper or a new link from bringing a
# higher layer in unseen.
#
#     sh tools/check_layer_symbols.sh NM PROGRAM LIBRARY
set -eu
nm=$1
program=$2
library=$3
strong='$2 ~ /^[TDBR]$/ { print $1 }'
layer=$(mktemp)
found=$(mktemp)
trap 'rm -f "$layer" "$found"' EXIT
"$nm" -P --defined-only "$library" 2>/dev/null | awk "$strong" | sort -u > "$layer"
test -s "$layer" || { echo "no symbols read from $library" >&2; exit 2; }
"$nm" -P --defined-only "$program" | awk '{ print $1 }' | sort -u |
  comm -12 "$layer" - > "$found"
if test -s "$found"; then
  echo "$(basename "$program") holds $(wc -l < "$found") symbols of $(basename "$library"):" >&2
  if command -v c++filt > /dev/null 2>&1; then
    head -20 "$found" | c++filt | sed 's/^/  /' >&2
  else
    head -20 "$found" | sed 's/^/  /' >&2
  fi
  exit 1
fi
echo "$(basename "$program"): none of $(wc -l < "$layer") symbols of $(basename "$library")"
