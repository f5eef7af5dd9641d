// The key with which the wizard and the converter scramble the passwords
// they keep in the options ini file. Both programs include this one header,
// so they always hold the same key. It is obfuscation, not encryption: it
// keeps a password from being read at a glance in the file, nothing more;
// the file itself must be protected like any file holding a password.
//
// A build may give its own three-character key with
// -DMORVANE_PASSWORD_SCRAMBLE_KEY=\"...\"; files written with one key are
// read back only with the same key.
#pragma once

#ifndef MORVANE_PASSWORD_SCRAMBLE_KEY
#define MORVANE_PASSWORD_SCRAMBLE_KEY "mV7"
#endif

namespace morvane::scramble {

// The key as the wizard scrambles with it: first character first.
inline constexpr char kKey[] = MORVANE_PASSWORD_SCRAMBLE_KEY;
static_assert(sizeof(kKey) == 4, "the scramble key has three characters");

// The converter keeps the key reversed, ready for unscrambling: the passes
// nest, so they are undone last first.
inline constexpr char kReversedKey[] = {kKey[2], kKey[1], kKey[0], '\0'};

// The sections of the options ini file whose "PWD" the wizard writes
// scrambled: the targets' and the source's password options. The converter
// unscrambles "pwd" of these sections wherever it reads one; a value that
// is no scramble (written by hand) is taken as written.
inline constexpr const char* kScrambledPasswordSections[] = {
    "ORACLE", "DB2", "SAPHANA", "HIRDB", "ADABAS", "4DSQLSERVER", "MSSQL", "SYBASE",
    "MYSQL", "MARIADB", "INGRES", "PERVASIVE", "ODBC", "CACHE", "INFORMIX", "POSTGRE",
    "VPOSTGRES", "NETEZZA", "GREENPLUM", "ENTERPRISEDB", "REDSHIFT", "_WZD_SOURCE_DB",
};

} // namespace morvane::scramble
