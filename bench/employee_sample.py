#!/usr/bin/env python3
"""A PostgreSQL database made from Firebird's public EMPLOYEE sample.

  employee_sample.py EMPLOYEE_SQL COUNT OUT

EMPLOYEE_SQL is the sample's script as Debian's package firebird3.0-examples
ships it (usr/share/doc/firebird3.0-common-doc/examples/employee.sql.gz,
unpacked; bench/script-growth.sh fetches the package at bench time: the
sample itself is not part of this tree). OUT is a psql script that builds
the sample's database in PostgreSQL 15, its rows repeated with fresh keys so
that pg_dump --inserts of it writes about COUNT statements (its plain dump
holds the same rows in COPY). Prints the number of copies of the rows.

What is read from the sample and how it is carried:
  - its domains, tables, indexes, view, foreign keys and grants, translated
    statement by statement (BLOB sub_type 1 is text, arrays keep their
    element type, FLOAT is real, DEFAULT 'NOW' is CURRENT_TIMESTAMP,
    COMPUTED BY columns are stored generated columns, STARTING WITH is
    LIKE, a DESCENDING index is one of DESC keys; a grant to PUBLIC cannot
    carry GRANT OPTION in PostgreSQL and goes without it);
  - its generators as sequences, SET GENERATOR as setval;
  - its rows and updates, once per copy with the keys of that copy; an
    update that names no key runs once, over every copy's rows, as it did
    over the sample's (a key compared otherwise than by = is compared as it
    stands: "emp_no > 9" holds for every later copy's employees, whose
    salary_history has two rows more than the sample's); the triggers the sample makes inactive while its rows
    load are disabled for as long;
  - the head counts of proj_dept_budget, which the sample gives only in a
    comment beside each row ("head count: 1,1,1,0"), fill its array column.
Its triggers and procedures are translated by hand into PL/pgSQL below
(ROUTINES); its exceptions become the messages those routines raise, and its
two CHECKs that read other tables (PostgreSQL's CHECK reads only its row)
become the trigger functions employee_salary_in_range and
sales_not_shipped_on_hold. A trigger, procedure or exception of the sample
that ROUTINES does not translate fails the script, as does a statement of a
kind it does not know: a changed sample is never half carried.
"""
import re
import sys

# The sample's triggers and the tables they stand on, its procedures and its
# exceptions: each is translated in ROUTINES.
TRIGGERS = {"set_emp_no": "employee", "save_salary_change": "employee", "set_cust_no": "customer",
            "post_new_order": "sales"}
PROCEDURES = {"get_emp_proj", "add_emp_proj", "sub_tot_budget", "delete_employee", "dept_budget", "org_chart",
              "mail_label", "ship_order", "show_langs", "all_langs"}
EXCEPTIONS = {"unknown_emp_id", "reassign_sales", "order_already_shipped", "customer_on_hold", "customer_check"}

