#!/usr/bin/env python3
"""Writes an address book of real places from KEN_ALL.CSV written the ways people write them, to
measure the strict and the tolerant match (bench/run_tolerant_bench.sh). Nothing it writes is to be
committed: it is made from Japan Post's data at run time.

usage: gen_written_variants.py KEN_ALL.CSV VariantKanjiTable.cpp OUT.csv [PER_CATEGORY]

Columns (cp932, header line): kind (correct / wrong-city / wrong-town / namesake) and category
joined by ":", the right code(s) joined by "/", the written code, the address. Every correct record
also appears with wrong codes: a code of another city of the same prefecture, a code of another
town of the same city, and where the written name exists elsewhere (北区, 府中市, 美浜町 ...), a
code of that namesake.
"""
import collections
import csv
import random
import re
import sys
import unicodedata

kenall, table_source, out_path = sys.argv[1:4]
per_category = int(sys.argv[4]) if len(sys.argv) > 4 else 250
rng = random.Random(20261215)

NOT_LISTED = '以下に掲載がない場合'
NUMERALS = '〇一二三四五六七八九'


def cut(town):
    town = town.lstrip('（')
    return town.split('（')[0]


def hiragana(text):
    return ''.join(chr(ord(c) - 0x60) if 'ァ' <= c <= 'ヶ' else c for c in text)


rows = []
kana_of = {}  # (pref, city, cut town) -> the town's reading, in hiragana
buildings = []  # (code, pref, city, cut name, floor: a number, 0 for 地階・階層不明)
numbered = []   # (code, pref, city, place, first, last): towns named 「Pの次に…番地がくる場合」
open_paren = False
for r in csv.reader(open(kenall, encoding='cp932')):
    code, pref, city, town = r[2], r[6], r[7], r[8]
    continuation = open_paren
    open_paren = (town.count('（') > town.count('）')) if not continuation else ('）' not in town)
    if continuation or town == NOT_LISTED:
        continue
    m = re.fullmatch(r'(.+)（(?:([０-９]+)階|地階・階層不明)）', town)
    if m:
        buildings.append((code, pref, city, m.group(1), int(m.group(2)) if m.group(2) else 0))
    m = re.fullmatch(r'(.+?)の次に(?:([０-９]+)～([０-９]+)番地|([０-９]+)番地以降|番地)がくる場合(?:（.*）)?', town)
    if m:
        first = int(m.group(2) or m.group(4) or 1)
        last = int(m.group(3)) if m.group(3) else first + 999
        numbered.append((code, pref, city, m.group(1), first, last))
    name = cut(town)
    if not name or '）' in name or '、' in name:
        continue
    rows.append((code, pref, city, name))
    kana_of[(pref, city, name)] = hiragana(unicodedata.normalize('NFKC', r[5]))

# Codes of one town: a record is right when its code is any of them.
codes_of = collections.defaultdict(set)
for code, pref, city, town in rows:
    codes_of[(pref, city, town)].add(code)

variants = {}  # character -> the other members of its class
classes = collections.defaultdict(set)
for line in open(table_source, encoding='utf-8'):
    m = re.search(r'// (.) -> (.)', line)
    if m:
        classes[m.group(2)].update((m.group(1), m.group(2)))
for members in classes.values():
    for c in members:
        variants[c] = sorted(members - {c})
# The kanji readings the tolerant match knows (KANJIDIC2), from the table beside the variant table.
readings = collections.defaultdict(list)  # kanji -> readings
kanji_of_reading = collections.defaultdict(list)  # reading -> kanji
for line in open(table_source.replace('VariantKanjiTable', 'KanjiReadingTable'), encoding='utf-8'):
    m = re.search(r'\{0x[0-9A-F]+, "(.*)"\},  // (.)', line)
    if m:
        readings[m.group(2)] = m.group(1).split()
        for reading in readings[m.group(2)]:
            kanji_of_reading[reading].append(m.group(2))
for group in ('ヶケがガ', '之ノの'):
    for c in group:
        variants[c] = [o for o in group if o != c]


def ward_parts(city):
    m = re.fullmatch(r'(.+?市)(.+区)', city)
    return m.groups() if m else None


def short_pref(pref):
    return pref[:-1] if pref[-1] in '都府県' and pref != '北海道' else None


