// libVQDataProcessor is not built yet: this file only gives the library something to
// compile until the data exporter lands. Remove it with the first real source.
