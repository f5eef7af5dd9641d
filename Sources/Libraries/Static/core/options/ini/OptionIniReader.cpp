// Parsing the options ini file and looking single values up in it.
#include "ini/OptionIniReader.h"

#include <boost/optional.hpp>
#include <boost/program_options/detail/utf8_codecvt_facet.hpp>
#include <boost/property_tree/ini_parser.hpp>

#include <exception>
#include <filesystem>
#include <fstream>
#include <locale>
#include <string>

#include "inimap/IniOptionMap.h"
#include "runtime/logging/LogWrapper.h"

#ifndef MORVANE_SUPPORT_EMAIL
#define MORVANE_SUPPORT_EMAIL "support@morvane.example"
#endif

namespace {

// The file decoded from UTF-8 into wide characters. A file that cannot be
// opened reads as an empty one, which the caller reports as an empty file.
OptionIniReader::Tree ParseTree(const Vqe::U8CString& path) {
  std::locale utf8(std::locale(), new boost::program_options::detail::utf8_codecvt_facet);
  std::wifstream stream;
  stream.imbue(utf8);
  stream.open(std::filesystem::path(path.str()));
  OptionIniReader::Tree tree;
  boost::property_tree::ini_parser::read_ini(stream, tree);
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
  text += "If you have additional questions, please contact our team at support ";
  text += MORVANE_SUPPORT_EMAIL;
  return text;
}

}  // namespace

bool OptionIniReader::ParseIniFile(const Vqe::U8CString& path, bool warnIfEmpty) {
  try {
    m_tree = ParseTree(path);
  } catch (const boost::property_tree::ini_parser_error& e) {
    CLogWrapper::WriteLog(ParseErrorMessage(path, e.message(), e.line()).c_str());
    return false;
  } catch (const std::exception& e) {
    Vqe::U8CString text("\nWarning! Cannot read .ini file. Specified options will not be used for conversion. [");
    text += e.what();
    text += "]\n";
    CLogWrapper::WriteLog(text.c_str());
    return false;
  }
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
    Tree tree = ParseTree(path);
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
