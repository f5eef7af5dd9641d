// Parsing the options ini file and looking single values up in it.
#include "ini/OptionIniReader.h"

#include <boost/optional.hpp>
#include <boost/program_options/detail/utf8_codecvt_facet.hpp>
#include <boost/property_tree/exceptions.hpp>
#include <boost/property_tree/ini_parser.hpp>

#include <cerrno>
#include <cstring>
#include <iterator>

#include <exception>
#include <filesystem>
#include <fstream>
#include <locale>
#include <string>
#include <vector>

#include "access/SecretOptions.h"
#include "ini/IniLastValues.h"
#include "inimap/IniOptionMap.h"
#include "runtime/logging/LogWrapper.h"

namespace {

// The file decoded from UTF-8 into wide characters. A file that cannot be
// opened reads as an empty one, which the caller reports as an empty file.
// A key written twice in its section keeps the value written last
// (`repeats` lists each such key and section header).
OptionIniReader::Tree ParseTree(const Vqe::U8CString& path, std::vector<Vqo::IniRepeat>& repeats) {
  std::locale utf8(std::locale(), new boost::program_options::detail::utf8_codecvt_facet);
  std::wifstream stream;
  stream.imbue(utf8);
  stream.open(std::filesystem::path(path.str()));
  OptionIniReader::Tree tree;
  Vqo::ReadIniKeepingLastValues(stream, tree, repeats);
  return tree;
}

// The value at section.key, or nothing. Each step matches without regard to
// case, as the tree compares its keys.
boost::optional<std::wstring> FindValue(const OptionIniReader::Tree& tree, const Vqe::U8CString& section,
                                        const Vqe::U8CString& key) {
  using Path = OptionIniReader::Tree::path_type;
  return tree.get_optional<std::wstring>(Path(OptionIniReader::PrepareOption(section, key).toWide(), L'.'));
}

// The user's message for a file the parser refused. Only a duplicate is
// called one: the parser's own text already begins with "duplicate", and a
// syntax error (a header without "]", a line without "=") is named as such,
// so that the user looks for the actual fault.
Vqe::U8CString ParseErrorMessage(const Vqe::U8CString& path, const std::string& reason, unsigned long line) {
  static const std::string kDuplicate = "duplicate ";
  const bool duplicate = reason.compare(0, kDuplicate.size(), kDuplicate) == 0;
  Vqe::U8CString text("\nOptions file  (");
  text += path;
  if (duplicate) {
    text += ")couldn't be read because it contains a duplicate ";
    text += reason.substr(kDuplicate.size());
  } else {
    text += ")couldn't be read because of a syntax error: ";
    text += reason;
  }
  text += " on line ";
  text += std::to_string(line);
  text += duplicate ? ". Please remove the duplicates from the options file and proceed with the conversion.\n"
                    : ". Please correct the options file and proceed with the conversion.\n";
  text += "The options file's sections and keys are described in docs/options.md.";
  return text;
}

// Why the bytes of the file are no options file, or "": the parser reads
// UTF-8 and stops without a word at the first byte it cannot decode, so a
// UTF-16 or binary file, or one in another encoding, would give a part of
// its options as if it were all of them.
std::string NotUtf8Text(const std::string& bytes) {
  const std::size_t nul = bytes.find('\0');
  if (nul != std::string::npos)
    return "it holds a NUL byte at offset " + std::to_string(nul) + " (a binary or UTF-16 file)";
  for (std::size_t i = 0; i < bytes.size();) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    bool good = length != 0 && i + length <= bytes.size() && !(c == 0xC0 || c == 0xC1 || c > 0xF4);
    for (std::size_t k = 1; good && k < length; ++k)
      good = (static_cast<unsigned char>(bytes[i + k]) & 0xC0) == 0x80;
    if (!good) return "it is not UTF-8 text (byte offset " + std::to_string(i) + ")";
    i += length;
  }
  return {};
}

std::string CannotReadMessage(const Vqe::U8CString& path, const std::string& reason) {
  return "\nOptions file  (" + path.str() + ")couldn't be read because " + reason +
         ". Please save it as UTF-8 text and proceed with the conversion.\n";
}

}  // namespace

