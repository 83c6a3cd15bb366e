#!/usr/bin/env python3
"""Writes a realistic address book CSV (cp932, CR LF, header line) for benchmarks.

Codes and addresses come from the postal data file given on the command line, written the ways
people type them: with and without hyphen, with 〒, in full-width digits, the prefecture left out,
a blank between prefecture and city, katakana in half-width, block numbers in several forms,
buildings in a second address column. A few percent of the records carry errors (a code that does
not exist, a digit missing, an address that belongs to another code, no code at all).

Columns: 氏名,郵便番号,住所,建物,電話番号  (name 1, postal code 2, address 3 and 4)

The book is made at run time from the postal data and is never kept in the repository.
"""

import argparse
import csv
import random
import sys
import unicodedata

FAMILY = ["佐藤", "鈴木", "高橋", "田中", "伊藤", "渡辺", "山本", "中村", "小林", "加藤", "吉田",
          "山田", "佐々木", "山口", "松本", "井上", "木村", "林", "斎藤", "清水", "山崎", "森",
          "池田", "橋本", "阿部", "石川", "山下", "中島", "石井", "小川", "前田", "岡田", "長谷川"]
GIVEN = ["太郎", "花子", "一郎", "美咲", "翔太", "陽菜", "健", "由美", "大輔", "さくら", "蓮",
         "結衣", "誠", "恵子", "拓也", "愛", "直樹", "真由美", "和也", "優子"]
KANA_NAMES = ["ﾔﾏﾀﾞ ﾀﾛｳ", "ｽｽﾞｷ ﾊﾅｺ", "ﾀﾅｶ ｲﾁﾛｳ", "ｻﾄｳ ﾐｻｷ", "ｺﾊﾞﾔｼ ｹﾝ"]
BUILDINGS = ["ハイツ", "コーポ", "メゾン", "マンション", "レジデンス", "パレス", "ハイム",
             "グランドハイツ", "サンシャイン", "ビル"]
BUILDING_NAMES = ["さくら", "ひまわり", "青葉", "緑", "富士見", "中央", "駅前", "朝日", "若葉",
                  "グリーン", "エスポワール", "ソレイユ"]

FULL_DIGITS = str.maketrans("0123456789-", "０１２３４５６７８９－")


def half_width_katakana_table():
    """Full-width katakana -> half-width, voiced forms as base + ﾞ/ﾟ."""
    table = {}
    for code in range(0xFF61, 0xFFA0):
        half = chr(code)
        full = unicodedata.normalize("NFKC", half)
        if len(full) == 1 and "\u30A0" <= full <= "\u30FF":
            table[full] = half
    for code in range(0x30A1, 0x30FB):
        full = chr(code)
        if full in table:
            continue
        parts = unicodedata.normalize("NFD", full)
        if len(parts) == 2 and parts[0] in table:
            mark = "ﾞ" if parts[1] == "\u3099" else "ﾟ"
            table[full] = table[parts[0]] + mark
    return table


HALF_KANA = half_width_katakana_table()


def to_half_kana(text):
    return "".join(HALF_KANA.get(c, c) for c in text)


def town_for_address(town):
    """The part of an official town-area name a person would write."""
    if town == "以下に掲載がない場合" or "の次に番地がくる場合" in town or town.endswith("一円"):
        return ""
    cut = town.find("（")
    return town if cut < 0 else town[:cut]


def read_postal_data(path):
    entries = []
    with open(path, encoding="cp932", newline="") as f:
        for row in csv.reader(f):
            if len(row) >= 9:
                entries.append((row[2], row[6], row[7], town_for_address(row[8])))
    return entries


def code_text(code, rnd):
    r = rnd.random()
    if r < 0.30:
        return code
    if r < 0.65:
        return code[:3] + "-" + code[3:]
    if r < 0.75:
        return "〒" + code[:3] + "-" + code[3:]
    if r < 0.85:
        return (code[:3] + "-" + code[3:]).translate(FULL_DIGITS)
    if r < 0.92:
        return "〒" + code
    return code.translate(FULL_DIGITS)


def block_text(rnd):
    a, b, c = rnd.randint(1, 9), rnd.randint(1, 30), rnd.randint(1, 20)
    r = rnd.random()
    if r < 0.40:
        return f"{a}-{b}-{c}"
    if r < 0.60:
        return f"{a}-{b}-{c}".translate(FULL_DIGITS)
    if r < 0.80:
        return f"{a}丁目{b}番{c}号"
    if r < 0.90:
        return f"{b * 10 + c}番地"
    return ""


def address_text(pref, city, town, rnd):
    block = block_text(rnd)
    r = rnd.random()
    if r < 0.60:
        text = pref + city + town + block
    elif r < 0.75:
        text = city + town + block
    elif r < 0.85:
        text = pref + " " + city + town + block
    elif r < 0.92:
        text = pref + city + to_half_kana(town) + block
    else:
        text = pref + city + "　" + town + " " + block
    return text


def building_text(rnd):
    if rnd.random() >= 0.30:
        return ""
    name = rnd.choice(BUILDING_NAMES) + rnd.choice(BUILDINGS)
    room = f"{rnd.randint(1, 12)}{rnd.randint(1, 15):02d}"
    r = rnd.random()
    if r < 0.10:
        return to_half_kana(name) + room
    if r < 0.50:
        return name + " " + room + "号室"
    return name + room


def name_text(rnd):
    if rnd.random() < 0.05:
        return rnd.choice(KANA_NAMES)
    sep = rnd.choice(["　", "　", " ", ""])
    return rnd.choice(FAMILY) + sep + rnd.choice(GIVEN)


def phone_text(rnd):
    return f"0{rnd.randint(3, 99)}-{rnd.randint(100, 9999)}-{rnd.randint(1000, 9999)}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("ken_all", help="KEN_ALL.CSV (cp932)")
    parser.add_argument("out", help="address book to write")
    parser.add_argument("--records", type=int, default=100000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--errors", type=float, default=3.0, help="percent of faulty records")
    args = parser.parse_args()

    rnd = random.Random(args.seed)
    entries = read_postal_data(args.ken_all)
    if not entries:
        sys.exit("no postal data lines in " + args.ken_all)
    error_share = args.errors / 100.0

    with open(args.out, "w", encoding="cp932", errors="replace", newline="") as f:
        writer = csv.writer(f, lineterminator="\r\n")
        writer.writerow(["氏名", "郵便番号", "住所", "建物", "電話番号"])
        for _ in range(args.records):
            code, pref, city, town = rnd.choice(entries)
            address = address_text(pref, city, town, rnd)
            code_field = code_text(code, rnd)
            if rnd.random() < error_share:
                kind = rnd.randrange(4)
                if kind == 0:    # a code that does not exist (most 9xx-99xx codes are unused)
                    code_field = f"9{rnd.randint(0, 99):02d}-99{rnd.randint(0, 99):02d}"
                elif kind == 1:  # a digit missing
                    code_field = code[:3] + "-" + code[3:6]
                elif kind == 2:  # the address of another code
                    _, pref2, city2, town2 = rnd.choice(entries)
                    address = address_text(pref2, city2, town2, rnd)
                else:            # no code
                    code_field = ""
            writer.writerow([name_text(rnd), code_field, address, building_text(rnd),
                             phone_text(rnd)])


if __name__ == "__main__":
    main()
