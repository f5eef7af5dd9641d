/*
 * Copyright (c) 1999-2020 Velmora. All rights reserved.
 */
package collection;

import lang.Plsqlutils;

public class Varray {
    // resource 65
}