ROUTINES = r"""
-- The sample's triggers, procedures and exceptions, translated by hand into
-- PL/pgSQL. A Firebird exception is raised by name and carries its message;
-- here each routine raises the message itself. Selectable procedures (those
-- that SUSPEND rows) are set-returning functions; the others are procedures.

CREATE FUNCTION set_emp_no() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF NEW.emp_no IS NULL THEN
        NEW.emp_no := nextval('emp_no_gen');
    END IF;
    RETURN NEW;
END $$;

CREATE TRIGGER set_emp_no BEFORE INSERT ON employee FOR EACH ROW EXECUTE FUNCTION set_emp_no();

CREATE FUNCTION save_salary_change() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF OLD.salary <> NEW.salary THEN
        INSERT INTO salary_history (emp_no, change_date, updater_id, old_salary, percent_change)
        VALUES (OLD.emp_no, LOCALTIMESTAMP, current_user, OLD.salary,
                (NEW.salary - OLD.salary) * 100 / OLD.salary);
    END IF;
    RETURN NULL;
END $$;

CREATE TRIGGER save_salary_change AFTER UPDATE ON employee FOR EACH ROW EXECUTE FUNCTION save_salary_change();

CREATE FUNCTION set_cust_no() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF NEW.cust_no IS NULL THEN
        NEW.cust_no := nextval('cust_no_gen');
    END IF;
    RETURN NEW;
END $$;

CREATE TRIGGER set_cust_no BEFORE INSERT ON customer FOR EACH ROW EXECUTE FUNCTION set_cust_no();

-- POST_EVENT 'new_order' is PostgreSQL's NOTIFY: both are sent at commit.
CREATE FUNCTION post_new_order() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    NOTIFY new_order;
    RETURN NULL;
END $$;

CREATE TRIGGER post_new_order AFTER INSERT ON sales FOR EACH ROW EXECUTE FUNCTION post_new_order();

-- The sample's CHECK of employee: the salary lies within its job's range.
CREATE FUNCTION employee_salary_in_range() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF NOT (NEW.salary >= (SELECT j.min_salary FROM job j
                           WHERE j.job_code = NEW.job_code AND j.job_grade = NEW.job_grade
                             AND j.job_country = NEW.job_country)
            AND NEW.salary <= (SELECT j.max_salary FROM job j
                               WHERE j.job_code = NEW.job_code AND j.job_grade = NEW.job_grade
                                 AND j.job_country = NEW.job_country)) THEN
        RAISE check_violation USING MESSAGE = format('salary %s of employee %s is outside its job''s range',
                                                     NEW.salary, NEW.emp_no);
    END IF;
    RETURN NEW;
END $$;

CREATE TRIGGER employee_salary_in_range BEFORE INSERT OR UPDATE ON employee
    FOR EACH ROW EXECUTE FUNCTION employee_salary_in_range();

-- The sample's CHECK of sales: no order of a customer on hold is shipped.
CREATE FUNCTION sales_not_shipped_on_hold() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF NEW.order_status = 'shipped'
       AND EXISTS (SELECT c.on_hold FROM customer c WHERE c.cust_no = NEW.cust_no AND c.on_hold = '*') THEN
        RAISE check_violation USING MESSAGE = format('order %s of a customer on hold is shipped', NEW.po_number);
    END IF;
    RETURN NEW;
END $$;

CREATE TRIGGER sales_not_shipped_on_hold BEFORE INSERT OR UPDATE ON sales
    FOR EACH ROW EXECUTE FUNCTION sales_not_shipped_on_hold();

CREATE FUNCTION get_emp_proj(emp_no smallint) RETURNS TABLE (proj_id character(5)) LANGUAGE plpgsql AS $$
BEGIN
    RETURN QUERY SELECT ep.proj_id::character(5) FROM employee_project ep WHERE ep.emp_no = get_emp_proj.emp_no;
END $$;

-- SQLCODE -530 is a foreign key's violation.
CREATE PROCEDURE add_emp_proj(emp_no smallint, proj_id character(5)) LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO employee_project (emp_no, proj_id) VALUES (add_emp_proj.emp_no, add_emp_proj.proj_id);
EXCEPTION
    WHEN foreign_key_violation THEN
        RAISE EXCEPTION 'Invalid employee number or project id.';
END $$;

CREATE FUNCTION sub_tot_budget(head_dept character(3), OUT tot_budget numeric(12,2), OUT avg_budget numeric(12,2),
                               OUT min_budget numeric(12,2), OUT max_budget numeric(12,2))
    LANGUAGE plpgsql AS $$
BEGIN
    SELECT sum(d.budget), avg(d.budget), min(d.budget), max(d.budget)
      INTO tot_budget, avg_budget, min_budget, max_budget
      FROM department d WHERE d.head_dept = sub_tot_budget.head_dept;
END $$;

CREATE PROCEDURE delete_employee(emp_num integer) LANGUAGE plpgsql AS $$
DECLARE
    any_sales integer := 0;
BEGIN
    -- An employee with sales cannot go until the sales are given to
    -- another employee or to none.
    SELECT count(s.po_number) INTO any_sales FROM sales s WHERE s.sales_rep = emp_num;
    IF any_sales > 0 THEN
        RAISE EXCEPTION 'Reassign the sales records before deleting this employee.';
    END IF;
    UPDATE department SET mngr_no = NULL WHERE mngr_no = emp_num;
    UPDATE project SET team_leader = NULL WHERE team_leader = emp_num;
    DELETE FROM employee_project WHERE emp_no = emp_num;
    DELETE FROM salary_history WHERE emp_no = emp_num;
    DELETE FROM employee WHERE emp_no = emp_num;
END $$;

-- The budget of a department and of every department under it.
CREATE FUNCTION dept_budget(dno character(3)) RETURNS numeric(12,2) LANGUAGE plpgsql AS $$
DECLARE
    tot numeric(12,2) := 0;
    rdno character(3);
BEGIN
    SELECT d.budget INTO tot FROM department d WHERE d.dept_no = dno;
    FOR rdno IN SELECT d.dept_no FROM department d WHERE d.head_dept = dno LOOP
        tot := tot + dept_budget(rdno);
    END LOOP;
    RETURN tot;
END $$;

CREATE FUNCTION org_chart()
    RETURNS TABLE (head_dept character(25), department character(25), mngr_name character(20), title character(5),
                   emp_cnt integer)
    LANGUAGE plpgsql AS $$
DECLARE
    mngr_no integer;
    dno character(3);
BEGIN
    FOR head_dept, department, mngr_no, dno IN
        SELECT h.department, d.department, d.mngr_no, d.dept_no
          FROM department d LEFT OUTER JOIN department h ON d.head_dept = h.dept_no
         ORDER BY d.dept_no
    LOOP
        IF mngr_no IS NULL THEN
            mngr_name := '--TBH--';
            title := '';
        ELSE
            SELECT e.full_name, e.job_code INTO mngr_name, title FROM employee e WHERE e.emp_no = mngr_no;
        END IF;
        SELECT count(e.emp_no) INTO emp_cnt FROM employee e WHERE e.dept_no = dno;
        RETURN NEXT;
    END LOOP;
END $$;

-- A mailing label of six lines for a customer; some may be blank.
CREATE FUNCTION mail_label(cust_no integer)
    RETURNS TABLE (line1 character(40), line2 character(40), line3 character(40), line4 character(40),
                   line5 character(40), line6 character(40))
    LANGUAGE plpgsql AS $$
DECLARE
    customer character varying(25);
    first_name character varying(15);
    last_name character varying(20);
    addr1 character varying(30);
    addr2 character varying(30);
    city character varying(25);
    state character varying(15);
    country character varying(15);
    postcode character varying(12);
BEGIN
    line1 := ''; line2 := ''; line3 := ''; line4 := ''; line5 := ''; line6 := '';
    SELECT c.customer, c.contact_first, c.contact_last, c.address_line1, c.address_line2, c.city, c.state_province,
           c.country, c.postal_code
      INTO customer, first_name, last_name, addr1, addr2, city, state, country, postcode
      FROM customer c WHERE c.cust_no = mail_label.cust_no;
    IF customer IS NOT NULL THEN
        line1 := customer;
    END IF;
    IF first_name IS NOT NULL THEN
        line2 := first_name || ' ' || last_name;
    ELSE
        line2 := last_name;
    END IF;
    IF addr1 IS NOT NULL THEN
        line3 := addr1;
    END IF;
    IF addr2 IS NOT NULL THEN
        line4 := addr2;
    END IF;
    IF country = 'USA' THEN
        IF city IS NOT NULL THEN
            line5 := city || ', ' || state || '  ' || postcode;
        ELSE
            line5 := state || '  ' || postcode;
        END IF;
    ELSE
        IF city IS NOT NULL THEN
            line5 := city || ', ' || state;
        ELSE
            line5 := state;
        END IF;
        line6 := country || '    ' || postcode;
    END IF;
    RETURN NEXT;
END $$;

-- Ships an order unless it is shipped already, its customer is on hold or
-- the customer owes for orders shipped over two months ago.
CREATE PROCEDURE ship_order(po_num character(8)) LANGUAGE plpgsql AS $$
DECLARE
    ord_stat character(7);
    hold_stat character(1);
    cust integer;
    any_po character(8);
BEGIN
    SELECT s.order_status, c.on_hold, c.cust_no INTO ord_stat, hold_stat, cust
      FROM sales s, customer c
     WHERE s.po_number = po_num AND s.cust_no = c.cust_no;
    IF ord_stat = 'shipped' THEN
        RAISE EXCEPTION 'Order status is "shipped."';
    ELSIF hold_stat = '*' THEN
        RAISE EXCEPTION 'This customer is on hold.';
    END IF;
    FOR any_po IN
        SELECT s.po_number FROM sales s
         WHERE s.cust_no = cust AND s.order_status = 'shipped' AND s.paid = 'n'
           AND s.ship_date < LOCALTIMESTAMP - interval '60 days'
    LOOP
        RAISE EXCEPTION 'Overdue balance -- can not ship.';
        -- As in the sample, the hold is never reached past the exception.
        UPDATE customer SET on_hold = '*' WHERE customer.cust_no = cust;
    END LOOP;
    UPDATE sales SET order_status = 'shipped', ship_date = LOCALTIMESTAMP WHERE po_number = po_num;
END $$;

CREATE FUNCTION show_langs(code character varying(5), grade smallint, cty character varying(15))
    RETURNS TABLE (languages character varying(15)) LANGUAGE plpgsql AS $$
DECLARE
    i integer := 1;
BEGIN
    WHILE i <= 5 LOOP
        SELECT j.language_req[i] INTO languages FROM job j
         WHERE j.job_code = code AND j.job_grade = grade AND j.job_country = cty AND j.language_req IS NOT NULL;
        IF languages = ' ' THEN
            languages := 'NULL';
        END IF;
        i := i + 1;
        RETURN NEXT;
    END LOOP;
END $$;

CREATE FUNCTION all_langs()
    RETURNS TABLE (code character varying(5), grade character varying(5), country character varying(15),
                   lang character varying(15))
    LANGUAGE plpgsql AS $$
BEGIN
    FOR code, grade, country IN SELECT j.job_code, j.job_grade, j.job_country FROM job j LOOP
        FOR lang IN SELECT l.languages FROM show_langs(code, grade::smallint, country) l LOOP
            RETURN NEXT;
        END LOOP;
        -- Separators between the jobs.
        code := '=====';
        grade := '=====';
        country := '===============';
        lang := '==============';
        RETURN NEXT;
    END LOOP;
END $$;
"""

