// Options whose values must never reach a log or trace line: passwords,
// secrets and keys of the source and target connections and of the cloud
// stores. Any line that shows an option's value shows it through
// ShownOptionValue.
#pragma once

#include "strings/U8CString.h"

namespace Vqo {

// True for an option (INI key or wizard name, any case) whose name says it
// holds a password, a secret or a key: PWD, ODBC_PWD, PWD2,
// SECRET_ACCESS_KEY, ACCESS_KEY_ID, TDB_..._PASSWORD, CLIENT_KEY ...
bool IsSecretOptionName(const char* name);

// The value as a log line may show it: the value itself, or "********" for
// a secret option that holds something.
Vqe::U8CString ShownOptionValue(const char* name, const Vqe::U8CString& value);

// A secret as an options file holds it, without one pair of the same quote
// around the whole value ('x' or "x"); every other quote is part of it.
Vqe::U8CString UnquotedSecret(const Vqe::U8CString& value);

}  // namespace Vqo
