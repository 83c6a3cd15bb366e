#!/usr/bin/env python3
"""Counts verdicts and suggested codes in norven-check exports (UTF-8) of the book that
gen_written_variants.py writes. usage: tolerant_stats.py EXPORT.csv [EXPORT.csv ...]"""
import collections
import csv
import sys

OK, PARTLY, UNMATCHED, ERROR = 'ＯＫ！', '一部を除きＯＫ！', '住所アンマッチ！', '住所変換エラー！'

for path in sys.argv[1:]:
    rows = list(csv.reader(open(path, encoding='utf-8')))[1:]
    by = collections.defaultdict(collections.Counter)
    for r in rows:
        (kind, cat), right, verdict = r[0].split(':', 1), set(r[1].split('/')), r[8]
        c = by[(kind, cat)]
        c['records'] += 1
        c[verdict] += 1
        if len(r) > 9 and verdict != OK:
            codes = {x.replace('-', '') for x in r[9].split('／') if x}
            c['suggested'] += bool(codes)
            c['right among'] += bool(codes & right)
            c['right alone'] += bool(codes) and codes <= right
            c['without the right'] += bool(codes) and not codes & right
    print('##', path)
    print('| kind | category | records | ＯＫ！ | 一部を除きＯＫ！ | 住所アンマッチ！ | right code suggested (alone) |')
    print('|---|---|---:|---:|---:|---:|---:|')
    totals = collections.defaultdict(collections.Counter)
    for (kind, cat), c in sorted(by.items()):
        totals[kind].update(c)
        print('| %s | %s | %d | %d | %d | %d | %s |' % (
            kind, cat, c['records'], c[OK], c[PARTLY], c[UNMATCHED] + c[ERROR],
            '%d (%d)' % (c['right among'], c['right alone']) if 'suggested' in c or kind != 'correct' else ''))
    for kind, c in sorted(totals.items()):
        n = c['records']
        flagged = n - c[OK]
        line = '%s: %d records, ＯＫ！ %d, 一部を除きＯＫ！ %d, 住所アンマッチ！/変換エラー %d' % (
            kind, n, c[OK], c[PARTLY], c[UNMATCHED] + c[ERROR])
        if kind == 'correct':
            line += ' -> false alarms (住所アンマッチ！) %.1f %%, not ＯＫ！ %.1f %%' % (
                100.0 * (c[UNMATCHED] + c[ERROR]) / n, 100.0 * flagged / n)
            if c['suggested']:
                line += ', a suggestion without the right code %.2f %%' % (
                    100.0 * c['without the right'] / n)
        else:
            line += ' -> detected (not ＯＫ！) %.1f %%' % (100.0 * flagged / n)
            if c['suggested'] or c['right among']:
                line += ', right code among the suggested %.1f %%, alone %.1f %%' % (
                    100.0 * c['right among'] / n, 100.0 * c['right alone'] / n)
        print(line)
    print()
