// The data-file formats of a run and the two small codes of the import
// scripts. The numbers are what the converter and the export library pass
// each other through the host interface, so they never change.
#pragma once

enum KRV_OUT : int {
    CSV = 0,  // delimited
    FIX = 1,  // fixed width
    TAB = 2,
    AUTO = 3, // resolved to CSV or FIX by the exporter before any file is written
    INS = 4,  // INSERT statements
    XML = 5,
    BTR = 6,  // MicroKernel records
    IXF = 7,  // PC/IXF
};

// Import system of the generated scripts (a 16-bit code).
enum : short {
    IMPORT_SYSTEM_WINDOWS = 1,
    IMPORT_SYSTEM_UNIX = 2,
};

// Import order of the generated scripts (a 16-bit code).
enum : short {
    IMPORT_ORDER_CLEAN = 1,
    IMPORT_ORDER_FAST = 2,
    IMPORT_ORDER_READY = 3,
    IMPORT_ORDER_REPLICATION = 4,
};
