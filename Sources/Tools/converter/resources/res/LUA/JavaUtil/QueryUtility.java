package com.velmora.{source_macro}.data;

public class QueryUtility {
    // resource 101
}
