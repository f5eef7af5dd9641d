/*
 * Copyright (c) 1999-2020 Velmora. All rights reserved.
 */
package lang;

import lang.Plsqlutils;

public class Plsqlutils8 {
    // resource 68
}
