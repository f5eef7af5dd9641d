// Reading the text of an options ini file into its tree where a key or a
// section header stands more than once.
//
// Hand-edited files and files joined from two sources often hold one key
// twice (PRESERVE_COMMENTS written again under the same [MARIADB]). The
// plain reader refuses such a file whole, and a run that goes on without it
// loses every value of the file: the target's port, its client switches.
// Here the file is read as common ini readers read it: a key written again
// in its section takes the value written last, a section header written
// again carries on the section already begun, and every such repeat is
// listed so that the user is told which line wins.
#pragma once

#include <boost/property_tree/ptree.hpp>

#include <istream>
#include <string>
#include <vector>

namespace Vqo {

// One key written more than once in its section, or one section header
// written more than once (key empty).
struct IniRepeat {
  std::wstring section;               // as first written; empty before the first header
  std::wstring key;                   // as written on the line that wins; empty for a header
  std::vector<unsigned long> lines;   // every line it stands on, the one that wins last
};

// Reads `stream` into `tree` as boost's ini reader does (the same trimming,
// comments, empty sections dropped, and the same ini_parser_error for a
// line without "=", a header without "]", a line with no key, a read
// error), but a key the section already holds (compared without regard to
// case) takes the later value in the place of the first, and a section
// header already read carries on that section. A key written before any
// header with the name of a later section header stays refused as a
// duplicate section name: one name cannot be both. `repeats` gets each
// repeated key and header once, in the order their second line is met.
void ReadIniKeepingLastValues(std::wistream& stream, boost::property_tree::wiptree& tree,
                              std::vector<IniRepeat>& repeats);

// What a user is told of one repeat of the file at `path`: the file, the
// section, the key and the line of the value that is used, in one sentence.
std::string IniRepeatText(const std::string& path, const IniRepeat& repeat);
// The same as a warning line of the log.
std::string IniRepeatWarning(const std::string& path, const IniRepeat& repeat);

}  // namespace Vqo
