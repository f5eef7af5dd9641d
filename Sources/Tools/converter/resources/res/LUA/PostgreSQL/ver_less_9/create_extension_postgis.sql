-- PostgreSQL before 9
\i postgis.sql
