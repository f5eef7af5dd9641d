-- Foreign server through which autonomous transactions connect back.
CREATE SERVER IF NOT EXISTS loopback_dblink FOREIGN DATA WRAPPER dblink_fdw
  OPTIONS (hostaddr '127.0.0.1', dbname <DATABASE>);
CREATE USER MAPPING IF NOT EXISTS FOR CURRENT_USER SERVER loopback_dblink
  OPTIONS (user <USER>, password <PWD>);
