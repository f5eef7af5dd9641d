#!/usr/bin/env python3
"""A SQLite database of ROWS rows, the same bytes on every run.

  sqlite_source_gen.py ROWS OUT

A fifth of the rows are customers (a key, a name with quotes, tabs,
backslashes, line breaks and letters of two bytes, an e-mail, a DATETIME
text, a NUMERIC(12,2)), the rest orders (a key, a customer, a
NUMERIC(10,2), a DATE text, a note that is NULL every seventh row), with a
foreign key and an index: some 66 bytes a row, 116 MB at 1.75 million rows.
"""
import random
import sqlite3
import sys


def main():
    rows, path = int(sys.argv[1]), sys.argv[2]
    random.seed(7)
    db = sqlite3.connect(path)
    db.executescript("""
PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;
CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT NOT NULL, email VARCHAR(80), created DATETIME,
                        balance NUMERIC(12,2));
CREATE TABLE orders (id INTEGER PRIMARY KEY, customer_id INTEGER NOT NULL REFERENCES customers(id),
                     total NUMERIC(10,2), placed DATE, note TEXT);
CREATE INDEX orders_customer ON orders(customer_id);
""")
    customers = max(rows // 5, 1)
    words = ["alpha", "beta", "O'Brien", "back\\slash", "comma,here", "tab\there", "ünïcödé", "line\nbreak"]
    db.executemany("INSERT INTO customers VALUES (?,?,?,?,?)",
                   ((i, "%s %d" % (random.choice(words), i), "user%d@example.com" % i,
                     "2024-0%d-1%d 10:%02d:00" % (1 + i % 9, i % 9, i % 60), "%.2f" % random.uniform(-1000, 100000))
                    for i in range(1, customers + 1)))
    db.executemany("INSERT INTO orders VALUES (?,?,?,?,?)",
                   ((i, 1 + i % customers, "%.2f" % random.uniform(1, 5000), "2023-%02d-%02d" % (1 + i % 12, 1 + i % 28),
                     None if i % 7 == 0 else "note %s %d" % (random.choice(words), i * 13))
                    for i in range(1, rows - customers + 1)))
    db.commit()
    print(rows)


if __name__ == "__main__":
    main()
