#!/usr/bin/env bash
# The window run against norven-check on address books generated from the real postal data.
# Usage: run_gui_bench.sh NORVEN_CHECK GUI_RUN_BENCH KEN_ALL_ZIP WORK_DIR [--OPTION VALUE...]
#            [RECORDS...]
# Options go to gui_run_bench as they are (e.g. --results-open 1, --jobs 1).
# The books and the unpacked postal data stay in WORK_DIR (inside the build tree), never in the
# repository.
set -euo pipefail
check=$1 gui=$2 zip=$3 work=$4
shift 4
options=()
while [ $# -ge 2 ] && [[ $1 == --* ]]; do
  options+=("$1" "$2")
  shift 2
done
records=("$@")
[ ${#records[@]} -gt 0 ] || records=(100000)
here=$(cd "$(dirname "$0")" && pwd)

mkdir -p "$work/program/data"
[ -f "$work/program/data/KEN_ALL.CSV" ] || unzip -o -q "$zip" -d "$work/program/data"
# Both sides match everything (the settings file's default).
printf '%s\r\n' "住所照合チェック処理：すべての照合を行う" | iconv -f UTF-8 -t CP932 \
  > "$work/program/data/setup.dat"

for n in "${records[@]}"; do
  book="$work/book-$n.csv"
  [ -f "$book" ] || python3 "$here/gen_address_book.py" "$work/program/data/KEN_ALL.CSV" "$book" \
    --records "$n"
  echo "== $n records"
  repeat=3
  [ "$n" -le 100000 ] || repeat=2  # the second run replaces a full results window
  # As many command-line runs as window runs, for medians taken in the same session.
  for ((r = 0; r < repeat; ++r)); do
    rm -f "$work/out-$n.csv"
    /usr/bin/time -f "norven-check: %e s wall, %U s user + %S s system, peak memory %M KiB" \
      "$check" --data-dir "$work/program/data" --header --name 1 --postal 2 --address 3 \
      --address2 4 --export all --quiet --output "$work/out-$n.csv" "$book"
  done
  "$gui" "$work/program" "$book" --repeat "$repeat" ${options[@]+"${options[@]}"}
done
