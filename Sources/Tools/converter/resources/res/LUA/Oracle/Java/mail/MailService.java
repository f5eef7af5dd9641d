/*
 * Copyright (c) 1999-2020 Velmora. All rights reserved.
 */
package mail;

import lang.Plsqlutils;

public class MailService {
    // resource 66
}
