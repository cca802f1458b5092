#!/usr/bin/env bash
# Makes the demo workspace under <build>/demo and starts the shell in it.
#   bash standins/make_demo.sh [build-dir]
# Drive C of the demo is <build>/demo/C:  C:\FS4\ sceneries and the simulator
# stand-ins, C:\KAV\ the shell's directory (KAVIRON.CFG, KEL03.EXE, Q.EXE, macro
# files), C:\LIB\ the scenery library.
# Files made in an earlier run are kept; KAVIRON_DEMO_FRESH=1 starts over.
# KAVIRON_DEMO_NORUN=1 only prepares the workspace; KAVIRON_DEMO_DIR puts it
# somewhere else than <build>/demo. KAVIRON_DEMO_DOS=1 installs the DOS test
# programs (run in DOSBox) instead of the host stand-ins: KEL03.EXE writes a report
# holding its command line, the others write UTILRUN.TXT with theirs.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-build}"
case "$build" in /*) ;; *) build="$repo/$build" ;; esac
bin="$build/bin"
standins="$bin/standins"
demo="${KAVIRON_DEMO_DIR:-$build/demo}"
drive="$demo/C"

for prog in kel03 standin mkscenery; do
  if [ ! -x "$standins/$prog" ]; then
    echo "missing $standins/$prog - run 'make' first" >&2
    exit 1
  fi
done

if [ "${KAVIRON_DEMO_FRESH:-}" = 1 ]; then rm -rf "$demo"; fi
mkdir -p "$drive/FS4" "$drive/KAV" "$drive/LIB"

# The demo's five sceneries (CHICAGO with a dynamic file; HONOLULU east of 60000).
"$standins/mkscenery" --demo "$drive/FS4"
[ -e "$drive/FS4/TOWN.SCN" ] || "$standins/mkscenery" --title "TOWN" --size 4000 "$drive/FS4/TOWN.SCN"
[ -e "$drive/LIB/HANGAR.SC0" ] || "$standins/mkscenery" --title "HANGAR" --size 3000 "$drive/LIB/HANGAR.SC0"
[ -e "$drive/LIB/TOWER.SC0" ] || "$standins/mkscenery" --title "TOWER" --size 2500 "$drive/LIB/TOWER.SC0"

# A stand-in for the scenery designer add-on's CONFIG.AD1, which kvmem shows and
# sets: the name CHICAGO.SC1, ten bytes of the add-on's own, then static 52800,
# dynamic 13200 and 20 objects (16-bit little-endian).
if [ ! -e "$drive/FS4/CONFIG.AD1" ]; then
  printf 'CHICAGO.SC1 \0\0\0\0\0\0\0\0\0\0\x40\xCE\x90\x33\x14\x00' > "$drive/FS4/CONFIG.AD1"
fi

# A source file with radio aids and library placements around Meigs Field, for
# the map (F5 at the main screen once it is loaded).
[ -e "$drive/KAV/MEIGSFLD.DAT" ] || cp "$repo/standins/demo/MEIGSFLD.DAT" "$drive/KAV/"

for f in "$repo"/data/*.MAC; do
  [ -e "$drive/KAV/$(basename "$f")" ] || cp "$f" "$drive/KAV/"
done
for f in KAVIRON.DOC KAVIRON.HLP; do
  if [ -e "$repo/data/$f" ]; then cp "$repo/data/$f" "$drive/KAV/$f"; fi
done

# The outside programs under their DOS names; the shell looks for the names as
# written (case-insensitively).
compiler="$standins/kel03"
utility="$standins/standin"
if [ "${KAVIRON_DEMO_DOS:-}" = 1 ]; then
  compiler="$bin/dos/KEL03.EXE"
  utility="$bin/dos/UTIL.EXE"
  if [ ! -e "$compiler" ] || [ ! -e "$utility" ]; then
    echo "missing $bin/dos/*.EXE - install nasm and run 'make'" >&2
    exit 1
  fi
  command -v dosbox >/dev/null || echo "note: dosbox is not installed (apt-get install dosbox)" >&2
fi
ln -sfn "$compiler" "$drive/KAV/KEL03.EXE"
ln -sfn "$utility" "$drive/KAV/Q.EXE"
for prog in FS4 PADMEND SHIFTSC PLANAR; do
  ln -sfn "$utility" "$drive/FS4/$prog.EXE"
done
# The system's own programs are taken from beside the shell (bin/), never from
# its directory: links that an earlier demo made there go.
for prog in KVPAD KVMEM KVGUIDE KVMAP; do
  if [ -L "$drive/KAV/$prog.EXE" ]; then rm -f "$drive/KAV/$prog.EXE"; fi
done

if [ ! -e "$drive/KAV/KAVIRON.CFG" ]; then
  printf 'C:\\FS4\\\r\nC:\\KAV\\\r\nC:\\LIB\\\r\n' > "$drive/KAV/KAVIRON.CFG"
fi

echo "Demo workspace: $drive (drive C:, the shell runs in C:\\KAV\\)"
echo "Outside programs log to $demo/standins.log"
if [ "${KAVIRON_DEMO_NORUN:-}" = 1 ]; then exit 0; fi
if [ ! -x "$bin/kaviron" ]; then
  echo "missing $bin/kaviron - run 'make' first" >&2
  exit 1
fi
cd "$drive/KAV"
export KAVIRON_DRIVES="C=$drive"
export KAVIRON_STANDIN_LOG="$demo/standins.log"
export KAVIRON_STANDIN_PAUSE="${KAVIRON_STANDIN_PAUSE:-2}"
exec "$bin/kaviron"
