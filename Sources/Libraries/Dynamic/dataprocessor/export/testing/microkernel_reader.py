#!/usr/bin/env python3
"""Reads a MicroKernel load file back into values, from the record layout
alone: each record is its length in decimal digits, a comma, the fixed part
and the record's LOB bytes, then CR LF; one 0x1A byte ends the file.

usage: microkernel_reader.py FILE LAYOUT_JSON
LAYOUT_JSON is a list of fields in record order:
  {"type": "INTEGER"|"SMALLINT"|"BIGINT"|"TINYINT"|"CHAR"|"VARCHAR"|"DATE"|
           "TIME"|"TIMESTAMP"|"DECIMAL"|"FLOAT"|"REAL"|"BIT"|"LONGVARCHAR",
   "length": bytes, "nullable": bool, "scale": digits (DECIMAL), "bit": n (BIT),
   "shared": true when a BIT shares the previous BIT's byte}
Prints one JSON list per record; NULL is null, LOBs are hex strings.
"""
import json
import struct
import sys


def decimal(raw, scale):
    digits = "".join("%02x" % b for b in raw)
    sign = digits[-1]
    digits = digits[:-1]
    whole = digits[: len(digits) - scale].lstrip("0") or "0"
    text = whole + ("." + digits[len(digits) - scale:] if scale else "")
    return ("-" if sign == "d" else "") + text


def main():
    data = open(sys.argv[1], "rb").read()
    layout = json.loads(sys.argv[2])
    if not data or data[-1] != 0x1A:
        sys.exit("no end byte")
    data = data[:-1]
    at = 0
    rows = []
    while at < len(data):
        comma = data.index(b",", at)
        total = int(data[at:comma].decode("ascii"))
        record = data[comma + 1: comma + 1 + total]
        if data[comma + 1 + total: comma + 3 + total] != b"\r\n":
            sys.exit("record without CR LF at %d" % at)
        at = comma + 3 + total
        pos = 0
        values = []
        for field in layout:
            if field.get("shared"):
                pos -= 1
            null = False
            if field.get("nullable"):
                null = record[pos] == 1
                pos += 1
            n = field["length"]
            raw = record[pos: pos + n]
            pos += n
            kind = field["type"]
            if null:
                values.append(None)
            elif kind in ("INTEGER", "SMALLINT", "BIGINT", "TINYINT"):
                values.append(int.from_bytes(raw, "little", signed=True))
            elif kind == "CHAR":
                values.append(raw.decode("utf-8").rstrip(" "))
            elif kind == "VARCHAR":
                values.append(raw.split(b"\0", 1)[0].decode("utf-8"))
            elif kind == "DATE":
                values.append("%04d-%02d-%02d" % (struct.unpack("<H", raw[2:4])[0], raw[1], raw[0]))
            elif kind == "TIME":
                values.append("%02d:%02d:%02d.%02d" % (raw[3], raw[2], raw[1], raw[0]))
            elif kind == "TIMESTAMP":
                values.append(struct.unpack("<q", raw)[0])
            elif kind == "DECIMAL":
                values.append(decimal(raw, field.get("scale", 0)))
            elif kind == "FLOAT":
                values.append(struct.unpack("<d", raw)[0])
            elif kind == "REAL":
                values.append(struct.unpack("<f", raw)[0])
            elif kind == "BIT":
                values.append((raw[0] >> field.get("bit", 0)) & 1)
            elif kind == "LONGVARCHAR":
                size, offset = struct.unpack("<II", raw)
                values.append(record[offset: offset + size].hex() if size or offset else None)
        rows.append(values)
    for row in rows:
        print(json.dumps(row))


main()
