#!/usr/bin/env python3
"""Reads a PC/IXF file as the published PC/IXF description lays it out:
records of a 6-digit length (bytes after the length field) and a type
letter; H header, T table (column count at 545), one C record per column
(name length 7, name 10, nulls allowed 266, type 272, code pages 275/280,
length 285, data record id 290, position 293), D data records (record id
at 7, column data from offset 14 at the column's 1-based position, a
2-byte null indicator first for nullable columns) and the A terminate
record.

usage: pcixf_reader.py FILE...   (several files: the parts of one table)
Prints the column names as one JSON list, then one JSON list per row.
"""
import json
import struct
import sys


def decode(column, data):
    kind, length = column["type"], column["length"]
    if kind == 496:
        return struct.unpack("<i", data[:4])[0]
    if kind == 500:
        return struct.unpack("<h", data[:2])[0]
    if kind == 492:
        return struct.unpack("<q", data[:8])[0]
    if kind == 480:
        return struct.unpack("<d", data[:8])[0] if length.strip() in ("", "00008") else struct.unpack("<f", data[:4])[0]
    if kind in (448, 456):
        n = struct.unpack("<H", data[:2])[0]
        return data[2:2 + n].decode("utf-8")
    if kind == 452:
        return data[:int(length)].decode("utf-8").rstrip(" ")
    if kind == 484:
        precision, scale = int(length[:3]), int(length[3:])
        size = (precision + 2) // 2
        nibbles = "".join("%02x" % b for b in data[:size])
        sign, digits = nibbles[-1], nibbles[:-1][-precision:]
        whole = digits[: precision - scale].lstrip("0") or "0"
        text = whole + ("." + digits[precision - scale:] if scale else "")
        return ("-" if sign in "bd" else "") + text
    if kind == 384:
        return data[:10].decode("ascii")
    if kind == 388:
        return data[:8].decode("ascii")
    if kind == 392:
        return data[:26].decode("ascii")
    if kind in (916, 920, 924):
        n = struct.unpack("<Q", data[:8])[0]
        return data[16:16 + n - 1].decode("utf-8") if n else ""
    raise SystemExit("unknown type %d" % kind)


def read(path, columns, rows):
    data = open(path, "rb").read()
    at = 0
    local = []
    seen_header = seen_end = False
    while at < len(data):
        size = int(data[at:at + 6].decode("ascii"))
        record = data[at:at + 6 + size]
        kind = chr(record[6])
        at += 6 + size
        if kind == "H":
            if record[7:10] != b"IXF":
                raise SystemExit("not an IXF header")
            seen_header = True
        elif kind == "T":
            count = int(record[545:550].decode("ascii"))
        elif kind == "C":
            name_length = int(record[7:10].decode("ascii"))
            local.append({
                "name": record[10:10 + name_length].decode("utf-8"),
                "nullable": record[266:267] == b"Y",
                "type": int(record[272:275].decode("ascii")),
                "length": record[285:290].decode("ascii"),
                "id": record[290:293].decode("ascii"),
                "position": int(record[293:299].decode("ascii")),
            })
        elif kind == "D":
            ident = record[7:10].decode("ascii")
            column = next(c for c in local if c["id"] == ident)
            start = 14 + column["position"] - 1
            if column is local[0]:
                rows.append([])
            if column["nullable"] and record[start:start + 2] == b"\xff\xff":
                rows[-1].append(None)
            else:
                rows[-1].append(decode(column, record[start + (2 if column["nullable"] else 0):]))
        elif kind == "A":
            seen_end = True
    if not seen_header or not seen_end:
        raise SystemExit("%s: missing header or terminate record" % path)
    if columns and [c["name"] for c in columns] != [c["name"] for c in local]:
        raise SystemExit("%s: its column records differ from the first part's" % path)
    if len(local) != count:
        raise SystemExit("%s: table record counts %d columns, %d column records" % (path, count, len(local)))
    columns[:] = local


def main():
    columns, rows = [], []
    for path in sys.argv[1:]:
        read(path, columns, rows)
    print(json.dumps([c["name"] for c in columns]))
    for row in rows:
        print(json.dumps(row))


main()
