#!/usr/bin/env bash
# Measures the programs on an 80x25 pseudo-terminal with bench/ptybench and prints
# one table: start-up (first settled frame, its bytes), idle CPU and output, peak
# memory, and the bytes and settle time of a few steps.
#   bench/run.sh [BUILD_DIR]        BENCH_IDLE=seconds of idling (default 5)
# Also runs every other *_bench program of the build (their own tables follow).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
BIN="$(cd "$BUILD/bin" && pwd)"
export KAVIRON_BIN="$BIN"
IDLE=${BENCH_IDLE:-5}
# The benchmark programs are not part of the ordinary build.
cmake --build "$BUILD" --target benchmarks -j "${JOBS:-2}"

WORK=$(mktemp -d /tmp/kaviron-bench-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP
RESULTS="$WORK/results.tsv"
: > "$RESULTS"

run() {  # run LABEL ptybench-arguments...
  local label=$1
  shift
  if ! "$BIN/ptybench" --label "$label" --tsv --idle "$IDLE" --repeat 5 "$@" >> "$RESULTS" 2> "$WORK/err"; then
    echo "$label: $(cat "$WORK/err")" >&2
  fi
}

if [ -x "$BIN/kaviron" ]; then
  mkdir -p "$WORK/kav"
  run kaviron --cwd "$WORK/kav" --env "KAVIRON_DRIVES=C=$WORK/kav" --env COLORTERM=truecolor \
    --ready Files -- "$BIN/kaviron"
fi

# The editors on the same 500-line file, with the same steps.
mkdir -p "$WORK/pad"
for i in $(seq 1 500); do
  printf 'Line %03d of the benchmark text, with a few words to wrap and scroll.\r\n' "$i"
done > "$WORK/pad/BENCH.TXT"
EDIT_STEPS=(--step "type a character=x" --step "30 x Down=$(printf '{Down}%.0s' $(seq 30))"
            --step "Down (scroll)={Down}" --step "PgDn={PgDn}")
if [ -x "$BIN/kvpad" ]; then
  cp "$WORK/pad/BENCH.TXT" "$WORK/pad/KVPAD.TXT"
  run kvpad --cwd "$WORK/pad" --env "KAVIRON_DRIVES=C=$WORK/pad" --env COLORTERM=truecolor \
    "${EDIT_STEPS[@]}" -- "$BIN/kvpad" KVPAD.TXT
fi
if command -v nano >/dev/null; then
  cp "$WORK/pad/BENCH.TXT" "$WORK/pad/NANO.TXT"
  run nano --cwd "$WORK/pad" "${EDIT_STEPS[@]}" -- "$(command -v nano)" --ignorercfiles NANO.TXT
fi

# The memory manager on a simulator directory with a few sceneries; the help viewer
# with the delivered help file: a move in its keyword list, then a topic and one
# line down in its viewer (the closing Home puts repeated runs back at the top).
if [ -x "$BIN/kvmem" ]; then
  mkdir -p "$WORK/mem/FS4"
  printf 'C:\\FS4\\\r\nC:\\\r\nC:\\\r\n' > "$WORK/mem/KAVIRON.CFG"
  printf 'CHICAGO.SC1 0123456789\x10\x27\x20\x4e\x0a\x00' > "$WORK/mem/FS4/CONFIG.AD1"
  for n in CHICAGO MEIGSFLD NEWYORK; do head -c 30000 /dev/zero > "$WORK/mem/FS4/$n.SC1"; done
  head -c 8000 /dev/zero > "$WORK/mem/FS4/CHICAGO.DY1"
  run kvmem --cwd "$WORK/mem" --env "KAVIRON_DRIVES=C=$WORK/mem" --env COLORTERM=truecolor \
    --ready "EDIT  LOAD" -- "$BIN/kvmem"
fi
if [ -x "$BIN/kvguide" ]; then
  mkdir -p "$WORK/guide/KAV"
  printf 'C:\\\r\nC:\\KAV\\\r\nC:\\\r\n' > "$WORK/guide/KAVIRON.CFG"
  cp data/KAVIRON.HLP "$WORK/guide/KAV/"
  run kvguide --cwd "$WORK/guide" --env "KAVIRON_DRIVES=C=$WORK/guide" --env COLORTERM=truecolor \
    --ready "[Function]" --step "keyword list, one move={Down}" --step "open the topic FIND={Home}$(printf '{Down}%.0s' $(seq 9)){Enter}{Home}" \
    --step "help viewer, one line={Down}" -- "$BIN/kvguide"
fi

echo "pseudo-terminal 80x25; idle over ${IDLE} s; step times are the median of 5 runs"
awk -F'\t' 'BEGIN { printf "%-9s %-32s %s\n", "program", "measure", "value"; }
            { v = $3; if (NF > 3) v = $3 "  " $4; printf "%-9s %-32s %s\n", $1, $2, v; }' "$RESULTS"

for b in "$BIN"/*_bench; do
  [ -x "$b" ] || continue
  echo
  # Their temporary trees go below ours, which goes however the run ends.
  TMPDIR="$WORK" "$b" || echo "$(basename "$b") failed" >&2
done
