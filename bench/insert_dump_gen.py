#!/usr/bin/env python3
"""A file of SQL of many short statements, one a line.

    insert_dump_gen.py inserts|selects BYTES OUT

inserts writes the form of pg_dump --inserts (a row an INSERT, doubled
quotes, the session settings and the CREATE TABLE before the rows), for
PostgreSQL into MariaDB; selects a MySQL script of one CREATE TABLE and
then one query a line (SELECT a, b FROM t WHERE a = i AND (b < 2 OR
c > 'x');), for MySQL into PostgreSQL. The same bytes on every run; prints
the number of statements after the CREATE TABLE.
"""
import sys

NOTES = ["O''Brien said \"hi\"", "a),(b;c", "C:\\path\\", "Z\u00fcrich \u2013 \u6771\u4eac", "", "plain words of a note"]


def main():
    form, size, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    parts = []
    if form == "inserts":
        parts.append("SET statement_timeout = 0;\nSET client_encoding = 'UTF8';\n"
                     "SET standard_conforming_strings = on;\n\n"
                     "CREATE TABLE public.items (\n    id integer NOT NULL,\n    name text,\n"
                     "    price numeric(10,2),\n    note text,\n    made timestamp without time zone\n);\n\n")
    elif form == "selects":
        parts.append("CREATE TABLE t (a int, b int, c varchar(10));\n")
    else:
        sys.exit("insert_dump_gen.py: inserts or selects")
    written = sum(len(p.encode()) for p in parts)
    n = 0
    while written < size:
        n += 1
        if form == "inserts":
            line = "INSERT INTO public.items VALUES (%d, 'item %d', %d.%02d, '%s', '2020-%02d-%02d 10:%02d:00');\n" % (
                n, n, n % 1000, n % 100, NOTES[n % len(NOTES)], n % 12 + 1, n % 28 + 1, n % 60)
        else:
            line = "SELECT a, b FROM t WHERE a = %d AND (b < 2 OR c > 'x');\n" % n
        parts.append(line)
        written += len(line.encode())
    if form == "inserts":
        parts.append("\nALTER TABLE ONLY public.items\n    ADD CONSTRAINT items_pkey PRIMARY KEY (id);\n")
    with open(out, "w", encoding="utf-8") as f:
        f.write("".join(parts))
    print(n)


if __name__ == "__main__":
    main()
