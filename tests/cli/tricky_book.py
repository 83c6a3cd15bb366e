#!/usr/bin/env python3
"""Writes an invented postal data file and a book that is hard to cut into pieces (cp932).

    tricky_book.py DATA_DIR BOOK RECORDS [--single-lines]

The postal data (DATA_DIR/KEN_ALL.CSV) has three prefectures, codes with several lines, a town
that is not listed and one with buildings left out. The book cycles through records of every
verdict written in awkward ways: blanks, commas and doubled quotes in fields, full-width codes,
empty lines, lone CR and lone LF line ends, a stray quote that joins lines, a quoted field over two
lines (left out with --single-lines, for tools that cut books at every line break), and now and
then a very long line. The first line is a header.
"""

import sys

POSTAL = [
    ("9990001", "甲県", "乙市", "丙町"),
    ("9990002", "甲県", "乙市", "以下に掲載がない場合"),
    ("9990003", "甲県", "乙市", "丁町（次のビルを除く）"),
    ("9990004", "甲県", "乙市", "戊町（１～３丁目）"),
    ("9990004", "甲県", "乙市", "己町"),
    ("8880001", "丁県", "戊市", "庚町"),
    ("8880002", "丁県", "戊市", "辛町"),
    ("7770001", "辛県", "壬市", "癸町"),
]


def ken_all_line(code, pref, city, town):
    return ",".join(["01101", '"060  "', f'"{code}"', '"ｱ"', '"ｲ"', '"ｳ"', f'"{pref}"', f'"{city}"',
                     f'"{town}"', "0", "0", "1", "0", "0", "0"])


def records(single_lines):
    yield "山田 太郎,〒999-0001,甲県乙市丙町1-2,ハイツ 101,03-1234-5678"
    yield '"鈴木, 花子",９９９－０００２,甲県乙市どこか,,'
    yield '佐藤,9990003,"甲県 乙市丁町 ""本館""",,'
    yield "田中,9990004,甲県乙市己町5,,"
    yield "伊藤,8880001,戊市庚町,,"
    yield "渡辺,8880002,丁県戊市壬町,,"
    yield "山本,1234567,甲県,,"
    yield "中村,,,,"
    yield "小林,7770001,辛県壬市癸町,\t,x"
    yield ""
    yield "加藤,   ,甲県乙市丙町, ,"
    yield 'x""y,9990001,甲県乙市丙町,z,'
    yield "吉田,ｷﾞ8880001,丁県戊市庚町,,"
    if not single_lines:
        yield '"複数\r\n行",9990001,"甲県乙市\r\n丙町",,'
        yield 'a"b,9990001,甲県乙市丙町\r\nc,d"e,8880001'


def main():
    data_dir, book, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
    single_lines = "--single-lines" in sys.argv[4:]
    with open(f"{data_dir}/KEN_ALL.CSV", "wb") as f:
        for line in POSTAL:
            f.write((ken_all_line(*line) + "\r\n").encode("cp932"))
    variants = list(records(single_lines))
    ends = ["\r\n", "\r\n", "\n", "\r\n", "\r"] if not single_lines else ["\r\n", "\n"]
    out = ["氏名,郵便番号,住所,建物,電話番号\r\n"]
    for i in range(count):
        text = variants[i % len(variants)]
        if i % 997 == 500:
            text = "長" * 40000 + ",9990001,甲県乙市丙町" + "丙" * 30000 + ",,"
        out.append(text + ends[i % len(ends)])
    with open(book, "wb") as f:
        f.write("".join(out).encode("cp932"))


if __name__ == "__main__":
    main()
