// An options file whose keys or section headers stand more than once: every
// other value of the file is read, a repeated key takes the value written
// last, and the user is told the file, the section, the key and the line
// that wins.
#include <gtest/gtest.h>

#include <boost/property_tree/ini_parser.hpp>

#include <cwctype>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ini/IniLastValues.h"
#include "ini/OptionIniReader.h"
#include "support/RecordingLog.h"
#include "support/TempDir.h"

namespace {

using morvane::testing::RecordingLog;
using morvane::testing::TempDir;

// One value the parsed file must give. The names may be cased unlike the file: "mariadb" and
// "host" must find the HOST written under [MARIADB].
struct Lookup {
  const char* section;
  const char* key;
  const char* value;
};

// `values` need not name every key of the text, but `warnings` is the whole log in the order it is
// written; an empty list demands a reading without any warning.
struct RepeatCase {
  const char* label;
  const char* text;
  std::vector<Lookup> values;
  // The warnings, "@" standing for the file's path.
  std::vector<const char*> warnings;
};

// Each search resumes behind the path just put in, so an "@" within the path itself is not
// replaced again, which would never end. With a path of 10 characters put in at 23, the next
// search starts at 33.
std::string WithPath(std::string text, const std::string& path) {
  for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + path.size()))
    text.replace(at, 1, path);
  return text;
}

// No section of the tree holds a key twice, and no section stands twice:
// a writer of the tree (the wizard's) writes each once.
void ExpectEachNameOnce(const OptionIniReader::Tree& tree, const char* label) {
  std::map<std::wstring, int> sections;
  for (const auto& section : tree) {
    std::wstring folded = section.first;
    // Without the folding, "COMMON" and "common" standing side by side would pass as two names,
    // though the tree's look-ups treat them as one.
    for (wchar_t& c : folded) c = static_cast<wchar_t>(std::towupper(c));
    // A new name starts at 0, so its first sight gives 1 and a second gives 2 and fails. A key
    // before the first header is counted here too, since it sits beside the sections.
    EXPECT_EQ(++sections[folded], 1) << label;
    // Begun afresh for each section: PORT under both [MARIADB] and [POSTGRE] is no repeat.
    std::map<std::wstring, int> keys;
    for (const auto& key : section.second) {
      std::wstring k = key.first;
      for (wchar_t& c : k) c = static_cast<wchar_t>(std::towupper(c));
      EXPECT_EQ(++keys[k], 1) << label;
    }
  }
}

