#!/bin/sh
# Runs every fuzz target for a bounded time on a copy of its committed
# seed corpus (fuzz/corpus/<target>/), so new inputs do not pile up in
# the source tree.  FUZZ_SECONDS sets the time per target.  The key
# decoder runs a second time on inputs up to 1 MiB, as a terminal or a
# pipe may send them, starting from a generated seed of that size: an
# escape sequence that never ends.
set -eu
bin=${1:-build-fuzz/fuzz}
seconds=${FUZZ_SECONDS:-30}
src=$(cd "$(dirname "$0")" && pwd)
status=0

# fuzz TARGET LOG [FLAGS...]: one run on the corpus in $work.
fuzz() {
  target=$1 log=$2
  shift 2
  echo "== $(basename "$log" .log) ($seconds s)"
  if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      "$@" -artifact_prefix="$bin/$name-" "$work" 2>"$log"; then
    echo "$name: FAILED, see $log"
    status=1
  fi
  tail -n 1 "$log"
}

for target in "$bin"/*_fuzz; do
  name=$(basename "$target")
  work=$(mktemp -d)
  if [ -d "$src/corpus/$name" ]; then cp -R "$src/corpus/$name/." "$work/"; fi
  fuzz "$target" "$bin/$name.log"
  if [ "$name" = key_decoder_fuzz ]; then
    # First byte: a terminal's decoder, reads of 32 bytes.
    { printf '\370\033['; head -c 1048570 /dev/zero | tr '\000' '1'; } \
      >"$work/endless_sequence"
    fuzz "$target" "$bin/$name-long.log" -max_len=1048576
  fi
  rm -rf "$work"
done
exit $status
