-- PostgreSQL before 9
\i pgcrypto.sql
