#!/usr/bin/env bash
# The export of norven-check is the same bytes however it is made: with one thread or several, to
# a file or to standard output, from the file or from standard input, and for a book cut into
# pieces by GNU parallel whose outputs are concatenated (the recipe of README, Very large books).
#
#   equal_outputs_test.sh NORVEN_CHECK WORK_DIR
set -euo pipefail
check=$1 work=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work/data"
python3 "$here/tricky_book.py" "$work/data" "$work/book.csv" 60000
python3 "$here/tricky_book.py" "$work/data" "$work/lines.csv" 60000 --single-lines

failed=0
same() {  # same EXPECTED ACTUAL WHAT
  if cmp -s "$1" "$2"; then echo "same: $3"; else echo "DIFFERENT: $3"; failed=1; fi
}

columns=(--data-dir "$work/data" --header --name 1 --postal 2 --address 3 --address2 4 --quiet)
for export in all error+unmatched; do
  for encoding in cp932 utf-8; do
    args=("${columns[@]}" --export "$export" --encoding "$encoding")
    ref=$work/ref-$export-$encoding.csv
    "$check" "${args[@]}" --jobs 1 --output "$ref" "$work/book.csv"
    for jobs in 2 3 8; do
      "$check" "${args[@]}" --jobs "$jobs" "$work/book.csv" >"$work/out.csv"
      same "$ref" "$work/out.csv" "--export $export --encoding $encoding: --jobs 1 to a file, --jobs $jobs to standard output"
    done
    "$check" "${args[@]}" - <"$work/book.csv" >"$work/out.csv"
    same "$ref" "$work/out.csv" "--export $export --encoding $encoding: the book from standard input"
    cat "$work/book.csv" | "$check" "${args[@]}" --jobs 2 - >"$work/out.csv"
    same "$ref" "$work/out.csv" "--export $export --encoding $encoding: the book through a pipe"
  done
done

# A UTF-8 book (decoded as it is read, its export in UTF-8 with a mark).
python3 -c 'import sys; open(sys.argv[2], "wb").write(open(sys.argv[1], "rb").read().decode("cp932").replace("山本", "𠮷田").encode("utf-8"))' \
  "$work/book.csv" "$work/utf8.csv"
"$check" "${columns[@]}" --jobs 1 --output "$work/ref-utf8.csv" "$work/utf8.csv"
for jobs in 2 8; do
  "$check" "${columns[@]}" --jobs "$jobs" - <"$work/utf8.csv" >"$work/out.csv"
  same "$work/ref-utf8.csv" "$work/out.csv" "UTF-8 book: --jobs 1 to a file, --jobs $jobs from and to a pipe"
done
"$check" "${columns[@]}" --encoding cp932 "$work/utf8.csv" >"$work/out.csv"
"$check" "${columns[@]}" --encoding cp932 --jobs 1 "$work/utf8.csv" >"$work/ref.csv"
same "$work/ref.csv" "$work/out.csv" "UTF-8 book, cp932 export: --jobs 1 and default"

# Pieces of about 300 kB, each with the header line, checked apart; the title line once.
if command -v parallel >/dev/null; then
  "$check" "${columns[@]}" --jobs 1 "$work/lines.csv" >"$work/ref.csv"
  {
    "$check" --title-only
    parallel --pipe --keep-order --header 1 --block 300k -j 3 \
      "$check" "${columns[@]}" --no-title --jobs 1 - <"$work/lines.csv"
  } >"$work/out.csv"
  same "$work/ref.csv" "$work/out.csv" "GNU parallel: pieces of the book checked apart, concatenated"

  # A UTF-8 book without a mark whose header and first pieces are ASCII: one run finds its
  # Japanese 1.5 MB in; the pieces are told the encoding, and the title comes in the same form.
  python3 - "$work/lines.csv" "$work/lines-utf8.csv" <<'PY'
import sys
lines = open(sys.argv[1], "rb").read().decode("cp932").split("\r\n", 1)[1]
ascii = "".join(f"n{i},9990001,Kou-ken Otsu-shi,\r\n" for i in range(50000))
open(sys.argv[2], "wb").write(("name,postal,address,address2\r\n" + ascii + lines).encode("utf-8"))
PY
  "$check" "${columns[@]}" --jobs 1 "$work/lines-utf8.csv" >"$work/ref.csv"
  {
    "$check" --title-only --input-encoding utf-8
    parallel --pipe --keep-order --header 1 --block 300k -j 3 \
      "$check" "${columns[@]}" --no-title --input-encoding utf-8 --jobs 1 - <"$work/lines-utf8.csv"
  } >"$work/out.csv"
  same "$work/ref.csv" "$work/out.csv" "GNU parallel, UTF-8 book: pieces checked apart, concatenated"
else
  echo "GNU parallel is not installed (scripts/install-packages installs it)"
  failed=1
fi
rm -rf "$work"
exit $failed
