#!/usr/bin/env python3
"""Runs two norven-check builds on the same address books and compares their output byte for byte.

Used to show that a change keeps results identical: the generator's books (a clean one and one with
many faulty records), and a tricky book made from them (quoted fields holding commas, quotes and
line breaks, blanks and tabs around fields, empty records and empty lines, a header), each in all three
match modes, with several column choices and export filters. The books are made at run time from
the postal data and never kept.

usage: compare_checks.py BEFORE AFTER KEN_ALL_ZIP WORKDIR [--records N]
"""
import argparse
import os
import random
import subprocess
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))


def tricky_book(source, out, seed):
    """Rewrites a generated book's records with the hard parts of CSV."""
    rng = random.Random(seed)
    with open(source, "rb") as f:
        lines = f.read().split(b"\r\n")
    header, records = lines[0], [l for l in lines[1:] if l]
    rows = [header]
    for line in records[:5000]:
        fields = line.split(b",")
        kind = rng.randrange(10)
        if kind == 0:
            fields[2] = b'"' + fields[2] + b',' + b'\xe3\x81\x82'.decode("utf-8").encode("cp932") + b'"'
        elif kind == 1:
            fields[0] = b'"' + fields[0].replace(b'"', b'""') + b' ""x""' + b'"'
        elif kind == 2:
            fields[3] = b'"' + fields[3] + b'\r\n2F"'
        elif kind == 3:
            fields[1] = b"  " + fields[1] + b"\t"
        elif kind == 4:
            fields[4] = b'"' + fields[4] + b'"'
        elif kind == 5:
            fields = [b""] * len(fields)
        elif kind == 6:
            fields[2] = b" " + fields[2] + b" "
        elif kind == 7:
            rows.append(b"")
        rows.append(b",".join(fields))
    with open(out, "wb") as f:
        f.write(b"\r\n".join(rows) + b"\r\n")


def run(binary, data_dir, book, args):
    cmd = [binary, "--data-dir", data_dir, "--quiet"] + args + [book]
    p = subprocess.run(cmd, capture_output=True)
    return p.returncode, p.stdout, p.stderr


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("before")
    ap.add_argument("after")
    ap.add_argument("ken_all_zip")
    ap.add_argument("workdir")
    ap.add_argument("--records", type=int, default=100000)
    a = ap.parse_args()

    data = os.path.join(a.workdir, "data")
    os.makedirs(data, exist_ok=True)
    if not os.path.exists(os.path.join(data, "KEN_ALL.CSV")):
        with zipfile.ZipFile(a.ken_all_zip) as z:
            z.extract("KEN_ALL.CSV", data)
    gen = os.path.join(HERE, "gen_address_book.py")
    books = {}
    for name, errors in (("clean", "1"), ("faulty", "20")):
        path = os.path.join(a.workdir, f"book-{name}.csv")
        if not os.path.exists(path):
            subprocess.run([sys.executable, gen, os.path.join(data, "KEN_ALL.CSV"), path,
                            "--records", str(a.records), "--errors", errors, "--seed", "11"],
                           check=True)
        books[name] = path
    books["tricky"] = os.path.join(a.workdir, "book-tricky.csv")
    tricky_book(books["faulty"], books["tricky"], 5)
    # A record with too few fields half way: the format error and its line number must match.
    books["short"] = os.path.join(a.workdir, "book-short.csv")
    with open(books["tricky"], "rb") as f:
        lines = f.read().split(b"\r\n")
    lines[2500] = lines[2500].split(b",")[0]
    with open(books["short"], "wb") as f:
        f.write(b"\r\n".join(lines))

    columns = [
        ["--header", "--name", "1", "--postal", "2", "--address", "3", "--address2", "4"],
        ["--header", "--postal", "2", "--address", "3"],
        ["--name", "1", "--name2", "5", "--postal", "2", "--address", "4", "--address2", "3"],
    ]
    exports = ["all", "error+unmatched", "partial", "ok"]
    compared = differ = 0
    for book_name, book in books.items():
        for mode in ("all", "skip-prefecture", "none"):
            for ci, cols in enumerate(columns):
                for export in exports if ci == 0 else ["all"]:
                    args = cols + ["--mode", mode, "--export", export]
                    before = run(a.before, data, book, args)
                    after = run(a.after, data, book, args)
                    compared += 1
                    if before != after:
                        differ += 1
                        print(f"DIFFERENT: {book_name} {' '.join(args)}")
                        print(f"  exit {before[0]} / {after[0]}, {len(before[1])} / {len(after[1])} bytes")
    print(f"{compared} runs compared, {differ} different")
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