def kanji_number(text):
    """二十四 -> 24, 十二 -> 12, 三 -> 3 for runs of kanji numerals; None when there is none."""
    def value(run):
        if '十' in run:
            high, _, low = run.partition('十')
            if len(high) > 1 or len(low) > 1 or '十' in low:
                return None
            return str((NUMERALS.index(high) if high else 1) * 10 + (NUMERALS.index(low) if low else 0))
        return ''.join(str(NUMERALS.index(c)) for c in run)
    changed = False

    def repl(m):
        nonlocal changed
        v = value(m.group(0))
        if v is None:
            return m.group(0)
        changed = True
        return v
    result = re.sub('[〇一二三四五六七八九十]+', repl, text)
    return result if changed else None


def block():
    return rng.choice(['1-2-3', '１－２－３', '2丁目5-8', '10番地', '3-14', ''])


def full_width(text):
    return text.translate({ord(c): ord(c) + 0xFEE0 for c in '0123456789'})


categories = collections.OrderedDict()
pools = {}  # category -> the rows it picks from, when not every town


def category(name, pool=None):
    def register(f):
        categories[name] = f
        if pool is not None:
            pools[name] = pool
        return f
    return register


def numbered_block():
    return rng.choice(['1-2-3', '１－２－３', '2丁目5-8', '3-14', '10番地'])


HALF_KANA = {}
for h in map(chr, range(0xFF66, 0xFF9E)):
    HALF_KANA[unicodedata.normalize('NFKC', h)] = h
    for mark in 'ﾞﾟ':
        composed = unicodedata.normalize('NFKC', h + mark)
        if len(composed) == 1:
            HALF_KANA[composed] = h + mark
HALF_KANA['ー'] = 'ｰ'


def half_width_kana(text):
    return ''.join(HALF_KANA.get(c, c) for c in text)


def unambiguous(pref, city, town, form, _rule=None):
    """Whether form names town alone in its city: no town of the city has it as its name, none
    is written so by any of the rules below, and none has it as the old 町 or 村 in front."""
    names = towns_of_city[(pref, city)]
    return form not in names and all(
        t == town or (form not in other_forms(t) and not t.startswith((form + '町', form + '村')))
        for t in names)


def other_forms(town):
    return (without_final_machi(town) | chou_machi_swapped(town) | number_forms(town) |
            leading_part_left_out(town))


@category('ward-without-city')
def ward(code, pref, city, town):
    parts = ward_parts(city)
    return parts and parts[1] + town + block()


@category('no-prefecture')
def no_pref(code, pref, city, town):
    return city + town + block()


@category('prefecture-without-suffix')
def pref_short(code, pref, city, town):
    s = short_pref(pref)
    return s and s + city + town + block()


@category('no-gun')
def no_gun(code, pref, city, town):
    if city.find('郡') < 1:  # 郡山市 and 郡上市 are no district
        return None
    return rng.choice([pref, '']) + city.split('郡', 1)[1] + town + block()


@category('variant-kanji-and-kana')
def variant(code, pref, city, town):
    spots = [i for i, c in enumerate(city + town) if c in variants]
    if not spots:
        return None
    text = list(city + town)
    i = rng.choice(spots)
    text[i] = rng.choice(variants[text[i]])
    return pref + ''.join(text) + block()


@category('blank-inside')
def blank(code, pref, city, town):
    parts = ward_parts(city)
    city = parts[0] + rng.choice([' ', '　']) + parts[1] if parts else city + ' '
    return pref + city + town + block()


@category('digits-for-numerals')
def digits(code, pref, city, town):
    d = kanji_number(town)
    if d is None:
        return None
    return pref + city + rng.choice([d, full_width(d)]) + block()


@category('as-written-in-the-data')
def plain(code, pref, city, town):
    return pref + city + town + block()


@category('several-at-once')
def several(code, pref, city, town):
    parts = ward_parts(city)
    if parts and rng.random() < 0.5:
        city = parts[1]
    elif city.find('郡') > 0:
        city = city.split('郡', 1)[1]
    text = list(city + town)
    spots = [i for i, c in enumerate(text) if c in variants]
    if spots:
        i = rng.choice(spots)
        text[i] = rng.choice(variants[text[i]])
    d = kanji_number(''.join(text))
    return rng.choice(['', short_pref(pref) or pref]) + (d or ''.join(text)) + block()


@category('aza-inside-town')
def aza(code, pref, city, town):
    # 大字 or 字 after the old village or 町 name that the data writes in front (X町Y as X町大字Y).
    spots = [i for i, c in enumerate(town) if c in '町村' and 0 < i < len(town) - 1]
    if not spots:
        return None
    i = rng.choice(spots) + 1
    return pref + city + town[:i] + rng.choice(['大字', '字']) + town[i:] + block()


@category('name-found-elsewhere')
def shared(code, pref, city, town):
    name = written_city('no-gun' if city.find('郡') > 0 else 'ward-without-city' if ward_parts(city) else '', city)
    if len(by_written[name]) < 2:
        return None
    return name + town + block()


