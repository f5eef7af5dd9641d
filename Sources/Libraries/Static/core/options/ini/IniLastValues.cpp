// Reading an options ini file whose keys or section headers stand more than
// once: the value written last wins, and each repeat is listed.
#include "ini/IniLastValues.h"

#include <boost/property_tree/ini_parser.hpp>

#include <locale>
#include <map>

#include "strings/U8CString.h"

namespace Vqo {

namespace {

using Tree = boost::property_tree::wiptree;

// The tree compares its keys without regard to case, by std::toupper in
// the global locale; the lists of lines kept here fold names the same way,
// so that a name the tree finds again is always one they hold.
std::wstring Folded(const std::wstring& text) {
  const std::locale locale;
  std::wstring folded(text);
  for (wchar_t& c : folded) c = std::toupper(c, locale);
  return folded;
}

std::wstring Trimmed(const std::wstring& text, const std::locale& locale) {
  return boost::property_tree::detail::trim(text, locale);
}

// The lines a repeated name stands on, kept by its folded name, and its
// place in the caller's list once it is known to repeat.
struct Seen {
  std::wstring name;  // as first written
  unsigned long firstLine = 0;
  std::size_t repeat = static_cast<std::size_t>(-1);
};

void NoteRepeat(Seen& seen, const std::wstring& section, const std::wstring& key, unsigned long line,
                std::vector<IniRepeat>& repeats) {
  if (seen.repeat == static_cast<std::size_t>(-1)) {
    seen.repeat = repeats.size();
    repeats.push_back(IniRepeat{section, key, {seen.firstLine}});
  }
  IniRepeat& repeat = repeats[seen.repeat];
  repeat.lines.push_back(line);
  repeat.key = key;
}

std::string Utf8(const std::wstring& text) { return Vqe::U8CString(text.c_str()).str(); }

}  // namespace

void ReadIniKeepingLastValues(std::wistream& stream, Tree& tree, std::vector<IniRepeat>& repeats) {
  using boost::property_tree::ini_parser_error;
  const std::locale locale = stream.getloc();
  Tree local;
  unsigned long lineNo = 0;
  Tree* section = nullptr;
  std::wstring sectionName;
  bool sectionIsNew = false;
  // Headers by folded name; keys by folded section name, a NUL and the
  // folded key.
  std::map<std::wstring, Seen> headers;
  std::map<std::wstring, Seen> keys;
  std::vector<IniRepeat> found;
  // A section left empty is dropped, as the plain reader drops it; one
  // carried on from an earlier header keeps the keys it already has.
  const auto dropIfEmpty = [&] {
    if (section && sectionIsNew && section->empty()) {
      local.pop_back();
      headers.erase(Folded(sectionName));
    }
  };
  std::wstring line;
  while (stream.good()) {
    ++lineNo;
    std::getline(stream, line);
    if (!stream.good() && !stream.eof()) throw ini_parser_error("read error", "", lineNo);
    line = Trimmed(line, locale);
    if (line.empty() || line[0] == L';' || line[0] == L'#') continue;
    if (line[0] == L'[') {
      dropIfEmpty();
      const std::wstring::size_type end = line.find(L']');
      if (end == std::wstring::npos) throw ini_parser_error("unmatched '['", "", lineNo);
      const std::wstring name = Trimmed(line.substr(1, end - 1), locale);
      const std::wstring folded = Folded(name);
      auto known = headers.find(folded);
      if (known != headers.end()) {
        // Carried on: its keys and the keys after this header are one
        // section, as the reader of the run reads them.
        section = &local.find(name)->second;
        sectionIsNew = false;
        sectionName = known->second.name;
        NoteRepeat(known->second, sectionName, std::wstring(), lineNo, found);
        continue;
      }
      // A key before the first header of this name: one name cannot be a
      // value and a section at once.
      if (local.find(name) != local.not_found()) throw ini_parser_error("duplicate section name", "", lineNo);
      section = &local.push_back(std::make_pair(name, Tree()))->second;
      sectionName = name;
      sectionIsNew = true;
      headers[folded] = Seen{name, lineNo};
      continue;
    }
    Tree& container = section ? *section : local;
    const std::wstring::size_type eq = line.find(L'=');
    if (eq == std::wstring::npos) throw ini_parser_error("'=' character not found in line", "", lineNo);
    if (eq == 0) throw ini_parser_error("key expected", "", lineNo);
    const std::wstring key = Trimmed(line.substr(0, eq), locale);
    const std::wstring data = Trimmed(line.substr(eq + 1), locale);
    const std::wstring where = section ? sectionName : std::wstring();
    Seen& seen = keys[Folded(where) + L'\0' + Folded(key)];
    auto existing = container.find(key);
    if (existing != container.not_found()) {
      existing->second.put_value(data);
      NoteRepeat(seen, where, key, lineNo, found);
      continue;
    }
    seen.firstLine = lineNo;
    container.push_back(std::make_pair(key, Tree(data)));
  }
  dropIfEmpty();
  tree.swap(local);
  repeats.swap(found);
}

std::string IniRepeatText(const std::string& path, const IniRepeat& repeat) {
  std::string lines;
  for (std::size_t i = 0; i < repeat.lines.size(); ++i) {
    if (i) lines += i + 1 == repeat.lines.size() ? " and " : ", ";
    lines += std::to_string(repeat.lines[i]);
  }
  const std::string where = repeat.section.empty() && !repeat.key.empty()
                                ? std::string("before the first section")
                                : "in section [" + Utf8(repeat.section) + "]";
  if (repeat.key.empty())
    return "Options file " + path + ": section [" + Utf8(repeat.section) + "] stands on lines " + lines +
           "; its keys are read as one section.";
  return "Options file " + path + ": key " + Utf8(repeat.key) + " is written " + std::to_string(repeat.lines.size()) +
         " times " + where + " (lines " + lines + "); the value on line " + std::to_string(repeat.lines.back()) +
         " is used.";
}

std::string IniRepeatWarning(const std::string& path, const IniRepeat& repeat) {
  return "\nWarning! " + IniRepeatText(path, repeat) + "\n";
}

}  // namespace Vqo
