package com.velmora.mssql;

// T-SQL utilities for Splice Machine targets

public class Tsqlutils {
    // resource 111
}
