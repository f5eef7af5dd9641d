// Hides passwords in lines that the import script and its client tools
// print, before a line is stored, traced or written anywhere. The shape of
// every line stays, so the analyze rules still match a masked line.
#pragma once

#include <string>

namespace Vqa {

inline constexpr const char* kSecretMask = "********";

// Masks "--password=...", "-P ..." on sqlcmd and bcp lines, "user/password@"
// on sqlplus and sqlldr lines, "PGPASSWORD=..." and "PWD=..." up to ";".
std::string MaskSecrets(const std::string& line);

} // namespace Vqa
