// Copying the conversion options that the INI option map names from one
// database info to another: as texts (VQDBCopyOptions) or as whole option
// records (VQDBCopyINIOptions). Failures are traced and the copy goes on.
#pragma once

#include <cstdint>

class IVQDBDatabaseInfo2;

// `source` must not be null; a null destination traces each option.
void VQDBCopyOptions(IVQDBDatabaseInfo2* source, IVQDBDatabaseInfo2* destination);
// Returns the number of option indices walked (739).
std::int32_t VQDBCopyINIOptions(IVQDBDatabaseInfo2* source, IVQDBDatabaseInfo2* destination);
