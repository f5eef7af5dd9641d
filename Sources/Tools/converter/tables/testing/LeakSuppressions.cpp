// Debian's MariaDB Connector/ODBC (3.1.15) keeps a copy of a short text of
// every connection it opens after the connection is freed; the parallel
// export's tests open one connection per table. That is the driver's
// memory, not ours.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libmaodbc.so\n";
}
