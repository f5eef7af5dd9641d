/*
 * Copyright (c) 1999-2020 Velmora. All rights reserved.
 */
package io;

import lang.Plsqlutils;

public class FileType {
    // resource 60
}
