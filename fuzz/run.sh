#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS seconds.
#   fuzz/run.sh [SECONDS] [target...]     (default 60 seconds, every target)
# Corpora live in build-fuzz/corpus/<target>; crashes are written to
# build-fuzz/crashes/ and make the script fail.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_PER_TARGET=${1:-60}
shift || true
# Absolute, so that a target changing its working directory still finds them.
BUILD=$(realpath -m "${FUZZ_BUILD_DIR:-build-fuzz}")
JOBS=${JOBS:-2}

command -v clang++ >/dev/null || { echo "clang is needed (apt-get install -y clang)"; exit 1; }
cmake -S . -B "$BUILD" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVIRON_FUZZ=ON >/dev/null
cmake --build "$BUILD" --target fuzz_targets -j "$JOBS"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$BUILD"/fuzz/*_fuzz; do targets+=("$(basename "$f")"); done
fi
mkdir -p "$BUILD/crashes"
status=0
for t in "${targets[@]}"; do
  mkdir -p "$BUILD/corpus/$t"
  seeds=()
  [ -d "fuzz/seeds/$t" ] && seeds+=("$PWD/fuzz/seeds/$t")
  echo "== $t for ${SECONDS_PER_TARGET}s"
  if ! "$BUILD/fuzz/$t" -max_total_time="$SECONDS_PER_TARGET" -print_final_stats=1 \
      -artifact_prefix="$BUILD/crashes/$t-" "$BUILD/corpus/$t" "${seeds[@]}"; then
    echo "!! $t found a failure (see $BUILD/crashes/)"
    status=1
  fi
done
exit $status
