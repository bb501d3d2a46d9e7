#!/bin/sh
# Runs every fuzz target for a bounded time on a copy of its committed
# seed corpus (fuzz/corpus/<target>/), so new inputs do not pile up in
# the source tree.  FUZZ_SECONDS sets the time per target.
set -eu
bin=${1:-build-fuzz/fuzz}
seconds=${FUZZ_SECONDS:-30}
src=$(cd "$(dirname "$0")" && pwd)
status=0
for target in "$bin"/*_fuzz; do
  name=$(basename "$target")
  work=$(mktemp -d)
  if [ -d "$src/corpus/$name" ]; then cp -R "$src/corpus/$name/." "$work/"; fi
  echo "== $name ($seconds s)"
  if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$bin/$name-" "$work" 2>"$bin/$name.log"; then
    echo "$name: FAILED, see $bin/$name.log"
    status=1
  fi
  tail -n 1 "$bin/$name.log"
  rm -rf "$work"
done
exit $status
