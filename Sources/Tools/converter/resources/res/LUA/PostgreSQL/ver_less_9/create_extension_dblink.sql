-- PostgreSQL before 9
\i dblink.sql