def without_final_machi(town):
    stem = town[:-1]
    if town.endswith('町') and len(stem) >= 2 and not re.search('[番〇一二三四五六七八九十0-9０-９]$', stem):
        return {stem}
    return set()


@category('town-without-final-machi')
def final_machi(code, pref, city, town):
    form = next(iter(without_final_machi(town)), None)
    if not form or not unambiguous(pref, city, town, form, without_final_machi):
        return None
    return pref + city + form + numbered_block()


def chou_machi_swapped(town):
    if town.endswith('町') and re.search('[番〇一二三四五六七八九十]$', town[:-1]):
        return {town[:-1] + '丁'}
    if town.endswith('丁'):
        return {town[:-1] + '町'}
    return set()


@category('chou-machi-swapped')
def chou_machi(code, pref, city, town):
    form = next(iter(chou_machi_swapped(town)), None)
    if not form or len(form) < 2 or not unambiguous(pref, city, town, form, chou_machi_swapped):
        return None
    if '番' in form and rng.random() < 0.5:  # 壱番丁 for 一番町
        form = re.sub('[一二三](?=番)', lambda m: '壱弐参'['一二三'.index(m.group(0))], form)
    return pref + city + form + numbered_block()


def number_forms(town):
    """北三条西 as 北3西, 平岸二条 as 平岸2-, 緑丘三番町 as 緑丘3-."""
    forms = set()
    m = re.fullmatch('(.*?[^〇一二三四五六七八九十])([〇一二三四五六七八九十]+)条(.*)', town)
    if m and not re.match('[〇一二三四五六七八九十0-9０-９]', m.group(3)):
        number = kanji_number(m.group(2))
        forms.add(m.group(1) + number + (m.group(3) if m.group(3) else '-'))
    m = re.fullmatch('(.*?[^〇一二三四五六七八九十])([〇一二三四五六七八九十]+)番町', town)
    if m:
        forms.add(m.group(1) + kanji_number(m.group(2)) + '-')
    return forms


@category('jou-and-banchou-numbers')
def jou(code, pref, city, town):
    forms = sorted(number_forms(town))
    if not forms:
        return None
    form = rng.choice(forms)
    # Only where the numbers name one town: no other town's name is the part before them (前郷2-5
    # is 前郷 2丁目 as much as 前郷二番町).
    if not unambiguous(pref, city, town, form, number_forms) or any(
            t != town and form.startswith(t) for t in towns_of_city[(pref, city)]):
        return None
    return pref + city + form + rng.choice(['4', '4-1', '5-12-3'] if not form.endswith('-') else ['5', '5-1-2', '12-3'])


def leading_part_left_out(town):
    """鍋島町八戸溝 as 鍋島八戸溝 and 八戸溝: the old 町 or 村 KEN_ALL writes in front."""
    for i, c in enumerate(town):
        if c in '町村' and 0 < i < len(town) - 2:
            rest = town[i + 1:]
            if re.match('[〇一二三四五六七八九十0-9０-９]+(丁|番|条|線|号|地割|$)', rest):
                return set()
            return {town[:i] + rest, rest}
    return set()


@category('leading-part-left-out')
def leading(code, pref, city, town):
    forms = sorted(leading_part_left_out(town))
    if not forms:
        return None
    form = rng.choice(forms)
    if not unambiguous(pref, city, town, form, leading_part_left_out):
        return None
    return pref + city + form + numbered_block()


def unvoiced(text):
    return unicodedata.normalize('NFD', text).replace('\u3099', '').replace('\u309a', '')


@category('kana-and-kanji-by-reading')
def by_reading(code, pref, city, town):
    """ひえ田野町 written 稗田野町 (a kanji of the postal data's kana's reading), 垳 written がけ (a rare
    kanji in kana, by a reading its town's reading holds)."""
    choices = []
    # A whole kana run of a name with kanji, not the の, が or つ that join words.
    for m in re.finditer('[ぁ-ゖ]+', town):
        if re.search('[一-龥]', town) and m.group() not in ('の', 'が', 'つ', 'ノ'):
            for kanji in kanji_of_reading.get(m.group(), []):
                choices.append(town[:m.start()] + kanji + town[m.end():])
    for i, c in enumerate(town):
        if c >= '\u4e00' and c.encode('cp932') >= b'\x98\x9f':  # the rarer kanji
            for reading in readings.get(c, []):
                if len(reading) >= 2 and unvoiced(reading) in unvoiced(kana_of[(pref, city, town)]):
                    choices.append(town[:i] + reading + town[i + 1:])
    if not choices:
        return None
    form = rng.choice(sorted(set(choices)))
    # Only where no other town of the city is named at the start of the form.
    if not unambiguous(pref, city, town, form) or any(
            t != town and (form.startswith(t) or any(form.startswith(f) for f in other_forms(t)))
            for t in towns_of_city[(pref, city)]):
        return None
    return pref + city + form + numbered_block()