TEST(IniLastValues, ARepeatedKeyTakesTheLastValueAndEveryOtherValueOfTheFileStays) {
  const std::vector<RepeatCase> cases = {
      {"a key twice in the target's section",
       "[MARIADB]\nPORT=3307\nPRESERVE_COMMENTS=YES\nPRESERVE_COMMENTS=NO\nHOST=db.local\n",
       {{"MARIADB", "PORT", "3307"}, {"MARIADB", "PRESERVE_COMMENTS", "NO"}, {"mariadb", "host", "db.local"}},
       {"\nWarning! Options file @: key PRESERVE_COMMENTS is written 2 times in section [MARIADB] (lines 3 and 4); "
        "the value on line 4 is used.\n"}},
      {"three times, with comments and blank lines between",
       "[postgre]\nPORT=5432\n; moved\n\nPORT=5433\nBIN=/usr/bin\n# again\nPORT=5434\n",
       {{"POSTGRE", "PORT", "5434"}, {"POSTGRE", "BIN", "/usr/bin"}},
       {"\nWarning! Options file @: key PORT is written 3 times in section [postgre] (lines 2, 5 and 8); the value "
        "on line 8 is used.\n"}},
      {"the same key in another case, with blanks around the equals sign",
       "[DATA]\ndatafile_part_size=1G\n  DATAFILE_PART_SIZE  =  2G  \nUUID_CONVERSION=UPPER\n",
       {{"DATA", "DATAFILE_PART_SIZE", "2G"}, {"DATA", "UUID_CONVERSION", "UPPER"}},
       {"\nWarning! Options file @: key DATAFILE_PART_SIZE is written 2 times in section [DATA] (lines 2 and 3); "
        "the value on line 3 is used.\n"}},
      {"an empty value written last is the value",
       "[MARIADB]\nPORT=3307\nSSL_CA=/ca.pem\nSSL_CA=\n",
       {{"MARIADB", "PORT", "3307"}, {"MARIADB", "SSL_CA", ""}},
       {"\nWarning! Options file @: key SSL_CA is written 2 times in section [MARIADB] (lines 3 and 4); the value on "
        "line 4 is used.\n"}},
      {"an empty value written first gives way",
       "[DDL]\nOUTSCHEMA=\nOUTSCHEMA=sales\nGENERATE_DROP_TABLE=No\n",
       {{"DDL", "OUTSCHEMA", "sales"}, {"DDL", "GENERATE_DROP_TABLE", "No"}},
       {"\nWarning! Options file @: key OUTSCHEMA is written 2 times in section [DDL] (lines 2 and 3); the value on "
        "line 3 is used.\n"}},
      {"a section header written again carries the section on",
       "[MARIADB]\nPORT=3307\n[DDL]\nOUTSCHEMA=s\n[mariadb]\nPRESERVE_COMMENTS=YES\n",
       {{"MARIADB", "PORT", "3307"}, {"MARIADB", "PRESERVE_COMMENTS", "YES"}, {"DDL", "OUTSCHEMA", "s"}},
       {"\nWarning! Options file @: section [MARIADB] stands on lines 1 and 5; its keys are read as one section.\n"}},
      {"a key repeated across a repeated header of a general section",
       "[common]\nDIR=/a/\nIMPORT_ORDER=IMPORD_FAST\n[DATA]\nX=1\n[COMMON]\ndir=/b/\n",
       {{"COMMON", "DIR", "/b/"}, {"COMMON", "IMPORT_ORDER", "IMPORD_FAST"}, {"DATA", "X", "1"}},
       {"\nWarning! Options file @: section [common] stands on lines 1 and 6; its keys are read as one section.\n",
        "\nWarning! Options file @: key dir is written 2 times in section [common] (lines 2 and 7); the value on line "
        "7 is used.\n"}},
      {"the source's keys",
       "[common]\nDSN=first\nDSN=second\n[_WZD_SOURCE_DB]\nUSER=a\nUSER=b\nFILEDSN=/f.dsn\n",
       {{"COMMON", "DSN", "second"}, {"_WZD_SOURCE_DB", "USER", "b"}, {"_WZD_SOURCE_DB", "FILEDSN", "/f.dsn"}},
       {"\nWarning! Options file @: key DSN is written 2 times in section [common] (lines 2 and 3); the value on "
        "line 3 is used.\n",
        "\nWarning! Options file @: key USER is written 2 times in section [_WZD_SOURCE_DB] (lines 5 and 6); the "
        "value on line 6 is used.\n"}},
      {"a password written twice is named, never shown",
       "[MARIADB]\nPWD='first secret'\nPORT=3307\nPWD=\"second secret\"\n",
       {{"MARIADB", "PWD", "second secret"}, {"MARIADB", "PORT", "3307"}},
       {"\nWarning! Options file @: key PWD is written 2 times in section [MARIADB] (lines 2 and 4); the value on "
        "line 4 is used.\n"}},
      {"an empty section written again is no repeat (it is dropped, as before)",
       "[DDL]\n[MARIADB]\nPORT=3307\n[DDL]\nOUTSCHEMA=s\n",
       {{"MARIADB", "PORT", "3307"}, {"DDL", "OUTSCHEMA", "s"}},
       {}},
      {"a key and a section beyond ASCII are named as written",
       "[Gr\xC3\xB6\xC3\x9F" "e]\nSCHL\xC3\x9C" "SSEL=1\nSCHL\xC3\x9C" "SSEL=2\n",
       {{"Gr\xC3\xB6\xC3\x9F" "e", "SCHL\xC3\x9C" "SSEL", "2"}},
       {"\nWarning! Options file @: key SCHL\xC3\x9C" "SSEL is written 2 times in section [Gr\xC3\xB6\xC3\x9F" "e] "
        "(lines 2 and 3); the value on line 3 is used.\n"}},
      {"the same key in two sections is no repeat",
       "[MARIADB]\nPORT=3307\n[POSTGRE]\nPORT=5432\n",
       {{"MARIADB", "PORT", "3307"}, {"POSTGRE", "PORT", "5432"}},
       {}},
  };
  TempDir dir;
  for (const RepeatCase& c : cases) {
    const std::string path = dir.write("morvane.ini", c.text).string();
    // Reader and log are new for each case, so no value or warning of an earlier file can satisfy
    // or spoil the checks.
    OptionIniReader reader;
    RecordingLog log{0};
    // Starts as true, so the check below passes only if the reader itself clears it.
    bool unreadable = true;
    // Stops the whole test on failure, as the checks below have no parsed file to look at.
    ASSERT_TRUE(reader.ParseIniFile(path, true, &unreadable)) << c.label << "\n" << log.sink().log;
    EXPECT_FALSE(unreadable) << c.label;
    for (const Lookup& l : c.values) {
      EXPECT_EQ(reader.GetIniValue(l.section, l.key), l.value) << c.label << ": " << l.section << "." << l.key;
      // The look-up that parses the file afresh reads it the same way,
      // without a word.
      EXPECT_EQ(OptionIniReader::GetIniValue(path, l.section, l.key), l.value) << c.label;
    }
    std::string warnings;
    for (const char* w : c.warnings) warnings += WithPath(w, path);
    // Compared whole and after the look-ups above, so a missing, extra or misplaced warning fails,
    // and so does any word the look-ups add to the log.
    EXPECT_EQ(log.sink().log, warnings) << c.label;
    // Both passwords of the PWD case contain "secret", so a warning that quoted either value would
    // be caught.
    EXPECT_EQ(log.sink().log.find("secret"), std::string::npos) << c.label;
    // A repeat is told in the log only; nothing of it goes to the trace.
    EXPECT_EQ(log.sink().trace, "") << c.label;
    ExpectEachNameOnce(reader.GetTree(), c.label);
  }
}

