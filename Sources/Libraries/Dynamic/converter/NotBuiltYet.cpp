// libVQDBSQLConverter is not built yet: this file only gives the library something to
// compile until the SQL converter plug-in lands. Remove it with the first real source.