bool OptionIniReader::ParseIniFile(const Vqe::U8CString& path, bool warnIfEmpty, bool* unreadable) {
  if (unreadable) *unreadable = false;
  {
    // A missing file reads as an empty one (below); one that is there is
    // read whole and checked first.
    std::error_code error;
    const std::filesystem::path file(path.str());
    if (std::filesystem::exists(file, error)) {
      std::ifstream in(file, std::ios::binary);
      std::string bytes;
      if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      std::string reason;
      if (!in && !in.eof())
        reason = "it cannot be opened: " + std::string(std::strerror(errno));
      else if (in.bad())
        reason = "it cannot be read whole";
      else
        reason = NotUtf8Text(bytes);
      if (!reason.empty()) {
        CLogWrapper::WriteLog(CannotReadMessage(path, reason).c_str());
        if (unreadable) *unreadable = true;
        return false;
      }
    }
  }
  std::vector<Vqo::IniRepeat> repeats;
  try {
    m_tree = ParseTree(path, repeats);
  } catch (const boost::property_tree::ini_parser_error& e) {
    CLogWrapper::WriteLog(ParseErrorMessage(path, e.message(), e.line()).c_str());
    if (unreadable) *unreadable = true;
    return false;
  } catch (const std::exception& e) {
    Vqe::U8CString text("\nWarning! Cannot read .ini file. Specified options will not be used for conversion. [");
    text += e.what();
    text += "]\n";
    CLogWrapper::WriteLog(text.c_str());
    if (unreadable) *unreadable = true;
    return false;
  }
  // Every other value of the file is used; the user is told which line of
  // a repeated key the run takes, on the screen and in the log.
  for (const Vqo::IniRepeat& repeat : repeats)
    CLogWrapper::WriteLog(Vqo::IniRepeatWarning(path.str(), repeat).c_str());
  if (m_tree.empty()) {
    if (warnIfEmpty) CLogWrapper::WriteLog("\nWarning! Ini file is empty.\n");
    return false;
  }
  return true;
}

Vqe::U8CString OptionIniReader::GetIniValue(const Vqe::U8CString& section, const Vqe::U8CString& key) const {
  if (m_tree.empty()) return Vqe::U8CString();
  try {
    boost::optional<std::wstring> found = FindValue(m_tree, section, key);
    if (!found) return Vqe::U8CString();
    Vqe::U8CString value = PrepareOptionValue(key, Vqe::U8CString(found->c_str()));
    // Folders of the PostgreSQL client tools are written with Windows
    // separators by older wizards.
    if (section.CollateNoCase("postgre") == 0 && key.CollateNoCase("BIN") == 0) value.Replace('\\', '/');
    return value;
  } catch (const std::exception& e) {
    CLogWrapper::WriteTrace((Vqe::U8CString("\nCannot get value from ini file. ") + e.what()).c_str());
    return Vqe::U8CString();
  }
}

bool OptionIniReader::GetIniValueIfExists(const char* section, const char* key, Vqe::U8CString& value) const {
  try {
    Vqe::U8CString keyText(key ? key : "");
    boost::optional<std::wstring> found = FindValue(m_tree, Vqe::U8CString(section ? section : ""), keyText);
    if (!found) return false;
    value = PrepareOptionValue(keyText, Vqe::U8CString(found->c_str()));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

Vqe::U8CString OptionIniReader::GetIniValue(const Vqe::U8CString& path, const Vqe::U8CString& section,
                                            const Vqe::U8CString& key) {
  try {
    std::vector<Vqo::IniRepeat> repeats;
    Tree tree = ParseTree(path, repeats);
    boost::optional<std::wstring> found = FindValue(tree, section, key);
    if (!found) return Vqe::U8CString();
    return PrepareOptionValue(key, Vqe::U8CString(found->c_str()));
  } catch (const std::exception& e) {
    CLogWrapper::WriteTrace((Vqe::U8CString("\nCannot read ini file. ") + e.what()).c_str());
    return Vqe::U8CString();
  }
}

Vqe::U8CString OptionIniReader::PrepareOption(const Vqe::U8CString& section, const Vqe::U8CString& key) {
  return section + "." + key;
}

Vqe::U8CString OptionIniReader::PrepareOptionValue(const Vqe::U8CString& key, const Vqe::U8CString& value) {
  if (value.IsEmpty()) return value;
  Vqe::U8CString upper(key);
  upper.MakeUpper();
  if (!IsAllowedValuePreprocessing(upper)) return value;
  if (Vqo::IsSecretOptionName(upper.c_str())) return Vqo::UnquotedSecret(value);
  Vqe::U8CString result(value);
  if (result.Find("\\\"") >= 0) {
    // An escaped quote means the quotes belong to the value.
    result.Replace("\\\"", "\"");
  } else {
    result.Replace("\"", "");
    result.Replace("'", "");
  }
  return result;
}

bool IsAllowedValuePreprocessing(const Vqe::U8CString& upperKey) {
  return Vqo::OptionsWithRawValues().count(upperKey.str()) == 0;
}
