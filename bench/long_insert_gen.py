#!/usr/bin/env python3
"""A dump whose table data is one INSERT of many rows on one line.

    long_insert_gen.py mysql|postgresql BYTES OUT

mysql writes the form of mariadb-dump (backquoted names, LOCK TABLES, an
extended INSERT, backslash escapes, 0x and X'' literals); postgresql the
form of pg_dump --inserts --rows-per-insert (doubled quotes, E'' strings).
The texts hold quotes, backslashes, "),(" and ";", line breaks and tabs
(as escapes), letters of two, three and four bytes, NULLs and empty texts.
The same bytes on every run; prints the number of rows.
"""
import random
import sys

TEXTS = [
    "O'Brien said \"hi\"",
    "a),(b;c",
    "C:\\path\\to\\",
    "back\\'slash",
    "line one\nline two\ttab",
    "Z\u00fcrich \u2013 \u6771\u4eac \U0001F600",
    "');DROP TABLE big;--",
    "",
    "NULL",
    "plain words of a note",
]


def mysql_text(s):
    out = []
    for ch in s:
        if ch == "\\":
            out.append("\\\\")
        elif ch == "'":
            out.append("\\'")
        elif ch == '"':
            out.append('\\"')
        elif ch == "\n":
            out.append("\\n")
        elif ch == "\t":
            out.append("\\t")
        else:
            out.append(ch)
    return "'" + "".join(out) + "'"


def pg_text(s):
    if "\\" in s or "\n" in s or "\t" in s:
        body = s.replace("\\", "\\\\").replace("'", "\\'").replace("\n", "\\n").replace("\t", "\\t")
        return "E'" + body + "'"
    return "'" + s.replace("'", "''") + "'"


def main():
    dialect, size, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    rng = random.Random(20261230)
    mysql = dialect == "mysql"
    if mysql:
        head = (
            "/*!40101 SET NAMES utf8mb4 */;\n"
            "/*!40101 SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_AUTO_VALUE_ON_ZERO' */;\n"
            "DROP TABLE IF EXISTS `big`;\n"
            "CREATE TABLE `big` (\n  `id` int(11) NOT NULL,\n  `body` text DEFAULT NULL,\n"
            "  `extra` varchar(200) DEFAULT NULL,\n  `code` varchar(20) DEFAULT NULL,\n  PRIMARY KEY (`id`)\n"
            ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;\n\n"
            "LOCK TABLES `big` WRITE;\n"
            "INSERT INTO `big` VALUES "
        )
        tail = ";\nUNLOCK TABLES;\n/*!40101 SET SQL_MODE=@OLD_SQL_MODE */;\n"
    else:
        head = (
            "SET standard_conforming_strings = on;\n"
            "CREATE TABLE public.big (\n    id integer NOT NULL,\n    body text,\n"
            "    extra character varying(200),\n    code character varying(20)\n);\n\n"
            "INSERT INTO public.big VALUES "
        )
        tail = ";\n\nALTER TABLE ONLY public.big\n    ADD CONSTRAINT big_pkey PRIMARY KEY (id);\n"
    quote = mysql_text if mysql else pg_text
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(head)
        written = len(head.encode())
        n = 0
        while written < size or n == 0:
            n += 1
            body = " ".join(rng.choice(TEXTS) for _ in range(rng.randint(1, 6)))
            extra = "NULL" if n % 7 == 0 else quote(rng.choice(TEXTS))
            # A hex literal of a text's UTF-8 bytes: 0x.. in the MySQL
            # family's dumps, a text PostgreSQL reads as the same letters.
            word = rng.choice(["\u20ac", "ab", "\u00e9t\u00e9", ");"])
            code = ("0x" + word.encode().hex().upper()) if mysql else quote(word)
            row = ("," if n > 1 else "") + "(%d,%s,%s,%s)" % (n, quote(body), extra, code)
            f.write(row)
            written += len(row.encode())
        f.write(tail)
    print(n)


if __name__ == "__main__":
    main()
