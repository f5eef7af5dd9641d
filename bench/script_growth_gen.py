#!/usr/bin/env python3
"""Scripts of many short statements, the same bytes on every run.

  script_growth_gen.py inserts BYTES OUT   a pg_dump --inserts of three tables
  script_growth_gen.py selects COUNT OUT   one CREATE TABLE and COUNT SELECTs

The INSERT dump has pg_dump's shape: its SETs, a function (as sample
databases hold; it makes the script convert whole), CREATE TABLEs owned by a
role, one INSERT a row (texts with quotes, backslashes, letters of two to
four bytes, NULLs, numerics, timestamps, booleans), then the primary keys,
an index and a foreign key. Prints the number of rows of the last table
(its last key) on stdout.
"""
import sys

HEAD = """--
-- PostgreSQL database dump
--

SET statement_timeout = 0;
SET lock_timeout = 0;
SET idle_in_transaction_session_timeout = 0;
SET client_encoding = 'UTF8';
SET standard_conforming_strings = on;
SELECT pg_catalog.set_config('search_path', '', false);
SET check_function_bodies = false;
SET xmloption = content;
SET client_min_messages = warning;
SET row_security = off;

CREATE FUNCTION public.last_day(timestamp without time zone) RETURNS date
    LANGUAGE sql IMMUTABLE STRICT
    AS $_$
  SELECT CASE
    WHEN EXTRACT(MONTH FROM $1) = 12 THEN
      (((EXTRACT(YEAR FROM $1) + 1) operator(pg_catalog.||) '-01-01')::date - INTERVAL '1 day')::date
    ELSE
      ((EXTRACT(YEAR FROM $1) operator(pg_catalog.||) '-' operator(pg_catalog.||) (EXTRACT(MONTH FROM $1) + 1) operator(pg_catalog.||) '-01')::date - INTERVAL '1 day')::date
    END
$_$;

ALTER FUNCTION public.last_day(timestamp without time zone) OWNER TO postgres;

SET default_tablespace = '';

SET default_table_access_method = heap;

CREATE TABLE public.customer (
    customer_id integer NOT NULL,
    first_name character varying(45) NOT NULL,
    last_name character varying(45) NOT NULL,
    email character varying(50),
    active boolean DEFAULT true NOT NULL,
    create_date date NOT NULL
);

ALTER TABLE public.customer OWNER TO postgres;

CREATE TABLE public.payment (
    payment_id integer NOT NULL,
    customer_id integer NOT NULL,
    amount numeric(5,2) NOT NULL,
    payment_date timestamp without time zone NOT NULL
);

ALTER TABLE public.payment OWNER TO postgres;

CREATE TABLE public.note (
    note_id integer NOT NULL,
    customer_id integer,
    body text
);

ALTER TABLE public.note OWNER TO postgres;

"""

TAIL = """
ALTER TABLE ONLY public.customer
    ADD CONSTRAINT customer_pkey PRIMARY KEY (customer_id);

ALTER TABLE ONLY public.payment
    ADD CONSTRAINT payment_pkey PRIMARY KEY (payment_id);

ALTER TABLE ONLY public.note
    ADD CONSTRAINT note_pkey PRIMARY KEY (note_id);

CREATE INDEX idx_fk_customer_id ON public.payment USING btree (customer_id);

ALTER TABLE ONLY public.payment
    ADD CONSTRAINT payment_customer_id_fkey FOREIGN KEY (customer_id) REFERENCES public.customer(customer_id);

--
-- PostgreSQL database dump complete
--
"""

WORDS = ["Mary", "O'Brien", "Zoë", "Łukasz", "İpek", "東京", "back\\slash", "Ann-Marie", "😀 smile", "plain"]


def text(s):
    return "'" + s.replace("'", "''") + "'"


def inserts(size, out):
    parts = [HEAD]
    total = len(HEAD.encode())
    customers = payments = notes = 0
    budget = size - len(TAIL.encode())
    # Every third of the budget a table: customers, payments, notes in turn.
    lines = []
    while total < budget:
        customers += 1
        c = customers
        w = WORDS[c % len(WORDS)]
        line = ("INSERT INTO public.customer VALUES (%d, %s, %s, %s, %s, '2006-02-%02d');\n"
                % (c, text(w), text(WORDS[(c * 7) % len(WORDS)] + str(c)),
                   "NULL" if c % 10 == 0 else text("%s.%d@example.org" % (w.lower(), c)),
                   "false" if c % 13 == 0 else "true", 1 + c % 28))
        lines.append(line)
        total += len(line.encode())
        for _ in range(2):
            payments += 1
            line = ("INSERT INTO public.payment VALUES (%d, %d, %d.%02d, '2007-02-%02d %02d:%02d:%02d.%06d');\n"
                    % (payments, c, payments % 12, payments % 100, 1 + payments % 28, payments % 24,
                       payments % 60, (payments * 7) % 60, payments % 1000000))
            lines.append(line)
            total += len(line.encode())
        notes += 1
        line = ("INSERT INTO public.note VALUES (%d, %s, %s);\n"
                % (notes, "NULL" if notes % 11 == 0 else str(c),
                   "NULL" if notes % 17 == 0 else text("note %d; a ),( b -- not a comment %s" % (notes, w))))
        lines.append(line)
        total += len(line.encode())
    # pg_dump writes each table's rows together.
    for table in ("customer", "payment", "note"):
        prefix = "INSERT INTO public.%s " % table
        parts.append("".join(l for l in lines if l.startswith(prefix)))
        parts.append("\n")
    parts.append(TAIL)
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write("".join(parts))
    print(notes)


def selects(count, out):
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write("CREATE TABLE t (a integer, b integer, c varchar(10));\n")
        for i in range(1, count + 1):
            f.write("SELECT a, b FROM t WHERE a = %d AND (b < 2 OR c > 'x');\n" % i)
    print(count)


if __name__ == "__main__":
    kind, amount, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    if kind == "inserts":
        inserts(amount, path)
    elif kind == "selects":
        selects(amount, path)
    else:
        sys.exit("script_growth_gen.py: unknown kind " + kind)
