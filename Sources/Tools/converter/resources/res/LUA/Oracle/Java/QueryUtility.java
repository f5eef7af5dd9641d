/*
 * Copyright (c) 1999-2020 Velmora. All rights reserved.
 */
package data;

import lang.Plsqlutils;

public class QueryUtility {
    // resource 67
}
