/*
 * Copyright (c) 1999-2020 Velmora. All rights reserved.
 */
package xml;

import lang.Plsqlutils;

public class DbmsXmlGen {
    // resource 52
}
