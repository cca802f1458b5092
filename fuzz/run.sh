#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS seconds.
#   fuzz/run.sh [SECONDS] [target...]     (default 60 seconds, every target)
# JOBS (default 2) targets run at a time. Corpora live in build-fuzz/corpus/<target>,
# each run's output in build-fuzz/logs/<target>.log; crashes are written to
# build-fuzz/crashes/ and make the script fail.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_PER_TARGET=${1:-60}
shift || true
# Absolute, so that a target changing its working directory still finds them.
BUILD=$(realpath -m "${FUZZ_BUILD_DIR:-build-fuzz}")
JOBS=${JOBS:-2}

command -v clang++ >/dev/null || { echo "clang is needed (apt-get install -y clang)"; exit 1; }
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$BUILD" -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVIRON_FUZZ=ON "${launcher[@]}" >/dev/null
cmake --build "$BUILD" --target fuzz_targets -j "$JOBS"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$BUILD"/fuzz/*_fuzz; do targets+=("$(basename "$f")"); done
fi
mkdir -p "$BUILD/crashes" "$BUILD/logs"
# JOBS targets run at a time; none is left running if this script is stopped.
trap 'kill $(jobs -p) 2>/dev/null || true' EXIT
fuzz_one() {
  local t=$1 seeds=()
  mkdir -p "$BUILD/corpus/$t"
  [ -d "fuzz/seeds/$t" ] && seeds+=("$PWD/fuzz/seeds/$t")
  "$BUILD/fuzz/$t" -max_total_time="$SECONDS_PER_TARGET" -print_final_stats=1 \
    -artifact_prefix="$BUILD/crashes/$t-" "$BUILD/corpus/$t" "${seeds[@]}" >"$BUILD/logs/$t.log" 2>&1
}
status=0
pids=()
names=()
finish_first() {
  local ok=0
  wait "${pids[0]}" || ok=$?
  echo "== ${names[0]} for ${SECONDS_PER_TARGET}s"
  tail -n 25 "$BUILD/logs/${names[0]}.log"
  if [ "$ok" != 0 ]; then
    echo "!! ${names[0]} found a failure (see $BUILD/crashes/ and $BUILD/logs/${names[0]}.log)"
    status=1
  fi
  pids=("${pids[@]:1}")
  names=("${names[@]:1}")
}
for t in "${targets[@]}"; do
  fuzz_one "$t" &
  pids+=($!)
  names+=("$t")
  if [ ${#pids[@]} -ge "$JOBS" ]; then finish_first; fi
done
while [ ${#pids[@]} -gt 0 ]; do finish_first; done
exit $status
