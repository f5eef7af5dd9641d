/*
 * Copyright (c) 1999-2020 Velmora. All rights reserved.
 */
package numeric;

import lang.Plsqlutils;

public class Number {
    // resource 55
}
