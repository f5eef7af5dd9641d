#!/usr/bin/env python3
"""Scripts of many short statements, the same bytes on every run.

  script_growth_gen.py inserts BYTES OUT   a pg_dump --inserts of three tables
  script_growth_gen.py selects COUNT OUT   one CREATE TABLE and COUNT SELECTs
  script_growth_gen.py KIND COUNT OUT      COUNT statements of one kind:
    mysql-tables     MySQL CREATE TABLEs with a primary key, an index and a
                     foreign key to the one before
    mysql-views      one MySQL table and COUNT CREATE VIEWs over it
    mysql-routines   one MySQL table, COUNT procedures (DELIMITER ;;) and a
                     trigger every tenth
    pg-tables        PostgreSQL CREATE TABLEs, each with a key, a view every
                     fourth
    mariadb-dump     mariadb-dump's form of COUNT statements: COUNT/12 tables
                     of rows and as many views, each view first as its stand-in table, and a
                     procedure every hundredth table
    sqlite-dump      sqlite3's .dump of COUNT statements: COUNT/2 tables of
                     one row each
    mysql-inserts    one MySQL table and COUNT INSERTs of one row each
    mysql-alters     COUNT/2 MySQL CREATE TABLEs, each followed by an
                     ALTER TABLE ... ADD COLUMN of it (flagged into
                     PostgreSQL for a hand's look)
    pg-database-plain, pg-database-inserts
                     a PostgreSQL database with functions (a trigger
                     function, an SQL function a view calls), tables of
                     three rows with keys, a view every tenth table and a
                     trigger every fifth, sized so that pg_dump of it, plain
                     or --inserts, writes about COUNT statements (the bench
                     loads it into a throwaway server and dumps it)
    pg-database-aggregate
                     the same database with an SQL function and an
                     aggregate over it in place of the functions, every
                     tenth table a view calling the aggregate and one
                     calling the built-in aggregates the function's body
                     calls, no trigger
    pg-database-triggers
                     the same database with three PL/pgSQL trigger
                     functions, a trigger every fifth table calling them in
                     turn, no view
    mariadb-dump-triggers
                     mariadb-dump's form of COUNT/26 tables of rows, each
                     with a trigger between the SETs of sql_mode that
                     mariadb-dump writes around every trigger and routine
    pg-dump-paths    pg_dump's form before PostgreSQL 10 of COUNT/8 tables
                     of two schemas in turn, each after its SET search_path
    mariadb-dump-nul mariadb-dump's form of COUNT/6 tables of rows, the
                     rows of every tenth holding MySQL's \0 (a NUL, which
                     no text of PostgreSQL holds: those INSERTs are written
                     back for manual work)
    mysql-index-names
                     mysqldump's form of COUNT/4 tables whose index names
                     repeat, each with its rows: every one keys the same
                     two names, every tenth holds the name the rules make
                     of the table before's, and every tenth drops one of its
                     indexes and creates it again
    mariadb-dump-databases
                     mariadb-dump --databases' form of COUNT/25 databases
                     (names with quotes, back quotes, ";", "--" and letters
                     beyond ASCII), each created, used, with two tables of
                     rows, and used again before its view, which reads a
                     table of the next database
    pg-database-keys an application's schema of COUNT/7 tables, most naming
                     two or three earlier ones by a foreign key, an index
                     on each key column, three rows a table (pg_dump writes
                     every key as an ALTER TABLE at its end)
    pg-database-tenants
                     a PostgreSQL database of COUNT/7 schemas, a tenant's
                     each, each holding one table of two rows (the bench
                     loads it into a throwaway server and dumps it)
    sqlite-altered-keys
                     a SQLite script of COUNT/5 tables, each naming the one
                     before by a foreign key of one name, three rows each,
                     and at the end an ALTER TABLE adding a key to each
                     table by its schema's name, every tenth under the name
                     the next table's key is given
    pg-functions     pg_dump's form of a database of one table and COUNT/2
                     functions, each with its owner: PL/pgSQL under $$ and
                     SQL under $_$ in turn
    pg-routine-script
                     a hand-written PostgreSQL script whose first statement
                     creates a function (the rest in other forms: OR REPLACE,
                     quoted names, BEGIN ATOMIC, RETURNS TABLE, a comment
                     between the words, an aggregate with SFUNC and
                     FINALFUNC, a trigger function), then tables of three
                     rows, every tenth followed by a view calling the
                     routines and every fifth by a trigger calling the
                     trigger function, some six statements a table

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


def mysql_tables(count, out):
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        for i in range(1, count + 1):
            ref = ("," + "\n  CONSTRAINT `fk_%d` FOREIGN KEY (`parent`) REFERENCES `t%d` (`id`)" % (i, i - 1)) if i > 1 else ""
            f.write("CREATE TABLE `t%d` (\n  `id` int NOT NULL AUTO_INCREMENT,\n  `parent` int DEFAULT NULL,\n"
                    "  `name` varchar(40) NOT NULL DEFAULT '',\n  PRIMARY KEY (`id`),\n  KEY `k_%d` (`parent`)%s\n"
                    ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;\n" % (i, i, ref))
    print(count)


def mysql_alters(count, out):
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        for i in range(1, count // 2 + 1):
            f.write("CREATE TABLE `t%d` (`a` int NOT NULL, `b` varchar(20), PRIMARY KEY (`a`));\n"
                    "ALTER TABLE `t%d` ADD COLUMN `c` int;\n" % (i, i))
    print(count)


def mysql_views(count, out):
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write("CREATE TABLE `t` (`a` int NOT NULL, `b` int, `c` varchar(10), PRIMARY KEY (`a`));\n")
        for i in range(1, count + 1):
            f.write("CREATE VIEW `v%d` AS SELECT `a`, `b` FROM `t` WHERE `a` > %d AND `c` <> 'x';\n" % (i, i))
    print(count)


def mysql_routines(count, out):
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write("CREATE TABLE `t` (`a` int NOT NULL, `b` int, PRIMARY KEY (`a`));\nDELIMITER ;;\n")
        for i in range(1, count + 1):
            if i % 10 == 0:
                f.write("CREATE TRIGGER `tr%d` BEFORE INSERT ON `t` FOR EACH ROW SET NEW.`b` = NEW.`a` + %d;;\n" % (i, i))
            else:
                f.write("CREATE PROCEDURE `p%d`(IN x INT)\nBEGIN\n  SELECT `a`, `b` FROM `t` WHERE `a` = x + %d;\nEND;;\n"
                        % (i, i))
        f.write("DELIMITER ;\n")
    print(count)


def pg_tables(count, out):
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        for i in range(1, count + 1):
            if i % 4 == 0:
                f.write("CREATE VIEW public.v%d AS SELECT id, name FROM public.t%d WHERE id > %d;\n" % (i, i - 1, i))
            else:
                f.write("CREATE TABLE public.t%d (\n    id integer NOT NULL,\n    name character varying(40),\n"
                        "    amount numeric(10,2) DEFAULT 0,\n    CONSTRAINT t%d_pkey PRIMARY KEY (id)\n);\n" % (i, i))
    print(count)


def mariadb_dump(count, out):
    # Twelve statements a table and its view, with their DROPs, LOCKs and
    # the stand-in.
    tables = max(count // 12, 1)
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write("/*!40101 SET @OLD_CHARACTER_SET_CLIENT=@@CHARACTER_SET_CLIENT */;\n/*!40101 SET NAMES utf8mb4 */;\n"
                "/*!40014 SET @OLD_FOREIGN_KEY_CHECKS=@@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS=0 */;\n")
        for i in range(1, tables + 1):
            f.write("DROP TABLE IF EXISTS `t%d`;\nCREATE TABLE `t%d` (\n  `id` int(11) NOT NULL,\n  `name` varchar(40) DEFAULT NULL,\n"
                    "  PRIMARY KEY (`id`)\n) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;\n"
                    "LOCK TABLES `t%d` WRITE;\nINSERT INTO `t%d` VALUES (1,'a%d'),(2,'O''Brien');\nUNLOCK TABLES;\n"
                    % (i, i, i, i, i))
            # The stand-in table of the view, replaced at the end.
            if i % 100 == 0:
                # mariadb-dump's form of a routine, among the tables.
                f.write("DELIMITER ;;\n/*!50003 CREATE*/ /*!50020 DEFINER=`root`@`localhost`*/ /*!50003 PROCEDURE `p%d`()\n"
                        "BEGIN\n  SELECT COUNT(*) FROM `t%d`;\nEND */;;\nDELIMITER ;\n" % (i, i))
            # MariaDB 10.11's stand-in is a view of NULLs; older dumps (and
            # mysqldump) write a table of the view's columns.
            if i % 3 == 0:
                f.write("DROP TABLE IF EXISTS `v%d`;\n/*!50001 DROP VIEW IF EXISTS `v%d`*/;\n"
                        "/*!50001 CREATE TABLE `v%d` (\n  `id` tinyint NOT NULL,\n  `name` tinyint NOT NULL\n) ENGINE=MyISAM */;\n"
                        % (i, i, i))
            else:
                f.write("DROP TABLE IF EXISTS `v%d`;\n/*!50001 DROP VIEW IF EXISTS `v%d`*/;\n"
                        "SET @saved_cs_client     = @@character_set_client;\nSET character_set_client = utf8mb4;\n"
                        "/*!50001 CREATE VIEW `v%d` AS SELECT\n 1 AS `id`,\n 1 AS `name` */;\n"
                        "SET character_set_client = @saved_cs_client;\n" % (i, i, i))
        for i in range(1, tables + 1):
            # Every tenth view reads the view after it, which stands there
            # only as its stand-in table yet.
            base = "v%d" % (i + 1) if i % 10 == 0 and i < tables else "t%d" % i
            f.write("/*!50001 DROP TABLE IF EXISTS `v%d`*/;\n/*!50001 DROP VIEW IF EXISTS `v%d`*/;\n"
                    "/*!50001 CREATE ALGORITHM=UNDEFINED */\n/*!50013 DEFINER=`root`@`localhost` SQL SECURITY DEFINER */\n"
                    "/*!50001 VIEW `v%d` AS select `%s`.`id` AS `id`,`%s`.`name` AS `name` from `%s` */;\n"
                    % (i, i, i, base, base, base))
        f.write("/*!40014 SET FOREIGN_KEY_CHECKS=@OLD_FOREIGN_KEY_CHECKS */;\n")
    print(count)


def sqlite_dump(count, out):
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write("PRAGMA foreign_keys=OFF;\nBEGIN TRANSACTION;\n")
        for i in range(1, count // 2 + 1):
            f.write("CREATE TABLE t%d (id INTEGER PRIMARY KEY, name TEXT NOT NULL, amount REAL);\n"
                    "INSERT INTO t%d VALUES(1,'it''s %d',%d.5);\n" % (i, i, i, i))
        f.write("COMMIT;\n")
    print(count)


def mysql_twice(count, out):
    # A table, its rows, and every tenth table dropped and created again
    # with other columns and rows of its own, four statements a table.
    tables = max(count // 4, 1)
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        for i in range(1, tables + 1):
            f.write("CREATE TABLE `t%d` (\n  `id` int NOT NULL AUTO_INCREMENT,\n  `flag` tinyint(1) DEFAULT NULL,\n"
                    "  `name` varchar(40) NOT NULL DEFAULT '',\n  PRIMARY KEY (`id`)\n) ENGINE=InnoDB;\n"
                    "INSERT INTO `t%d` VALUES (1,1,'it''s %d'),(2,0,'b');\n" % (i, i, i))
            if i % 10 == 0:
                f.write("DROP TABLE `t%d`;\nCREATE TABLE `t%d` (\n  `id` int NOT NULL,\n  `born` date DEFAULT NULL,\n"
                        "  `done` tinyint(1) NOT NULL,\n  PRIMARY KEY (`id`)\n);\n"
                        "INSERT INTO `t%d` VALUES (3,'2020-01-0%d',1);\n" % (i, i, i, 1 + i % 9))
            else:
                f.write("INSERT INTO `t%d` (`flag`, `name`) VALUES (1,'c%d');\nUPDATE `t%d` SET `flag` = 0 WHERE `id` = 2;\n"
                        % (i, i, i))
    print(count)


def mysql_index_names(count, out):
    # mysqldump's form of tables whose index names repeat: every table
    # keys `idx_parent` and `idx_name` (PostgreSQL names an index within
    # its schema: each after the first takes its table's name), every
    # tenth names an index as the table before made its own (`t<i-1>_idx_name`,
    # which then takes a number), and every tenth after its rows drops its
    # `idx_name` and creates it again on two columns: four statements a
    # table, and two more every tenth.
    tables = max(count // 4, 1)
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        for i in range(1, tables + 1):
            made = (",\n  KEY `t%d_idx_name` (`name`, `id`)" % (i - 1)) if i % 10 == 5 and i > 1 else ""
            f.write("DROP TABLE IF EXISTS `t%d`;\nCREATE TABLE `t%d` (\n  `id` int NOT NULL AUTO_INCREMENT,\n"
                    "  `parent` int DEFAULT NULL,\n  `name` varchar(40) NOT NULL DEFAULT '',\n  PRIMARY KEY (`id`),\n"
                    "  KEY `idx_parent` (`parent`),\n  KEY `idx_name` (`name`)%s\n) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;\n"
                    "INSERT INTO `t%d` VALUES (1,NULL,'it''s %d'),(2,1,'b');\n"
                    "UPDATE `t%d` SET `parent` = 2 WHERE `id` = 1;\n" % (i, i, made, i, i, i))
            if i % 10 == 0:
                f.write("DROP INDEX `idx_name` ON `t%d`;\nCREATE INDEX `idx_name` ON `t%d` (`name`, `parent`);\n" % (i, i))
    print(count)


def mysql_schema_then_rows(count, out):
    # A dump of the schema first and the rows after it (mysqldump
    # --no-data, then its rows): every table of 160 columns, then one
    # INSERT into each, so that a batch of INSERTs names many tables that
    # earlier batches create.
    tables = max(count // 2, 1)
    columns = ",\n".join("  `c%d` varchar(20) DEFAULT 'x'" % c for c in range(160))
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        for i in range(1, tables + 1):
            f.write("CREATE TABLE `t%d` (\n  `id` int NOT NULL,\n  `flag` tinyint(1) DEFAULT NULL,\n%s,\n"
                    "  PRIMARY KEY (`id`)\n) ENGINE=InnoDB;\n" % (i, columns))
        for i in range(1, tables + 1):
            f.write("INSERT INTO `t%d` (`id`, `flag`, `c7`) VALUES (1,1,'it''s %d');\n" % (i, i))
    print(count)


def mysql_inserts(count, out):
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write("CREATE TABLE `t` (`id` int NOT NULL, `name` varchar(40), `amount` decimal(10,2), "
                "`born` date, PRIMARY KEY (`id`));\n")
        for i in range(1, count + 1):
            w = WORDS[i % len(WORDS)].replace("\\", "\\\\").replace("'", "\\'")
            f.write("INSERT INTO `t` VALUES (%d,'%s %d',%s,'2006-02-%02d');\n"
                    % (i, w, i, "NULL" if i % 10 == 0 else "%d.%02d" % (i % 1000, i % 100), 1 + i % 28))
    print(count)


PG_FUNCTIONS = """CREATE FUNCTION public.last_updated() RETURNS trigger
    LANGUAGE plpgsql
    AS $$