@category('number-after-place', pool=numbered)
def number_after(code, pref, city, place, first, last):
    number = rng.randint(first, min(last, first + 500))
    return (pref + city + ('' if city.endswith(place) else place) + str(number) +
            rng.choice(['', '番地', '-1']), {code})


@category('building-floor', pool=buildings)
def building(code, pref, city, name, floor):
    bases = [t for t in towns_of_city[(pref, city)] if name.startswith(t) and len(t) < len(name) - 1]
    if not bases:
        return None
    base = max(bases, key=len)
    house = re.sub('（.*?）', '', name[len(base):])
    if not house:
        return None
    if rng.random() < 0.3:
        house = half_width_kana(house)
    floors = ['', '地下1階', 'B1F'] if floor == 0 else ['%dF' % floor, '%d階' % floor, full_width('%d階' % floor)]
    return (pref + city + base + numbered_block() + rng.choice(['', ' ', '　']) + house + rng.choice(floors),
            {code})


# Where the same written name stands for another place.
by_written = collections.defaultdict(set)  # written city form -> cities (pref, city)
cities = set()
for code, pref, city, town in rows:
    cities.add((pref, city))
for pref, city in cities:
    by_written[city].add((pref, city))
    parts = ward_parts(city)
    if parts:
        by_written[parts[1]].add((pref, city))
    if city.find('郡') > 0:
        by_written[city.split('郡', 1)[1]].add((pref, city))
rows_of_city = collections.defaultdict(list)
towns_of_code = collections.defaultdict(set)  # a code can stand for several towns of a city
towns_of_city = collections.defaultdict(set)
for row in rows:
    rows_of_city[(row[1], row[2])].append(row)
    towns_of_code[(row[1], row[2], row[0])].add(row[3])
    towns_of_city[(row[1], row[2])].add(row[3])
floors_of = collections.defaultdict(set)  # a building's codes by floor
for code, pref, city, name, floor in buildings:
    floors_of[(pref, city, name)].add(code)
cities_of_pref = collections.defaultdict(list)
for pref, city in sorted(cities):
    cities_of_pref[pref].append(city)


def written_city(cat, city):
    if cat == 'ward-without-city':
        return ward_parts(city)[1]
    if cat == 'no-gun':
        return city.split('郡', 1)[1]
    return city


with open(out_path, 'w', encoding='cp932', newline='') as out:
    w = csv.writer(out, lineterminator='\r\n')
    w.writerow(['種別', '正しい郵便番号', '郵便番号', '住所'])
    for cat, make in categories.items():
        made = 0
        tries = 0
        while made < per_category and tries < per_category * 200:
            tries += 1
            row = rng.choice(pools.get(cat, rows))
            code, pref, city, town = row[:4]
            try:
                address = make(*row)
                if isinstance(address, tuple):
                    address, right_codes = address
                else:
                    right_codes = codes_of[(pref, city, town)]
                address and address.encode('cp932')
            except UnicodeEncodeError:
                continue
            if not address:
                continue
            right = '/'.join(sorted(right_codes))
            w.writerow(['correct:' + cat, right, code, address])
            # Another city of the same prefecture.
            others = [c for c in cities_of_pref[pref] if c != city]
            if others:
                other = rng.choice(rows_of_city[(pref, rng.choice(others))])
                if (other[1], other[2], other[3]) != (pref, city, town):
                    w.writerow(['wrong-city:' + cat, right, other[0], address])
            # Another town of the same city, whose name the address does not hold.
            neighbours = [r for r in rows_of_city[(pref, city)]
                          if r[0] not in right.split('/') and
                          not any(t in address for t in towns_of_code[(pref, city, r[0])])]
            if cat == 'building-floor':  # another floor of the same building
                neighbours = [(c,) for c in sorted(floors_of[(pref, city, town)]) if c != code]
            if neighbours:
                w.writerow(['wrong-town:' + cat, right, rng.choice(neighbours)[0], address])
            # A namesake: the written city or ward name elsewhere.
            namesakes = [c for c in by_written[written_city(cat, city)] if c != (pref, city)]
            if namesakes:
                other = rng.choice(rows_of_city[rng.choice(sorted(namesakes))])
                w.writerow(['namesake:' + cat, right, other[0], address])
            made += 1
