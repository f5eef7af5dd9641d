-- The bundled example shop, as SQLite keeps it. The build runs this script
-- through sqlite3 into shop.db; scripts/run-example.sh migrates that file to
-- PostgreSQL. The rows are chosen to be awkward for a data path: quotes,
-- backslashes, line breaks, commas, the word NULL as text, trailing blanks,
-- empty texts beside NULLs, characters outside the BMP, and BLOBs with NUL
-- bytes, one of them over 64 KiB.
PRAGMA foreign_keys = ON;
BEGIN;

CREATE TABLE customers (
  customer_id INTEGER NOT NULL PRIMARY KEY,
  name VARCHAR(80) NOT NULL,
  email VARCHAR(120),
  city VARCHAR(60),
  note TEXT
);

CREATE TABLE products (
  product_id INTEGER NOT NULL PRIMARY KEY,
  sku VARCHAR(20) NOT NULL,
  title VARCHAR(200) NOT NULL,
  price NUMERIC(10,2) NOT NULL,
  picture BLOB
);

CREATE TABLE orders (
  order_id INTEGER NOT NULL PRIMARY KEY,
  customer_id INTEGER NOT NULL REFERENCES customers (customer_id),
  ordered_on DATE NOT NULL,
  remark TEXT
);

CREATE TABLE order_lines (
  order_id INTEGER NOT NULL REFERENCES orders (order_id),
  line_no INTEGER NOT NULL,
  product_id INTEGER NOT NULL REFERENCES products (product_id),
  qty INTEGER NOT NULL,
  PRIMARY KEY (order_id, line_no)
);

CREATE UNIQUE INDEX products_sku_uk ON products (sku);
CREATE INDEX customers_city_idx ON customers (city);
CREATE INDEX orders_customer_idx ON orders (customer_id);

-- A view in SQL that SQLite and PostgreSQL both accept as written.
CREATE VIEW order_totals AS
SELECT o.order_id AS order_id,
       o.customer_id AS customer_id,
       count(l.line_no) AS line_count,
       sum(l.qty) AS items
  FROM orders o
  JOIN order_lines l ON l.order_id = o.order_id
 GROUP BY o.order_id, o.customer_id;

INSERT INTO customers VALUES
  (1, 'O''Brien, Mary', 'mary@example.org', 'Dublin', 'says "hello", then leaves'),
  (2, 'Back\slash \\ and \n not a newline', NULL, 'C:\Temp\', 'ends with a backslash \'),
  (3, 'Line' || char(10) || 'break and' || char(13) || char(10) || 'CRLF', 'x@example.org', 'Tab' || char(9) || 'City', 'multi' || char(10) || 'line' || char(10)),
  (4, 'NULL', 'NULL', 'NULL', 'NULL'),
  (5, 'Trailing blanks   ', '', '   ', ''),
  (6, 'Empty note', NULL, NULL, NULL),
  (7, 'Grüße aus Köln – “quotes”', 'zoë@example.org', 'Köln', 'emoji 😀 and 𝄞 outside the BMP'),
  (8, '|pipes|;semi;colons,commas,', '"@example.org', '#hash', '\N looks like a COPY null');

INSERT INTO products VALUES
  (1, 'A-100', 'Plain widget', 9.99, X'00'),
  (2, 'A-101', 'Widget, "deluxe"', 19.50, X'0001020300FF000A0D5C2C22'),
  (3, 'B-200', 'Empty picture', 0.00, X''),
  (4, 'B-201', 'No picture', 1234567.89, NULL),
  (5, 'C-300', 'Big picture over 64 KiB', 5.00, NULL);

-- The big picture: the bytes 0..255 over and over, 70000 of them.
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 69999)
UPDATE products
   SET picture = (SELECT CAST(group_concat(substr(X'000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F202122232425262728292A2B2C2D2E2F303132333435363738393A3B3C3D3E3F404142434445464748494A4B4C4D4E4F505152535455565758595A5B5C5D5E5F606162636465666768696A6B6C6D6E6F707172737475767778797A7B7C7D7E7F808182838485868788898A8B8C8D8E8F909192939495969798999A9B9C9D9E9FA0A1A2A3A4A5A6A7A8A9AAABACADAEAFB0B1B2B3B4B5B6B7B8B9BABBBCBDBEBFC0C1C2C3C4C5C6C7C8C9CACBCCCDCECFD0D1D2D3D4D5D6D7D8D9DADBDCDDDEDFE0E1E2E3E4E5E6E7E8E9EAEBECEDEEEFF0F1F2F3F4F5F6F7F8F9FAFBFCFDFEFF', (i % 256) + 1, 1), '') AS BLOB) FROM n)
 WHERE product_id = 5;

INSERT INTO orders VALUES
  (1, 1, '2026-01-05', NULL),
  (2, 1, '2026-02-11', 'gift wrap, please'),
  (3, 3, '2026-03-01', ''),
  (4, 7, '2026-03-15', 'Lieferung an die Tür 🚪'),
  (5, 8, '2026-04-30', 'NULL');

INSERT INTO order_lines VALUES
  (1, 1, 1, 3),
  (1, 2, 2, 1),
  (2, 1, 5, 1),
  (3, 1, 3, 10),
  (3, 2, 4, 2),
  (3, 3, 1, 1),
  (4, 1, 2, 7),
  (5, 1, 5, 2);

COMMIT;
