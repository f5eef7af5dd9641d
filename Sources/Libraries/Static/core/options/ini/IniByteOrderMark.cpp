// Removing a UTF-8 byte order mark from an options ini file in place. The
// parser would take the mark for part of the first line.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "ini/OptionIniReader.h"
#include "runtime/logging/LogWrapper.h"

namespace {

const std::string kAccessRights = "\n Error. Not enough access rights to perform this operation.\n";
const char kEncodeHint[] = "Please, encode your file to UTF-8 without BOM for correct reading all options.";

void WriteAccessRightsError(int blanks) {
  CLogWrapper::WriteLog((kAccessRights + std::string(blanks, ' ') + kEncodeHint).c_str());
}

// Writes the whole text into a new file beside the original, readable by its
// owner only (the options file holds connection passwords). The file gets a
// name nobody can guess and is created exclusively, so that a link planted
// beside the options file is never opened, truncated or written through.
// Returns the path of the complete file, or "" when it could not be made (a
// file it could not complete is removed again).
std::string WritePrivateFile(const std::string& target, const std::string& text) {
  std::string pattern = target + ".XXXXXX";
  int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return {};
  bool ok = ::fchmod(fd, 0600) == 0;
  std::size_t done = 0;
  while (ok && done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) ok = false;
  if (!ok) {
    ::unlink(pattern.c_str());
    return {};
  }
  return pattern;
}

}  // namespace

void OptionIniReader::CheckIniForUnicode(const char* path) {
  if (path == nullptr) return;
  std::ifstream in(path, std::ios::binary);
  if (!in) return;
  char mark[3] = {};
  in >> std::ws;
  in.read(mark, 3);
  if (in.gcount() != 3 || mark[0] != '\xEF' || mark[1] != '\xBB' || mark[2] != '\xBF') return;
  CLogWrapper::WriteLog(("\n Warning! Your INI file contains Byte Order Mark.\n" + std::string(29, ' ') +
                         "Trying to remove it...").c_str());
  const std::string target(path);
  std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  bool readAll = !in.bad();
  in.close();
  // Nothing is deleted unless the copy is complete, so that a full disk or
  // a read error cannot cost the user the file.
  const std::string temporary = readAll ? WritePrivateFile(target, rest) : std::string();
  if (temporary.empty()) {
    WriteAccessRightsError(31);
    return;
  }
  if (std::remove(target.c_str()) != 0) {
    WriteAccessRightsError(33);
    std::remove(temporary.c_str());
    return;
  }
  if (std::rename(temporary.c_str(), target.c_str()) != 0) {
    CLogWrapper::WriteLog(("\n Error. The options file could not be put back; its text is kept in " + temporary)
                              .c_str());
    return;
  }
  CLogWrapper::WriteLog("\nBOM was successfully removed.");
}

