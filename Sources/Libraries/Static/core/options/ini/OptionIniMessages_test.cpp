// Broken options files found by hand and by fuzzing the reader: the message
// names the actual fault, and the byte-order-mark rewrite works wherever the
// file lies.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ini/OptionIniReader.h"
#include "support/TempDir.h"
#include "support/RecordingLog.h"

namespace {

using morvane::testing::RecordingLog;
using morvane::testing::TempDir;

struct MessageCase {
  const char* text;
  const char* expectedMiddle;  // between the path and the support address
};

TEST(OptionIniMessages, EachFaultIsCalledWhatItIs) {
  const MessageCase cases[] = {
      // A repeated key or section header is read (IniLastValues_test); a
      // key before the first section named as a later section is not.
      {"A=1\n[B]\nL=1\n[a]\nM=1\n",
       ")couldn't be read because it contains a duplicate section name on line 4. Please remove the duplicates from "
       "the options file and proceed with the conversion.\n"},
      {"[A\n",
       ")couldn't be read because of a syntax error: unmatched '[' on line 1. Please correct the options file and "
       "proceed with the conversion.\n"},
      {"[A]\nK\n",
       ")couldn't be read because of a syntax error: '=' character not found in line on line 2. Please correct the "
       "options file and proceed with the conversion.\n"},
      {"=\n",
       ")couldn't be read because of a syntax error: key expected on line 1. Please correct the options file and "
       "proceed with the conversion.\n"},
  };
  TempDir dir;
  for (const MessageCase& c : cases) {
    const std::string path = dir.write("broken.ini", c.text).string();
    OptionIniReader reader;
    RecordingLog log{0};
    EXPECT_FALSE(reader.ParseIniFile(path)) << c.text;
    EXPECT_EQ(log.sink().log, "\nOptions file  (" + path + c.expectedMiddle +
                             "The options file's sections and keys are described in docs/options.md.")
        << c.text;
    EXPECT_EQ(log.sink().log.find("duplicate duplicate"), std::string::npos);
  }
}

TEST(OptionIniMessages, ByteOrderMarkIsRemovedInAFolderNamedLikeAnIniFile) {
  TempDir dir;
  const std::filesystem::path folder = dir / "my.ini.d";
  std::filesystem::create_directory(folder);
  const std::string path = (folder / "morvane.ini").string();
  dir.write("my.ini.d/morvane.ini", "\xEF\xBB\xBF[COMMON]\nA=1\n");
  {
    RecordingLog log{0};
    OptionIniReader::CheckIniForUnicode(path.c_str());
    EXPECT_NE(log.sink().log.find("BOM was successfully removed."), std::string::npos) << log.sink().log;
  }
  EXPECT_EQ(morvane::testing::readFile(path), "[COMMON]\nA=1\n");
  // Nothing was written outside the file's own folder, nor left in it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

}  // namespace