// The reading agrees with the plain reader on every file that has no
// repeat: the same tree, the same fault and line for a broken one.
TEST(IniLastValues, AFileWithoutRepeatsReadsAsThePlainReaderReadsIt) {
  const char* texts[] = {
      "; c\n[COMMON]\n IMPORT_SYSTEM = 1 \nQ='a'\n\n[empty]\n[postgre]\nBIN=D:\\pg\\bin\nT=a;b # c\n",
      "LOOSE=1\n[A]\nK=\n",
      "[A]\nK=1\n[B]\n",
      "[A\n",
      "[A]\nK\n",
      "=\n",
      "[A]\n=1\n",
      "A=1\n[a]\nB=2\n",  // a key and a section of one name: refused by both
      "\xEF\xBB\xBF[A]\nK=1\n",
      "",
  };
  for (const char* text : texts) {
    // Reading uses up a stream, so each reader gets its own over the same text.
    std::wistringstream plainIn(Vqe::U8CString(text).toWide());
    std::wistringstream ourIn(Vqe::U8CString(text).toWide());
    OptionIniReader::Tree plain, ours;
    // A reading that succeeds leaves "" and 0 here, so the comparisons also catch a text that one
    // reader refuses and the other accepts.
    std::string plainFault, ourFault;
    unsigned long plainLine = 0, ourLine = 0;
    try {
      boost::property_tree::ini_parser::read_ini(plainIn, plain);
    } catch (const boost::property_tree::ini_parser_error& e) {
      // message() is the bare fault, without the file name and line that what() adds; the line is
      // compared on its own.
      plainFault = e.message();
      plainLine = e.line();
    }
    std::vector<Vqo::IniRepeat> repeats;
    try {
      Vqo::ReadIniKeepingLastValues(ourIn, ours, repeats);
    } catch (const boost::property_tree::ini_parser_error& e) {
      ourFault = e.message();
      ourLine = e.line();
    }
    EXPECT_EQ(ourFault, plainFault) << text;
    EXPECT_EQ(ourLine, plainLine) << text;
    // Holds for refused texts too: ReadIniKeepingLastValues swaps its result in only at the end,
    // so a fault leaves the caller's tree empty. Equality covers the order of the entries as well
    // as their data.
    EXPECT_TRUE(ours == plain) << text;
    EXPECT_TRUE(repeats.empty()) << text;
  }
}

}  // namespace
