#!/usr/bin/env python3
"""Compares the rows of each table and view of two loads of one dump.

  sample_rows.py REFERENCE TARGET TABLE...

REFERENCE and TARGET are folders holding TABLE.tsv for each table: its rows
as psql's COPY ... TO STDOUT writes them, or, in a TARGET folder that holds
a file named "mariadb", as the mariadb client's --batch writes them, the
columns in the same order. REFERENCE (psql's own load of the dump) also
holds TABLE.types, the PostgreSQL type of each column a line
(information_schema's data_type).

Rows are compared as sets with their counts (the servers sort texts
differently) and by value, as each column's type reads it: a NULL in
either spelling; numeric and integer columns as decimal numbers; real as
the same single-precision number and double precision as the same double;
character(n) without its trailing blanks (MariaDB's CHAR drops them); a
timestamp without zero fractions of a second; every other text byte for
byte. Prints a line a table and, for one whose rows differ, the first rows
only one side holds; exits 1 when a table differs or is missing.
"""
import os
import struct
import sys
from collections import Counter
from decimal import Decimal, InvalidOperation


def value(kind, c):
    if c is None:
        return None
    try:
        if kind in ("numeric", "integer", "smallint", "bigint"):
            return Decimal(c).normalize()
        if kind == "real":
            return struct.unpack("f", struct.pack("f", float(c)))[0]
        if kind == "double precision":
            return float(c)
    except (InvalidOperation, ValueError):
        return ("not a number", c)
    if kind == "character":
        return c.rstrip(" ")
    if kind.startswith("timestamp") and "." in c:
        return c.rstrip("0").rstrip(".")
    return c


def read(path, null, kinds):
    rows = Counter()
    with open(path, encoding="utf-8", errors="surrogateescape", newline="\n") as f:
        for line in f:
            raw = tuple(None if c == null else c for c in line.rstrip("\n").split("\t"))
            if len(raw) != len(kinds):
                rows[("a row of %d columns" % len(raw),) + raw] += 1
                continue
            rows[tuple(value(k, c) for k, c in zip(kinds, raw))] += 1
    return rows


def shown(row):
    return "\t".join("NULL" if c is None else str(c) for c in row)


def main():
    reference, target, tables = sys.argv[1], sys.argv[2], sys.argv[3:]
    mariadb = os.path.exists(os.path.join(target, "mariadb"))
    bad = 0
    for table in tables:
        with open(os.path.join(reference, table + ".types"), encoding="utf-8") as f:
            kinds = [line.strip() for line in f if line.strip()]
        want = read(os.path.join(reference, table + ".tsv"), "\\N", kinds)
        path = os.path.join(target, table + ".tsv")
        if not os.path.exists(path):
            print("  %-18s %6d rows in psql's load: MISSING in the target" % (table, sum(want.values())))
            bad = 1
            continue
        have = read(path, "NULL" if mariadb else "\\N", kinds)
        lost, extra = want - have, have - want
        if not lost and not extra:
            print("  %-18s %6d rows, equal" % (table, sum(want.values())))
            continue
        bad = 1
        print("  %-18s %6d rows in psql's load, %d arrived: %d of psql's not arrived, %d not psql's: DIFF"
              % (table, sum(want.values()), sum(have.values()), sum(lost.values()), sum(extra.values())))
        for row in list(lost)[:3]:
            print("    psql's load:  " + shown(row))
        for row in list(extra)[:3]:
            print("    arrived:      " + shown(row))
    sys.exit(bad)


if __name__ == "__main__":
    main()
