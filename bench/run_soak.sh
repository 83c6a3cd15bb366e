#!/usr/bin/env bash
# Usage: bench/run_soak.sh BUILD_DIR [RECORDS] [RUNS]
# Generates a book from the real postal data (../shared) into BUILD_DIR/bench-soak and runs
# soak_runs on it. Nothing generated is kept in the repository.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?build dir}
records=${2:-1000000}
runs=${3:-10}
work="$build/bench-soak"
mkdir -p "$work/data"
[[ -f "$work/data/KEN_ALL.CSV" ]] || (cd "$work/data" && cmake -E tar xf "$root/../shared/data/ken_all.zip")
book="$work/book-$records.csv"
[[ -f "$book" ]] || python3 "$root/bench/gen_address_book.py" --records "$records" "$work/data/KEN_ALL.CSV" "$book"
/usr/bin/time -v "$build/bin/soak_runs" "$work/data" "$book" "$runs" 2> "$work/time.txt"
grep -E 'Maximum resident|Elapsed' "$work/time.txt"