# The generated columns: the type PostgreSQL stores each as, and its
# expression where Firebird's does not carry as it is (the difference of two
# timestamps is a number of days there, an interval here).
COMPUTED = {("employee", "full_name"): ("character varying(37)", None),
            ("salary_history", "new_salary"): ("double precision", None),
            ("sales", "aged"): ("numeric(18,9)", "EXTRACT(EPOCH FROM ship_date - order_date) / 86400")}


def statements(text):
    """The sample's statements with their comments, as isql reads them:
    ';' ends one until SET TERM names another terminator."""
    out, start, i, term, n = [], 0, 0, ";", len(text)
    while i < n:
        c = text[i]
        if c == "'":
            i = text.index("'", i + 1) + 1
            while i < n and text[i] == "'":
                i = text.index("'", i + 1) + 1
            continue
        if text.startswith("/*", i):
            i = text.index("*/", i + 2) + 2
            continue
        if text.startswith("--", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
            continue
        if text.startswith(term, i):
            body = text[start:i]
            out.append(body)
            i += len(term)
            start = i
            m = re.fullmatch(r"\s*SET\s+TERM\s+(\S+)\s*", strip_comments(body), re.I)
            if m:
                term = m.group(1)
            continue
        i += 1
    if strip_comments(text[start:]).strip():
        raise SystemExit("employee_sample.py: the sample ends inside a statement")
    return out


def strip_comments(s):
    return re.sub(r"/\*.*?\*/|--[^\n]*", " ", s, flags=re.S) if "'" not in s else _strip_outside_strings(s)


def _strip_outside_strings(s):
    out, i, n = [], 0, len(s)
    while i < n:
        if s[i] == "'":
            j = s.index("'", i + 1) + 1
            while j < n and s[j] == "'":
                j = s.index("'", j + 1) + 1
            out.append(s[i:j])
            i = j
        elif s.startswith("/*", i):
            i = s.index("*/", i + 2) + 2
            out.append(" ")
        elif s.startswith("--", i):
            j = s.find("\n", i)
            i = n if j < 0 else j
        else:
            out.append(s[i])
            i += 1
    return "".join(out)


def split_top(s):
    """The comma-separated elements of a parenthesised list's inside."""
    parts, depth, start, i = [], 0, 0, 0
    while i < len(s):
        c = s[i]
        if c == "'":
            i = s.index("'", i + 1)
        elif c == "(":
            depth += 1
        elif c == ")":
            depth -= 1
        elif c == "," and depth == 0:
            parts.append(s[start:i].strip())
            start = i + 1
        i += 1
    parts.append(s[start:].strip())
    return parts


def column_type(element):
    e = re.sub(r"\bBLOB\s*\(\s*\d+\s*,\s*1\s*\)", "text", element, flags=re.I)
    e = re.sub(r"\bFLOAT\b", "real", e, flags=re.I)
    e = re.sub(r"DEFAULT\s+'NOW'", "DEFAULT CURRENT_TIMESTAMP", e, flags=re.I)
    return e


def table(stmt):
    m = re.match(r"\s*CREATE\s+TABLE\s+(\w+)\s*\((.*)\)\s*$", stmt, re.I | re.S)
    name = m.group(1).lower()
    elements = []
    for e in split_top(m.group(2)):
        e = " ".join(e.split())
        c = re.match(r"(\w+)\s+COMPUTED\s+BY\s*\((.*)\)$", e, re.I)
        if c:
            kind, expression = COMPUTED[(name, c.group(1).lower())]
            elements.append("%s %s GENERATED ALWAYS AS (%s) STORED" % (c.group(1), kind, expression or c.group(2)))
        elif re.match(r"CHECK\b", e, re.I) and re.search(r"\bSELECT\b", e, re.I):
            # Carried by a trigger function of ROUTINES.
            continue
        else:
            elements.append(column_type(e))
    return "CREATE TABLE %s (\n    %s\n);" % (name, ",\n    ".join(elements))


def index(stmt):
    m = re.match(r"\s*CREATE\s+(UNIQUE\s+)?(ASCENDING\s+|DESCENDING\s+)?INDEX\s+(\w+)\s+ON\s+(\w+)\s*\((.*)\)\s*$",
                 stmt, re.I | re.S)
    keys = [k.strip() for k in m.group(5).split(",")]
    if m.group(2) and m.group(2).strip().upper() == "DESCENDING":
        keys = [k + " DESC" for k in keys]
    return "CREATE %sINDEX %s ON %s (%s);" % (m.group(1) or "", m.group(3), m.group(4), ", ".join(keys))


TOKEN = re.compile(r"\s+|'(?:[^']|'')*'|[A-Za-z_][\w$]*|-?\d+(?:\.\d+)?|<=|>=|<>|.", re.S)


def tokens(s):
    return [t for t in TOKEN.findall(s) if not t.isspace()]


class Keys:
    """Each copy's keys: copy 0 keeps the sample's, copy k > 0 gets fresh
    ones within the sample's own domains (the names of departments and
    projects, which are unique, get the copy's number)."""

    def __init__(self):
        self.fresh = {}

    def _next(self, kind, k, value, make):
        key = (kind, k, value)
        if key not in self.fresh:
            self.fresh[key] = make(sum(1 for f in self.fresh if f[0] == kind))
        return self.fresh[key]

    def map(self, column, literal, k):
        if k == 0 or literal.upper() == "NULL":
            return literal
        column = column.lower()
        if column in ("emp_no", "mngr_no", "team_leader", "sales_rep"):
            v = int(literal) + 150 * k
            assert v <= 32767, "emp_no past smallint"
            return str(v)
        if column == "cust_no":
            return str(int(literal) + 100 * k)
        value = literal[1:-1].replace("''", "'")
        if column in ("country", "job_country"):
            v = "%s %d" % (value, k)
            assert len(v) <= 15, v
        elif column in ("dept_no", "head_dept"):
            # DEPTNO: a digit first, then two capitals (above '0', at most '999').
            def dept(n):
                assert n < 9 * 26 * 26, "too many departments"
                return "%d%s%s" % (1 + n // 676, chr(65 + n // 26 % 26), chr(65 + n % 26))
            v = self._next("dept", k, value, dept)
        elif column == "proj_id":
            v = self._next("proj", k, value, lambda n: "Q%04d" % n)
        elif column == "po_number":
            v = self._next("po", k, value, lambda n: "VX%06d" % n)
        elif column in ("department", "proj_name"):
            width = 25 if column == "department" else 20
            suffix = " #%d" % k
            v = value[:width - len(suffix)] + suffix
        else:
            return literal
        return "'" + v.replace("'", "''") + "'"


def data(stmt, k, keys, columns_of):
    """A copy's INSERT or UPDATE: each literal that a key column takes (as a
    value of its column, or in "column = literal") is that copy's key."""
    head_count = re.search(r"head count:\s*([\d,\s]+?)\s*\*/", stmt)
    toks = tokens(strip_comments(stmt))
    if toks[0].upper() == "INSERT":
        table_name = toks[2].lower()
        at = 3
        if toks[at] == "(":
            close = toks.index(")", at)
            columns = [t for t in toks[at + 1:close] if t != ","]
            at = close + 1
        else:
            columns = columns_of[table_name]
        assert toks[at].upper() == "VALUES" and toks[at + 1] == "(" and toks[-1] == ")", stmt
        values = split_top(" ".join(toks[at + 2:-1]))
        assert len(values) == len(columns), stmt
        values = [keys.map(c, v, k) if v[0] == "'" or re.match(r"-?\d", v) or v.upper() == "NULL" else v
                  for c, v in zip(columns, values)]
        if table_name == "proj_dept_budget" and head_count:
            columns = columns + ["quart_head_cnt"]
            values = values + ["'{%s}'" % ",".join(x.strip() for x in head_count.group(1).split(","))]
        return "INSERT INTO %s (%s) VALUES (%s);" % (table_name, ", ".join(columns), ", ".join(values))
    out = list(toks)
    for i in range(2, len(out)):
        if out[i - 1] == "=" and re.match(r"\w", out[i - 2]) and (out[i][0] == "'" or re.match(r"-?\d", out[i])):
            out[i] = keys.map(out[i - 2], out[i], k)
    return join(out) + ";"


def join(toks):
    s = " ".join(toks)
    return re.sub(r"\s+([,)])", r"\1", re.sub(r"\(\s+", "(", s))


def build(sample, copies, out):
    ddl, grants, load = [], [], []
    columns_of = {}
    made = set()
    keys = Keys()
    for raw in statements(sample):
        stmt = strip_comments(raw).strip()
        if not stmt:
            continue
        words = stmt.split()
        head = " ".join(words[:3]).upper()
        first = words[0].upper()
        if first == "COMMIT" or re.match(r"(SET (SQL DIALECT|TERM)|CREATE DATABASE)\b", " ".join(words).upper()):
            continue
        if head.startswith("CREATE DOMAIN"):
            ddl.append(re.sub(r"STARTING\s+WITH\s+'(\w+)'", r"LIKE '\1%'", " ".join(words), flags=re.I) + ";")
        elif head.startswith("CREATE GENERATOR"):
            ddl.append("CREATE SEQUENCE %s;" % words[2].lower())
        elif head.startswith("SET GENERATOR"):
            column = {"emp_no_gen": "emp_no", "cust_no_gen": "cust_no"}[words[2].lower()]
            # The copies' keys lie above the sample's: the last copy's.
            value = Keys().map(column, words[4], copies - 1)
            (load if load else ddl).append("SELECT setval('%s', %s);" % (words[2].lower(), value))
        elif head.startswith("CREATE TABLE"):
            ddl.append(table(stmt))
            name = words[2].lower()
            columns_of[name] = [e.split()[0] for e in split_top(re.match(r"[^(]*\((.*)\)\s*$", stmt, re.S).group(1))
                                if not re.match(r"(PRIMARY|FOREIGN|CHECK|UNIQUE|CONSTRAINT)\b", e.strip(), re.I)]
        elif re.match(r"CREATE (UNIQUE |ASCENDING |DESCENDING )*INDEX", " ".join(words[:4]).upper()):
            ddl.append(index(stmt))
        elif head.startswith("CREATE VIEW"):
            ddl.append(" ".join(stmt.split()) + ";")
        elif first == "ALTER" and words[1].upper() == "TABLE":
            ddl.append(" ".join(words) + ";")
        elif first == "ALTER" and words[1].upper() == "INDEX":
            # An index made inactive for the load and active after it:
            # PostgreSQL keeps every index up to date.
            continue
        elif first == "ALTER" and words[1].upper() == "TRIGGER":
            name = words[2].lower()
            state = {"INACTIVE": "DISABLE", "ACTIVE": "ENABLE"}[words[3].upper()]
            load.append("ALTER TABLE %s %s TRIGGER %s;" % (TRIGGERS[name], state, name))
        elif first == "GRANT":
            m = re.match(r"GRANT\s+(ALL PRIVILEGES|EXECUTE)\s+ON\s+(PROCEDURE\s+)?(\w+)\s+TO\s+PUBLIC\b", stmt, re.I)
            if m.group(2):
                grants.append("GRANT EXECUTE ON ROUTINE %s TO PUBLIC;" % m.group(3).lower())
            else:
                grants.append("GRANT ALL ON TABLE %s TO PUBLIC;" % m.group(3).lower())
        elif first == "CREATE" and words[1].upper() in ("TRIGGER", "PROCEDURE", "EXCEPTION"):
            made.add((words[1].upper(), words[2].lower()))
        elif first in ("INSERT", "UPDATE"):
            seen = set()
            for k in range(copies):
                s = data(raw, k, keys, columns_of)
                # A statement that names no key is the same for every copy
                # and runs once over all of them.
                if s not in seen:
                    load.append(s)
                    seen.add(s)
        else:
            raise SystemExit("employee_sample.py: a statement of the sample this script does not carry: " + stmt[:80])
    wanted = ({("TRIGGER", t) for t in TRIGGERS} | {("PROCEDURE", p) for p in PROCEDURES}
              | {("EXCEPTION", e) for e in EXCEPTIONS})
    if made != wanted:
        raise SystemExit("employee_sample.py: the sample's triggers, procedures and exceptions are not those "
                         "translated here: %s" % sorted(made ^ wanted))
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write("-- Made by bench/employee_sample.py from Firebird's EMPLOYEE sample (firebird3.0-examples),\n"
                "-- its rows in %d copies.\n" % copies)
        f.write("SET client_min_messages = warning;\nSET datestyle = 'ISO, MDY';\n\n")
        f.write("\n\n".join(ddl) + "\n")
        f.write(ROUTINES + "\n")
        f.write("\n".join(grants) + "\n\n")
        f.write("\n".join(load) + "\n")


# The statements of pg_dump --inserts of one copy: a row of the sample or of
# salary_history (made by its trigger) each, about 267 in all beside some
# 200 of the schema (pg_dump 15 of the package of Debian 12).
ROWS_A_COPY = 267
SCHEMA_STATEMENTS = 200

if __name__ == "__main__":
    path, count, target = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    copies = max(1, round((count - SCHEMA_STATEMENTS) / ROWS_A_COPY))
    with open(path, encoding="latin-1") as f:
        build(f.read(), copies, target)
    print(copies)