BEGIN
    NEW.updated = CURRENT_TIMESTAMP;
    RETURN NEW;
END $$;

CREATE FUNCTION public.twice(n integer) RETURNS integer
    LANGUAGE sql IMMUTABLE
    AS $_$ SELECT $1 * 2 $_$;

"""


# An SQL function and an aggregate over it, which a view every tenth table
# of pg-database-aggregate calls (as a sample database's own
# group_concat); beside each such view one that counts and sums the table
# by the built-in aggregates the function's body calls too. pg_dump writes
# the first with the aggregate's schema (a statement the grammar does not
# know, flagged), the second plainly: its calls are words of the CREATE
# FUNCTION, which the conversion compares them with.
PG_AGGREGATE = """CREATE FUNCTION public.add_amount(acc numeric, v numeric) RETURNS numeric
    LANGUAGE sql IMMUTABLE
    AS $_$ SELECT sum(x) FROM unnest(ARRAY[$1, $2]) AS x $_$;

CREATE AGGREGATE public.total(numeric) (
    SFUNC = public.add_amount,
    STYPE = numeric
);

"""

# Three PL/pgSQL trigger functions, which the triggers of
# pg-database-triggers call in turn; the first stamps a row with now(),
# which every table's default calls too.
PG_TRIGGER_FUNCTIONS = """CREATE FUNCTION public.stamp_updated() RETURNS trigger
    LANGUAGE plpgsql
    AS $$
