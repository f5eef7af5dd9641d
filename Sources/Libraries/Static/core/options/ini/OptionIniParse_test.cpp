// Parsing the options ini file: the messages users see for broken files,
// and the look-ups of single values with their quote rules.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <iterator>

#include <filesystem>
#include <string>

#include "ini/OptionIniReader.h"
#include "support/TempDir.h"
#include "support/RecordingLog.h"

namespace {

using morvane::testing::RecordingLog;
using morvane::testing::TempDir;

// A duplicate is called one once ("duplicate key name" reads "a duplicate
// key name"); any other fault of the file is a syntax error.
std::string ParseMessage(const std::string& path, const std::string& what, int line) {
  // rfind with position 0 can match only at the start, so this is a prefix test, the same split
  // the reader makes. A reason that merely mentions "duplicate " further on counts as a syntax
  // error.
  const bool duplicate = what.rfind("duplicate ", 0) == 0;
  // Ten is the length of "duplicate " with its space: "duplicate section name" is cut to "section
  // name" and follows "a duplicate ". The text must stay character for character what the reader
  // logs, as the tests compare the whole string.
  return "\nOptions file  (" + path + ")couldn't be read because " +
         (duplicate ? "it contains a duplicate " + what.substr(10) : "of a syntax error: " + what) + " on line " +
         std::to_string(line) +
         (duplicate ? ". Please remove the duplicates from the options file and proceed with the conversion.\n"
                    : ". Please correct the options file and proceed with the conversion.\n") +
         "The options file's sections and keys are described in docs/options.md.";
}

// One file for the quote rules: single, double and escaped quotes, two keys whose values stay raw,
// and a value holding ';' and '#'. Changing a line here changes what several tests below expect.
const char kGood[] =
    "; written by hand\n"
    "[COMMON]\n"
    "IMPORT_SYSTEM = 1\n"
    "QUOTED_SINGLE='abc'\n"
    "QUOTED_DOUBLE=\"abc\"\n"
    "ESCAPED=say \\\"hi\\\" it's\n"
    "IMPORT_CLIENT_OPTIONS=\"-q 'x'\"\n"
    "BCP_COMMAND_LINE_CUSTOM_PARAMETERS='-b 10'\n"
    "TRAILING=a;b # c\n"
    "# a comment\n"
    "[postgre]\n"
    "BIN=D:\\pg\\bin\n";

struct BrokenCase {
  const char* name;
  const char* text;
  // The parser's bare reason, without path or line. Its first word picks the wording in
  // ParseMessage, so a duplicate must begin with "duplicate ".
  const char* what;
  // Counted from 1, as the parser reports it.
  int line;
};

// Each broken file goes to a reader that already holds good values. ParseTree throws before its
// result is assigned to m_tree, so a refused file must leave the earlier options in force.
TEST(OptionIniParse, BrokenFilesGiveTheMessageOfTheirFaultWithTheParsersReason) {
  const BrokenCase cases[] = {
      // A key written twice takes its last value (IniLastValues_test); a
      // key before the first section named as a later section is refused.
      {"keyandsection.ini", "COMMON=1\n[common]\nB=2\n", "duplicate section name", 2},
      {"bracket.ini", "[COMMON]\nA=1\n[DDL\nB=2\n", "unmatched '['", 3},
      {"noequals.ini", "[COMMON]\nA=1\njust words\n", "'=' character not found in line", 3},
      {"nokey.ini", "[COMMON]\n=1\n", "key expected", 2},
      // The parser does not skip a byte order mark: it is part of line 1.
      {"bom.ini", "\xEF\xBB\xBF[COMMON]\nA=1\n", "'=' character not found in line", 1},
  };
  TempDir dir;
  for (const BrokenCase& c : cases) {
    std::string path = dir.write(c.name, c.text).string();
    OptionIniReader reader;
    // Parsed before the log is set up, so that the comparison below concerns the broken file
    // alone.
    ASSERT_TRUE(reader.ParseIniFile(dir.write("good.ini", kGood).string()));
    RecordingLog log{0};
    EXPECT_FALSE(reader.ParseIniFile(path)) << c.name;
    EXPECT_EQ(log.sink().log, ParseMessage(path, c.what, c.line)) << c.name;
    // The previous tree stays.
    EXPECT_EQ(reader.GetIniValue("COMMON", "IMPORT_SYSTEM"), "1") << c.name;
  }
}

// Bytes the parser would read only in part are refused whole, with the
// place of the first bad byte, and flagged unreadable; a missing or an
// empty file is not unreadable.
TEST(OptionIniParse, AFileThatIsNoUtf8TextIsRefusedWhole) {
  struct Case {
    const char* name;
    // A std::string with an explicit length where needed, because a plain character pointer would
    // end at the first NUL byte.
    std::string bytes;
    const char* reason;  // "" for a file that is not unreadable
  };
  // The offsets count from 0: "[COMMON]\n" takes 9 bytes and "A=1\n" 4, so the NUL of binary.ini
  // is at 13; "USER=J" takes 6, so the bad byte of the next two files is at 15. In cut.ini that
  // byte announces a two-byte character but the file ends after it. The UTF-16 file already has a
  // bad byte at offset 0, yet NUL bytes are looked for first in the whole file, hence offset 3.
  const Case cases[] = {
      {"utf16.ini", std::string("\xFF\xFE[\0C\0]\0", 8), "it holds a NUL byte at offset 3 (a binary or UTF-16 file)"},
      {"binary.ini", std::string("[COMMON]\nA=1\n\0\x01", 15), "it holds a NUL byte at offset 13 (a binary or UTF-16 file)"},
      {"latin1.ini", "[COMMON]\nUSER=J\xF6rg\n", "it is not UTF-8 text (byte offset 15)"},
      {"cut.ini", "[COMMON]\nUSER=J\xC3", "it is not UTF-8 text (byte offset 15)"},
      {"empty.ini", "", ""},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const std::string path = dir.write(c.name, c.bytes).string();
    OptionIniReader reader;
    RecordingLog log{0};
    bool unreadable = false;
    EXPECT_FALSE(reader.ParseIniFile(path, true, &unreadable)) << c.name;
    // An empty reason marks the file that is refused without being unreadable: empty.ini passes
    // the byte check and fails only because its tree is empty.
    EXPECT_EQ(unreadable, *c.reason != 0) << c.name;
    if (*c.reason)
      EXPECT_EQ(log.sink().log, "\nOptions file  (" + path + ")couldn't be read because " + c.reason +
                               ". Please save it as UTF-8 text and proceed with the conversion.\n")
          << c.name;
  }
  RecordingLog log{0};
  // Starts as true so that the check after the call proves that ParseIniFile resets the flag
  // itself, even for a file that does not exist.
  bool unreadable = true;
  OptionIniReader reader;
  EXPECT_FALSE(reader.ParseIniFile((dir / "missing.ini").string(), true, &unreadable));
  EXPECT_FALSE(unreadable);
  EXPECT_TRUE(reader.ParseIniFile(dir.write("x.ini", "[COMMON]\nPWD=a'b\"c\nUSER='s'\n[P]\nPWD=\"whole\"\n").string(),
                                  true, &unreadable));
  EXPECT_FALSE(unreadable);
  // A password keeps its quotes but for a pair around the whole value.
  EXPECT_EQ(reader.GetIniValue("COMMON", "PWD"), "a'b\"c");
  // The key is turned to upper case before the secret names are consulted, so a look-up in lower
  // case follows the same password rule.
  EXPECT_EQ(reader.GetIniValue("P", "pwd"), "whole");
  // USER follows the ordinary rule instead, which drops quotes wherever they stand.
  EXPECT_EQ(reader.GetIniValue("COMMON", "USER"), "s");
}

TEST(OptionIniParse, AnEmptyFirstSectionIsDroppedSoItsNameMayComeAgain) {
  TempDir dir;
  OptionIniReader reader;
  EXPECT_TRUE(reader.ParseIniFile(dir.write("x.ini", "[COMMON]\n[common]\nA=1\n").string()));
  EXPECT_EQ(reader.GetIniValue("COMMON", "A"), "1");
  // The size counts top-level entries, so 1 means that the two headers left a single section
  // behind.
  EXPECT_EQ(reader.GetTree().size(), 1u);
}

TEST(OptionIniParse, EmptyAndMissingFilesAreReportedAsEmpty) {
  TempDir dir;
  // The three inputs reach the same result by different ways: no bytes at all, bytes that pass the
  // UTF-8 check but hold no key, and a path whose stream fails to open and so reads as empty.
  for (const std::string& path : {dir.write("empty.ini", "").string(), dir.write("blank.ini", "\n  \n; only\n").string(),
                                  (dir / "missing.ini").string()}) {
    OptionIniReader reader;
    RecordingLog log{0};
    EXPECT_FALSE(reader.ParseIniFile(path)) << path;
    EXPECT_EQ(log.sink().log, "\nWarning! Ini file is empty.\n");
    EXPECT_EQ(reader.GetIniValue("COMMON", "IMPORT_SYSTEM"), "");
    // The output argument is written only when the key is found, so a caller may put a default in
    // it beforehand; "x" plays that default.
    Vqe::U8CString untouched("x");
    EXPECT_FALSE(reader.GetIniValueIfExists("COMMON", "IMPORT_SYSTEM", untouched));
    EXPECT_EQ(untouched, "x");
  }
}

TEST(OptionIniParse, LookupsIgnoreCaseAndStripQuotes) {
  TempDir dir;
  std::string path = dir.write("morvane.ini", kGood).string();
  OptionIniReader reader;
  // Set up before parsing, so the empty log below shows that a good file is read without any
  // message.
  RecordingLog log{0};
  ASSERT_TRUE(reader.ParseIniFile(path));
  EXPECT_EQ(log.sink().log, "");
  EXPECT_EQ(reader.GetIniValue("common", "import_system"), "1");
  EXPECT_EQ(reader.GetIniValue("COMMON", "QUOTED_SINGLE"), "abc");
  EXPECT_EQ(reader.GetIniValue("COMMON", "QUOTED_DOUBLE"), "abc");
  // One \" in the value switches quote removal off altogether: the escapes become plain quotes and
  // the apostrophe of "it's" stays too.
  EXPECT_EQ(reader.GetIniValue("COMMON", "ESCAPED"), "say \"hi\" it's");
  EXPECT_EQ(reader.GetIniValue("COMMON", "IMPORT_CLIENT_OPTIONS"), "\"-q 'x'\"");
  // Keys with raw values are listed in upper case; this works because PrepareOptionValue raises
  // the key before asking.
  EXPECT_EQ(reader.GetIniValue("COMMON", "import_client_options"), "\"-q 'x'\"");
  EXPECT_EQ(reader.GetIniValue("COMMON", "BCP_COMMAND_LINE_CUSTOM_PARAMETERS"), "'-b 10'");
  EXPECT_EQ(reader.GetIniValue("COMMON", "TRAILING"), "a;b # c");
  EXPECT_EQ(reader.GetIniValue("COMMON", "NOT_THERE"), "");
  EXPECT_EQ(reader.GetIniValue("NOSECTION", "IMPORT_SYSTEM"), "");

  // Only the member look-up turns the PostgreSQL folder's separators.
  EXPECT_EQ(reader.GetIniValue("POSTGRE", "bin"), "D:/pg/bin");
  Vqe::U8CString bin;
  EXPECT_TRUE(reader.GetIniValueIfExists("POSTGRE", "BIN", bin));
  EXPECT_EQ(bin, "D:\\pg\\bin");
  // The static look-up parses the file anew at every call and shares nothing with the reader
  // above. It applies the quote rules but leaves backslashes alone.
  EXPECT_EQ(OptionIniReader::GetIniValue(path, "postgre", "BIN"), "D:\\pg\\bin");
  EXPECT_EQ(OptionIniReader::GetIniValue(path, "COMMON", "QUOTED_DOUBLE"), "abc");
  // A missing file gives an empty tree rather than an exception, so the trace checked next stays
  // empty as well.
  EXPECT_EQ(OptionIniReader::GetIniValue((dir / "missing.ini").string(), "COMMON", "A"), "");
  EXPECT_EQ(log.sink().trace, "");
}

TEST(OptionIniParse, TheStaticLookupTracesAFileItCannotParse) {
  TempDir dir;
  std::string path = dir.write("broken.ini", "[A]\nK=1\nK\n").string();
  RecordingLog log{0};
  EXPECT_EQ(OptionIniReader::GetIniValue(path, "A", "K"), "");
  EXPECT_EQ(log.sink().trace.rfind("\nCannot read ini file. ", 0), 0u) << log.sink().trace;
  EXPECT_NE(log.sink().trace.find("'=' character not found in line"), std::string::npos);
}

TEST(OptionIniParse, KeysBeforeTheFirstSectionBelongToTheRoot) {
  TempDir dir;
  OptionIniReader reader;
  ASSERT_TRUE(reader.ParseIniFile(dir.write("root.ini", "LOOSE=1\n").string()));
  // A loose key is itself a top-level entry. The tree is therefore not empty and parsing succeeds,
  // though the file has no section.
  EXPECT_EQ(reader.GetTree().size(), 1u);
  EXPECT_EQ(reader.GetIniValue("COMMON", "LOOSE"), "");
}

TEST(OptionIniParse, NonAsciiValuesAreReadAsUtf8) {
  TempDir dir;
  OptionIniReader reader;
  // The literal is split before "e" because that letter is a hex digit and would otherwise be
  // taken into the \x9F escape.
  ASSERT_TRUE(reader.ParseIniFile(dir.write("u.ini", "[COMMON]\nNAME=Gr\xC3\xBC\xC3\x9F" "e\n").string()));
  EXPECT_EQ(reader.GetIniValue("COMMON", "NAME"), "Gr\xC3\xBC\xC3\x9F" "e");
}

TEST(OptionIniParse, PrepareOptionValue) {
  // The dot is also the separator by which FindValue splits the path into section and key.
  EXPECT_EQ(OptionIniReader::PrepareOption("COMMON", "KEY"), "COMMON.KEY");
  EXPECT_EQ(OptionIniReader::PrepareOptionValue("k", ""), "");
  // Without an escaped quote every quote goes, inner ones included, not just an enclosing pair.
  EXPECT_EQ(OptionIniReader::PrepareOptionValue("k", "'a\"b'"), "ab");
  EXPECT_EQ(OptionIniReader::PrepareOptionValue("bcp_command_line_custom_parameters", "'a'"), "'a'");
  EXPECT_FALSE(IsAllowedValuePreprocessing("IMPORT_CLIENT_OPTIONS"));
  // The function compares its argument as it stands, so a lower-case name is not recognised as
  // raw. Callers must pass the key in upper case.
  EXPECT_TRUE(IsAllowedValuePreprocessing("import_client_options"));
}

TEST(OptionIniParse, AByteOrderMarkIsRemovedInPlaceAndTheFileStaysPrivate) {
  TempDir dir;
  std::string path = dir.write("morvane.ini", "\xEF\xBB\xBF[COMMON]\nPWD=secret\n").string();
  ::chmod(path.c_str(), 0644);
  {
    RecordingLog log{0};
    OptionIniReader::CheckIniForUnicode(path.c_str());
    EXPECT_EQ(log.sink().log, "\n Warning! Your INI file contains Byte Order Mark.\n" + std::string(29, ' ') +
                             "Trying to remove it...\nBOM was successfully removed.");
  }
  EXPECT_EQ(morvane::testing::readFile(path), "[COMMON]\nPWD=secret\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "morvaneTMP.ini"));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mask drops the file type bits. The file was 0644 before the call, so 0600 shows that the
  // rewrite does not carry the old permissions over.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  OptionIniReader reader;
  EXPECT_TRUE(reader.ParseIniFile(path));
  EXPECT_EQ(reader.GetIniValue("COMMON", "PWD"), "secret");

  // A file without a mark is left alone, silently.
  RecordingLog log{0};
  OptionIniReader::CheckIniForUnicode(path.c_str());
  OptionIniReader::CheckIniForUnicode((dir / "missing.ini").c_str());
  EXPECT_EQ(log.sink().log, "");
  EXPECT_EQ(morvane::testing::readFile(path), "[COMMON]\nPWD=secret\n");
}

TEST(OptionIniParse, AByteOrderMarkStaysWhenTheTemporaryFileCannotBeWritten) {
  TempDir dir;
  const std::string original = "\xEF\xBB\xBF[COMMON]\nA=1\n";
  std::string path = dir.write("morvane.ini", original).string();
  // A child whose files may not grow past a few bytes cannot finish the
  // copy, whoever runs the test (root passes permission checks, not this).
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // Four bytes is less than the text to be copied. With SIGXFSZ ignored, a write past the limit
    // fails with an error instead of killing the child.
    struct rlimit limit {4, 4};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    RecordingLog log{0};
    OptionIniReader::CheckIniForUnicode(path.c_str());
    const std::string expected = "\n Warning! Your INI file contains Byte Order Mark.\n" + std::string(29, ' ') +
                                 "Trying to remove it...\n Error. Not enough access rights to perform this operation.\n" +
                                 std::string(31, ' ') +
                                 "Please, encode your file to UTF-8 without BOM for correct reading all options.";
    // The child's log lives in its own memory, so the comparison is made here and handed over as
    // the exit status. _Exit skips the destructors, among them that of dir, whose folder the
    // parent still inspects.
    std::_Exit(log.sink().log == expected ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The exit status means something only if the child ended by itself and not by a signal.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the child did not log the access rights error";
  EXPECT_EQ(morvane::testing::readFile(path), original);
  // The unfinished copy is gone.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

TEST(OptionIniParse, LinksPlantedBesideTheOptionsFileSurviveTheRewrite) {
  // The name the rewrite once used for its copy, planted as a hard link to
  // a file of someone else's, then as a symbolic link to one.
  for (bool hard : {true, false}) {
    SCOPED_TRACE(hard ? "hard link" : "symbolic link");
    TempDir dir;
    std::string path = dir.write("morvane.ini", "\xEF\xBB\xBF[COMMON]\nPWD=secret\n").string();
    auto victim = dir.write("victim.txt", "victim's own text");
    auto planted = dir / "morvaneTMP.ini";
    // Both calls take the existing file first and the new name second, and return 0 on success.
    ASSERT_EQ(hard ? ::link(victim.c_str(), planted.c_str()) : ::symlink(victim.c_str(), planted.c_str()), 0);
    {
      RecordingLog log{0};
      OptionIniReader::CheckIniForUnicode(path.c_str());
      EXPECT_NE(log.sink().log.find("BOM was successfully removed."), std::string::npos) << log.sink().log;
    }
    EXPECT_EQ(morvane::testing::readFile(path), "[COMMON]\nPWD=secret\n");
    // Writing through the planted name, by either kind of link, would change this file.
    EXPECT_EQ(morvane::testing::readFile(victim), "victim's own text");
    EXPECT_EQ(morvane::testing::readFile(planted), "victim's own text");
    // The planted entry must also remain the kind of link it was, not be replaced by a regular
    // file.
    EXPECT_EQ(std::filesystem::is_symlink(planted), !hard);
    // Nothing else was left beside the options file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 3);
  }
}

}  // namespace
