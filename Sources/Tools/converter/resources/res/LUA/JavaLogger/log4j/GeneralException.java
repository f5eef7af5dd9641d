/*
 * Copyright (c) 1999-2020 Velmora. All rights reserved.
 */
package exception;

import lang.Plsqlutils;

public class GeneralException {
    // resource 148
}