BEGIN
    NEW.updated = now();
    RETURN NEW;
END $$;

CREATE FUNCTION public.trim_name() RETURNS trigger
    LANGUAGE plpgsql
    AS $$
BEGIN
    NEW.name = btrim(NEW.name);
    RETURN NEW;
END $$;

CREATE FUNCTION public.no_negative() RETURNS trigger
    LANGUAGE plpgsql
    AS $$
BEGIN
    IF NEW.amount < 0 THEN
        RAISE EXCEPTION 'negative amount %', NEW.amount;
    END IF;
    RETURN NEW;
END $$;

"""
TRIGGER_FUNCTIONS = ("stamp_updated", "trim_name", "no_negative")


def pg_database(count, out, per_table, shape="mixed"):
    # pg_dump writes per table its CREATE, its OWNER, its rows (one COPY, or
    # an INSERT a row), its key; a view every tenth table and a trigger
    # every fifth add about one more statement a table between them.
    # shape: "mixed" (the functions of PG_FUNCTIONS, views calling twice()
    # and triggers), "aggregate" (views calling the aggregate of
    # PG_AGGREGATE and the built-in ones its function calls, no trigger)
    # or "triggers" (triggers calling the three functions of
    # PG_TRIGGER_FUNCTIONS in turn, no view).
    tables = max(count // per_table, 1)
    views = shape in ("mixed", "aggregate")
    triggers = shape in ("mixed", "triggers")
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write({"mixed": PG_FUNCTIONS, "aggregate": PG_AGGREGATE, "triggers": PG_TRIGGER_FUNCTIONS}[shape])
        for i in range(1, tables + 1):
            f.write("CREATE TABLE public.t%d (\n    id integer NOT NULL PRIMARY KEY,\n    name character varying(40),\n"
                    "    amount numeric(10,2) DEFAULT 0,\n    updated timestamp without time zone DEFAULT now() NOT NULL\n);\n"
                    % i)
            for r in range(1, 4):
                w = WORDS[(i + r) % len(WORDS)]
                f.write("INSERT INTO public.t%d VALUES (%d, %s, %s, '2007-02-%02d 10:%02d:00');\n"
                        % (i, r, text("%s %d" % (w, i)), "NULL" if (i + r) % 7 == 0 else "%d.%02d" % (r, i % 100),
                           1 + i % 28, i % 60))
            if views and i % 10 == 0 and shape == "mixed":
                f.write("CREATE VIEW public.v%d AS SELECT id, name, public.twice(id) AS twice FROM public.t%d;\n" % (i, i))
            elif views and i % 10 == 0:
                f.write("CREATE VIEW public.v%d AS SELECT public.total(amount) AS total FROM public.t%d;\n" % (i, i))
                f.write("CREATE VIEW public.s%d AS SELECT count(*) AS n, sum(amount) AS total FROM public.t%d;\n" % (i, i))
            if triggers and i % 5 == 0 and shape == "mixed":
                f.write("CREATE TRIGGER last_updated BEFORE UPDATE ON public.t%d FOR EACH ROW "
                        "EXECUTE FUNCTION public.last_updated();\n" % i)
            elif triggers and i % 5 == 0:
                function = TRIGGER_FUNCTIONS[(i // 5) % len(TRIGGER_FUNCTIONS)]
                f.write("CREATE TRIGGER t%d_%s BEFORE INSERT OR UPDATE ON public.t%d FOR EACH ROW "
                        "EXECUTE FUNCTION public.%s();\n" % (i, function, i, function))
    print(tables)


def pg_database_keys(count, out):
    # An application's schema as ERP databases hold it: every table keyed,
    # most naming two or three earlier ones by a foreign key (a document's
    # customer, its account, its parent line), an index on each key
    # column, three rows a table. pg_dump writes each key as an ALTER TABLE
    # ONLY ... ADD CONSTRAINT ... FOREIGN KEY at the dump's end, some seven
    # statements a table in all (CREATE, OWNER, rows, key, indexes, keys).
    tables = max(count // 7, 3)
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        for i in range(1, tables + 1):
            parents = [p for p in (i - 1, i // 2, i // 3) if p >= 1][:3 if i % 3 == 0 else 2]
            parents = list(dict.fromkeys(parents))
            columns = "".join("    ref_%d integer,\n" % p for p in parents)
            f.write("CREATE TABLE public.erp_%d (\n    id integer NOT NULL,\n%s    name character varying(40),\n"
                    "    amount numeric(12,2)\n);\n" % (i, columns))
            f.write("ALTER TABLE ONLY public.erp_%d ADD CONSTRAINT erp_%d_pkey PRIMARY KEY (id);\n" % (i, i))
            for p in parents:
                f.write("CREATE INDEX erp_%d_ref_%d_idx ON public.erp_%d (ref_%d);\n" % (i, p, i, p))
            for r in range(1, 4):
                refs = "".join("%d, " % r for _ in parents)
                f.write("INSERT INTO public.erp_%d VALUES (%d, %s%s, %d.%02d);\n"
                        % (i, r, refs, text("%s %d" % (WORDS[(i + r) % len(WORDS)], i)), r, i % 100))
        for i in range(1, tables + 1):
            parents = [p for p in (i - 1, i // 2, i // 3) if p >= 1][:3 if i % 3 == 0 else 2]
            for p in dict.fromkeys(parents):
                f.write("ALTER TABLE public.erp_%d ADD CONSTRAINT erp_%d_ref_%d_fkey FOREIGN KEY (ref_%d) "
                        "REFERENCES public.erp_%d(id);\n" % (i, i, p, p, p))
    print(tables)


def sqlite_altered_keys(count, out):
    # A SQLite script of an application's tables, five statements a table:
    # each table names the one before by a foreign key of its CREATE TABLE
    # ("fk parent", the same name on every table), three rows, and at the
    # end an ALTER TABLE of the application's schema ("app.") adding a key
    # to the table half its number back, every tenth under the name the
    # next table's key would be given ("t<n>_fk parent"). Those ALTER
    # TABLEs name another database's tables (flagged for manual work), but
    # the rules read the names they give to name the keys they move.
    tables = max(count // 5, 2)
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        for i in range(1, tables + 1):
            key = (",\n  CONSTRAINT \"fk parent\" FOREIGN KEY (parent) REFERENCES t%d (id)" % (i - 1)) if i > 1 else ""
            f.write("CREATE TABLE t%d (\n  id INTEGER PRIMARY KEY,\n  parent INTEGER,\n  half INTEGER,\n  name TEXT%s\n);\n"
                    % (i, key))
            for r in range(1, 4):
                f.write("INSERT INTO t%d VALUES (%d, %s, %s, %s);\n"
                        % (i, r, r if i > 1 else "NULL", r if i > 1 else "NULL", text("%s %d" % (WORDS[(i + r) % len(WORDS)], i))))
        for i in range(2, tables + 1):
            name = "t%d_fk parent" % (i + 1) if i % 10 == 0 else "t%d_half_fkey" % i
            f.write("ALTER TABLE app.t%d ADD CONSTRAINT \"%s\" FOREIGN KEY (half) REFERENCES t%d (id);\n"
                    % (i, name, max(i // 2, 1)))
    print(tables)


def pg_database_tenants(count, out):
    # A schema for each tenant, as applications serving many customers from
    # one database keep them: each of one table of orders (a key, a
    # default, a text) with two rows, so that pg_dump writes some seven
    # statements a tenant (CREATE SCHEMA, its OWNER, CREATE TABLE, its
    # OWNER, the rows, the key).
    tenants = max(count // 7, 2)
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        for i in range(1, tenants + 1):
            f.write("CREATE SCHEMA tenant_%d;\nCREATE TABLE tenant_%d.orders (\n    id integer PRIMARY KEY,\n"
                    "    total numeric(10,2) DEFAULT 0,\n    note text\n);\n" % (i, i))
            f.write("INSERT INTO tenant_%d.orders VALUES (1, 2.50, %s), (2, NULL, %s);\n"
                    % (i, text("%s %d" % (WORDS[i % len(WORDS)], i)), text(WORDS[(i + 3) % len(WORDS)])))
    print(tenants)


def pg_functions(count, out):
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write("SET statement_timeout = 0;\nSET client_encoding = 'UTF8';\nSET standard_conforming_strings = on;\n"
                "SELECT pg_catalog.set_config('search_path', '', false);\nSET check_function_bodies = false;\n\n"
                "CREATE TABLE public.t (\n    a integer NOT NULL,\n    b integer\n);\n\n")
        for i in range(1, count // 2 + 1):
            if i % 2:
                f.write("--\n-- Name: f%d(integer); Type: FUNCTION; Schema: public; Owner: postgres\n--\n\n"
                        "CREATE FUNCTION public.f%d(x integer) RETURNS integer\n    LANGUAGE plpgsql\n    AS $$\nBEGIN\n"
                        "  RETURN x + %d;\nEND;\n$$;\n\n\nALTER FUNCTION public.f%d(x integer) OWNER TO postgres;\n\n"
                        % (i, i, i, i))
            else:
                f.write("CREATE FUNCTION public.g%d(integer) RETURNS bigint\n    LANGUAGE sql IMMUTABLE\n"
                        "    AS $_$SELECT count(*) FROM public.t WHERE a = $1 + %d;$_$;\n\n\n"
                        "ALTER FUNCTION public.g%d(integer) OWNER TO postgres;\n\n" % (i, i, i))
    print(count)


def mariadb_dump_triggers(count, out):
    # mariadb-dump's form of a database of tables with a trigger each: its
    # header (SQL_MODE='NO_AUTO_VALUE_ON_ZERO'), each table with its rows,
    # and its trigger between the SETs mariadb-dump writes around every
    # trigger and routine (sql_mode saved, set, set back): some 26
    # statements a table.
    tables = max(count // 26, 1)
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write("/*!40101 SET @OLD_CHARACTER_SET_CLIENT=@@CHARACTER_SET_CLIENT */;\n/*!40101 SET NAMES utf8mb4 */;\n"
                "/*!40103 SET @OLD_TIME_ZONE=@@TIME_ZONE */;\n/*!40103 SET TIME_ZONE='+00:00' */;\n"
                "/*!40014 SET @OLD_UNIQUE_CHECKS=@@UNIQUE_CHECKS, UNIQUE_CHECKS=0 */;\n"
                "/*!40014 SET @OLD_FOREIGN_KEY_CHECKS=@@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS=0 */;\n"
                "/*!40101 SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_AUTO_VALUE_ON_ZERO' */;\n"
                "/*!40111 SET @OLD_SQL_NOTES=@@SQL_NOTES, SQL_NOTES=0 */;\n")
        for i in range(1, tables + 1):
            f.write("DROP TABLE IF EXISTS `t%d`;\n/*!40101 SET @saved_cs_client     = @@character_set_client */;\n"
                    "/*!40101 SET character_set_client = utf8mb4 */;\n"
                    "CREATE TABLE `t%d` (\n  `id` int(11) NOT NULL AUTO_INCREMENT,\n  `name` varchar(40) DEFAULT NULL,\n"
                    "  `changed` int(11) DEFAULT NULL,\n  PRIMARY KEY (`id`)\n) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;\n"
                    "/*!40101 SET character_set_client = @saved_cs_client */;\n"
                    "LOCK TABLES `t%d` WRITE;\n/*!40000 ALTER TABLE `t%d` DISABLE KEYS */;\n"
                    "INSERT INTO `t%d` VALUES (0,'zero',NULL),(1,'a%d',1),(2,'O''Brien',2);\n"
                    "/*!40000 ALTER TABLE `t%d` ENABLE KEYS */;\nUNLOCK TABLES;\n" % (i, i, i, i, i, i, i))
            f.write("/*!50003 SET @saved_cs_client      = @@character_set_client */ ;\n"
                    "/*!50003 SET @saved_cs_results     = @@character_set_results */ ;\n"
                    "/*!50003 SET @saved_col_connection = @@collation_connection */ ;\n"
                    "/*!50003 SET character_set_client  = utf8mb4 */ ;\n"
                    "/*!50003 SET character_set_results = utf8mb4 */ ;\n"
                    "/*!50003 SET collation_connection  = utf8mb4_general_ci */ ;\n"
                    "/*!50003 SET @saved_sql_mode       = @@sql_mode */ ;\n"
                    "/*!50003 SET sql_mode              = 'STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_AUTO_CREATE_USER,NO_ENGINE_SUBSTITUTION' */ ;\n"
                    "DELIMITER ;;\n/*!50003 CREATE*/ /*!50017 DEFINER=`root`@`localhost`*/ /*!50003 TRIGGER `tr%d` BEFORE UPDATE ON `t%d` "
                    "FOR EACH ROW SET NEW.changed = OLD.changed + 1 */;;\nDELIMITER ;\n"
                    "/*!50003 SET sql_mode              = @saved_sql_mode */ ;\n"
                    "/*!50003 SET character_set_client  = @saved_cs_client */ ;\n"
                    "/*!50003 SET character_set_results = @saved_cs_results */ ;\n"
                    "/*!50003 SET collation_connection  = @saved_col_connection */ ;\n" % (i, i))
        f.write("/*!40101 SET SQL_MODE=@OLD_SQL_MODE */;\n/*!40014 SET FOREIGN_KEY_CHECKS=@OLD_FOREIGN_KEY_CHECKS */;\n")
    print(count)


def pg_dump_paths(count, out):
    # pg_dump's form before PostgreSQL 10, of tables in two schemas in
    # turn: a SET search_path at every change of schema, bare names after
    # it, one INSERT a row; about eight statements a table.
    tables = max(count // 8, 1)
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write("SET statement_timeout = 0;\nSET client_encoding = 'UTF8';\nSET standard_conforming_strings = on;\n"
                "SET check_function_bodies = false;\nSET client_min_messages = warning;\n"
                "CREATE SCHEMA app;\nSET search_path = public, pg_catalog;\nSET default_tablespace = '';\n"
                "SET default_with_oids = false;\n")
        for i in range(1, tables + 1):
            schema = "app" if i % 2 else "public"
            f.write("SET search_path = %s, pg_catalog;\n"
                    "CREATE TABLE t%d (\n    id integer NOT NULL,\n    name character varying(40),\n"
                    "    flag boolean DEFAULT false\n);\n"
                    "INSERT INTO t%d VALUES (1, 'a%d', true);\nINSERT INTO t%d VALUES (2, 'O''Brien', false);\n"
                    "INSERT INTO t%d VALUES (3, NULL, NULL);\n"
                    "ALTER TABLE ONLY t%d\n    ADD CONSTRAINT t%d_pkey PRIMARY KEY (id);\n" % (schema, i, i, i, i, i, i, i))
    print(count)


ROUTINE_HEAD = (
    "CREATE FUNCTION public.add_one(i integer) RETURNS integer LANGUAGE sql IMMUTABLE RETURN i + 1;\n"
    "CREATE FUNCTION public.\"Add \"\"One\"\"\"(i integer) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT i + 1 $$;\n"
    "CREATE OR REPLACE FUNCTION public.twice(i integer) RETURNS integer LANGUAGE sql IMMUTABLE\nBEGIN ATOMIC\n"
    "  SELECT i * 2;\nEND;\n"
    "CREATE /* kept */ OR REPLACE FUNCTION \"public\".\"thrice\" (i integer) RETURNS integer\n"
    "    LANGUAGE plpgsql AS $body$ BEGIN RETURN i * 3; END $body$;\n"
    "CREATE FUNCTION public.upto(n integer) RETURNS TABLE (k integer) LANGUAGE sql AS $f$ SELECT generate_series(1, n) $f$;\n"
    "CREATE FUNCTION public.s_add(a integer, b integer) RETURNS integer LANGUAGE sql AS 'SELECT a + b';\n"
    "CREATE FUNCTION public.s_fin(a integer) RETURNS integer LANGUAGE sql AS 'SELECT a * 10';\n"
    "CREATE AGGREGATE public.\"sum;10\"(integer) (SFUNC = public.s_add, STYPE = integer, FINALFUNC = public.s_fin, "
    "INITCOND = '0');\n"
    "CREATE FUNCTION public.stamp() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN NEW.b := public.twice(NEW.a); "
    "RETURN NEW; END $$;\n")


def pg_routine_script(count, out):
    # Six statements a table on average: the CREATE TABLE, three INSERTs, a
    # key, a view every tenth table and a trigger every fifth.
    tables = max(1, count // 6)
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write(ROUTINE_HEAD)
        for i in range(tables):
            f.write("CREATE TABLE public.t%d (a integer, b integer, c text);\n" % i)
            for r in range(3):
                f.write("INSERT INTO public.t%d VALUES (%d, 0, 'r''%d');\n" % (i, r + 1, r))
            f.write("ALTER TABLE ONLY public.t%d ADD CONSTRAINT t%d_pkey PRIMARY KEY (a);\n" % (i, i))
            if i % 10 == 9:
                f.write("CREATE VIEW public.v%d AS SELECT add_one(a) AS w, public.\"Add \"\"One\"\"\"(a) AS x, twice(a) AS y, "
                        "public.\"sum;10\"(b) AS z FROM public.t%d GROUP BY a;\n" % (i, i))
            if i % 5 == 4:
                f.write("CREATE TRIGGER stamp BEFORE INSERT ON public.t%d FOR EACH ROW EXECUTE FUNCTION public.stamp();\n"
                        % i)
    print(count)


def mariadb_dump_nul(count, out):
    # mariadb-dump's form of tables of rows, six statements a table; the
    # rows of every tenth table hold MySQL's \0 in a text.
    tables = max(count // 6, 1)
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write("/*!40101 SET @OLD_CHARACTER_SET_CLIENT=@@CHARACTER_SET_CLIENT */;\n/*!40101 SET NAMES utf8mb4 */;\n")
        for i in range(1, tables + 1):
            held = "a\\0b" if i % 10 == 0 else "ab"
            f.write("DROP TABLE IF EXISTS `t%d`;\nCREATE TABLE `t%d` (\n  `id` int(11) NOT NULL,\n  `name` varchar(40) DEFAULT NULL,\n"
                    "  PRIMARY KEY (`id`)\n) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;\n"
                    "LOCK TABLES `t%d` WRITE;\nINSERT INTO `t%d` VALUES (1,'%s %d'),(2,'O\\'Brien');\nUNLOCK TABLES;\n"
                    % (i, i, i, i, held, i))
        f.write("/*!40101 SET CHARACTER_SET_CLIENT=@OLD_CHARACTER_SET_CLIENT */;\n")
    print(count)


# The heads of a COPY ... FROM stdin with options that psql and the server
# take, as a script of one's own or a tool writes them (pg_dump's own COPY
# has none): CSV by the bracketed list, CSV and the text form by the old
# words (WITH CSV, DELIMITER AS, NULL AS), FREEZE and ENCODING, CSV with a
# header row.
COPY_HEADS = {
    "csv": "WITH (FORMAT csv, DELIMITER ';', NULL 'N/A')",
    "old-csv": "WITH DELIMITER AS ';' NULL AS 'N/A' CSV",
    "text": "WITH DELIMITER AS '|' NULL AS ''",
    "freeze": "WITH (FREEZE, ENCODING 'UTF8', DELIMITER '|', NULL '')",
    "header": "WITH (FORMAT csv, HEADER true, DELIMITER ';', NULL 'N/A')",
}


def pg_copy_options(count, out, form):
    # Four tables in one transaction (FREEZE asks for a table made in it),
    # each filled by one COPY of a quarter of COUNT rows: names with quotes
    # and delimiters, values holding the delimiter, the quote, the NULL
    # string and non-ASCII; every tenth CSV value spans lines (CR LF) inside
    # its quotes.
    csv = form in ("csv", "old-csv", "header")
    head = COPY_HEADS[form]
    per = max(count // 4, 1)
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write("BEGIN;\n")
        for t in range(1, 5):
            f.write('CREATE TABLE public."c ""%d"";|" (id integer PRIMARY KEY, "na;me" text, note varchar(200), n numeric(10,2));\n' % t)
            f.write('COPY public."c ""%d"";|" (id, "na;me", note, n) FROM stdin %s;\n' % (t, head))
            if form == "header":
                f.write('id;na;me;note;n\n')
            for i in range(1, per + 1):
                word = WORDS[i % len(WORDS)]
                if csv:
                    name = '"%s; ""N/A"" %d"' % (word.replace('"', '""'), i)
                    note = '"first\r\nsecond ; %d"' % i if i % 10 == 0 else ("N/A" if i % 7 == 0 else "plain %d" % i)
                    f.write("%d;%s;%s;%d.25\n" % (i, name, note, i % 1000))
                else:
                    name = "%s \\| bar %d" % (word.replace("\\", "\\\\"), i)
                    note = "" if i % 7 == 0 else "tab\\there %d" % i
                    f.write("%d|%s|%s|%d.25\n" % (i, name, note, i % 1000))
            f.write("\\.\n")
        f.write("COMMIT;\n")


def mariadb_dump_databases(count, out):
    # mariadb-dump --databases' form of many databases (a shared hosting
    # server's): each one's CREATE DATABASE and USE, two tables of rows of
    # their own names, and after every database's tables its USE again and
    # its view (the stand-in first), which reads a table of the next
    # database by its qualified name; some 25 statements a database.
    databases = max(count // 25, 2)
    forms = ["d%d it's `b`;-- \u00e4", 'd%d "dq" ;x', "d%d --c \u00e9", "d%d `;` \u00f6", "d%d plain"]

    def name(i):
        return "`" + (forms[i % len(forms)] % i).replace("`", "``") + "`"
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write("/*!40101 SET @OLD_CHARACTER_SET_CLIENT=@@CHARACTER_SET_CLIENT */;\n/*!40101 SET NAMES utf8mb4 */;\n"
                "/*!40101 SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_AUTO_VALUE_ON_ZERO' */;\n")
        for i in range(databases):
            f.write("\n--\n-- Current Database: %s\n--\n\n"
                    "CREATE DATABASE /*!32312 IF NOT EXISTS*/ %s /*!40100 DEFAULT CHARACTER SET utf8mb4 */;\n\nUSE %s;\n"
                    % (name(i), name(i), name(i)))
            for t in ("it'ems", "log"):
                table = "`%s_%d`" % (t, i)
                f.write("DROP TABLE IF EXISTS %s;\n/*!40101 SET @saved_cs_client     = @@character_set_client */;\n"
                        "/*!40101 SET character_set_client = utf8mb4 */;\n"
                        "CREATE TABLE %s (\n  `id` int(11) NOT NULL AUTO_INCREMENT,\n  `label` varchar(40) DEFAULT NULL,\n"
                        "  `flag` tinyint(1) DEFAULT NULL,\n  PRIMARY KEY (`id`)\n) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;\n"
                        "/*!40101 SET character_set_client = @saved_cs_client */;\n"
                        "LOCK TABLES %s WRITE;\nINSERT INTO %s VALUES (1,'x%d'';--',1),(2,'\\\\ \u00e4',0),(3,NULL,1);\n"
                        "UNLOCK TABLES;\n" % (table, table, table, table, i))
            f.write("SET @saved_cs_client     = @@character_set_client;\nSET character_set_client = utf8mb4;\n"
                    "/*!50001 CREATE VIEW `v``w_%d` AS SELECT\n 1 AS `id`,\n 1 AS `label` */;\n"
                    "SET character_set_client = @saved_cs_client;\n" % i)
        for i in range(databases):
            j = (i + 1) % databases
            f.write("\n--\n-- Current Database: %s\n--\n\nUSE %s;\n"
                    "/*!50001 DROP VIEW IF EXISTS `v``w_%d`*/;\n/*!50001 CREATE ALGORITHM=UNDEFINED */\n"
                    "/*!50013 DEFINER=`root`@`localhost` SQL SECURITY DEFINER */\n"
                    "/*!50001 VIEW `v``w_%d` AS select `a`.`id` AS `id`,`b`.`label` AS `label` from (`it'ems_%d` `a` join "
                    "%s.`log_%d` `b` on(`b`.`id` = `a`.`id`)) where `a`.`flag` = 1 */;\n"
                    % (name(i), name(i), i, i, i, name(j), j))
        f.write("/*!40101 SET SQL_MODE=@OLD_SQL_MODE */;\n/*!40101 SET CHARACTER_SET_CLIENT=@OLD_CHARACTER_SET_CLIENT */;\n")
    print(count)


KINDS = {"mysql-tables": mysql_tables, "mysql-views": mysql_views, "mysql-routines": mysql_routines,
         "pg-tables": pg_tables, "mariadb-dump": mariadb_dump, "sqlite-dump": sqlite_dump,
         "mysql-inserts": mysql_inserts, "mysql-alters": mysql_alters, "mysql-twice": mysql_twice,
         "mysql-schema-then-rows": mysql_schema_then_rows, "mysql-index-names": mysql_index_names,
         "pg-database-plain": lambda count, out: pg_database(count, out, 4),
         "pg-database-inserts": lambda count, out: pg_database(count, out, 6),
         "pg-database-aggregate": lambda count, out: pg_database(count, out, 4, "aggregate"),
         "pg-database-triggers": lambda count, out: pg_database(count, out, 4, "triggers"),
         "pg-functions": pg_functions, "mariadb-dump-triggers": mariadb_dump_triggers,
         "pg-dump-paths": pg_dump_paths, "mariadb-dump-nul": mariadb_dump_nul,
         "pg-routine-script": pg_routine_script,
         "pg-copy-csv": lambda count, out: pg_copy_options(count, out, "csv"),
         "pg-copy-old-csv": lambda count, out: pg_copy_options(count, out, "old-csv"),
         "pg-copy-text": lambda count, out: pg_copy_options(count, out, "text"),
         "pg-copy-freeze": lambda count, out: pg_copy_options(count, out, "freeze"),
         "pg-copy-header": lambda count, out: pg_copy_options(count, out, "header"),
         "mariadb-dump-databases": mariadb_dump_databases, "pg-database-keys": pg_database_keys,
         "sqlite-altered-keys": sqlite_altered_keys, "pg-database-tenants": pg_database_tenants}


if __name__ == "__main__":
    kind, amount, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    if kind == "inserts":
        inserts(amount, path)
    elif kind == "selects":
        selects(amount, path)
    elif kind in KINDS:
        KINDS[kind](amount, path)
    else:
        sys.exit("script_growth_gen.py: unknown kind " + kind)
