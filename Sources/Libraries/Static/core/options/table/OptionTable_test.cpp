// Checks of the built-in option-definition table as data: well-formed, the
// pages and rows the system expects, value lists that exist, and an option
// behind every index of the INI option map.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <map>
#include <stdexcept>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "inimap/IniOptionMap.h"
#include "inimap/IniOptionMapTable.h"
#include "resources/VQDBCommonHelpersLibRc/ResourceManager.h"
#include "support/Process.h"
#include "support/TempDir.h"
#include "table/OptionTableResource.h"
#include "values/OptionValueLists.h"

namespace {

// One Option element: the name of the page it sits on and its attributes exactly as written, with
// "NULL" still spelled out.
struct Row {
  std::string page;
  std::map<std::string, std::string> attrs;
  // A missing attribute and an empty one both give an empty string; checks that must tell them
  // apart ask attrs.count instead.
  std::string attr(const char* name) const {
    auto it = attrs.find(name);
    return it == attrs.end() ? std::string() : it->second;
  }
  // The reader's view: "NULL" stands for no key / no section.
  std::string key() const { return attr("name") == "NULL" ? "" : attr("name"); }
  // The second name a row can be found by; Lookup accepts either this one or key().
  std::string wizardName() const { return attr("nameWzd") == "NULL" ? "" : attr("nameWzd"); }
  std::string section() const { return attr("INIFileSectionName") == "NULL" ? "" : attr("INIFileSectionName"); }
};

// The parsed document in document order. Pages and rows are vectors, so repeated names stay
// visible to the tests instead of being merged.
struct Table {
  std::vector<std::pair<std::string, int>> pages;
  std::vector<Row> rows;
  std::vector<std::string> rootChildren;
  std::string rootName;
  int commentedOptions = 0;
};

// Walks four fixed levels: root, its children, pages, and the Option elements in each page. Text
// that does not parse gives an empty Table, which then shows up as wrong counts in the tests.
Table ParseTable(const std::string& text) {
  Table t;
  // The file name given here only labels the document in parser messages, since the text comes
  // from memory. XML_PARSE_NONET forbids network access during the parse.
  xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "options.xml", nullptr, XML_PARSE_NONET);
  if (doc == nullptr) return t;
  xmlNodePtr root = xmlDocGetRootElement(doc);
  t.rootName = reinterpret_cast<const char*>(root->name);
  for (xmlNodePtr options = root->children; options; options = options->next) {
    // libxml2 keeps the white space between elements as text nodes in the sibling list, so each
    // level has to pick out the elements.
    if (options->type != XML_ELEMENT_NODE) continue;
    t.rootChildren.emplace_back(reinterpret_cast<const char*>(options->name));
    for (xmlNodePtr page = options->children; page; page = page->next) {
      if (page->type != XML_ELEMENT_NODE) continue;
      // xmlGetProp returns an allocated copy, or null when the attribute is absent. The text is
      // therefore copied into a std::string before the copy is freed.
      xmlChar* pageName = xmlGetProp(page, BAD_CAST "name");
      std::string name = pageName ? reinterpret_cast<const char*>(pageName) : "";
      xmlFree(pageName);
      int count = 0;
      for (xmlNodePtr opt = page->children; opt; opt = opt->next) {
        // Counts comments, not options: a comment that holds several Option tags still adds one.
        // Comments outside a page are not looked at.
        if (opt->type == XML_COMMENT_NODE &&
            std::string(reinterpret_cast<const char*>(opt->content)).find("<Option ") != std::string::npos)
          ++t.commentedOptions;
        if (opt->type != XML_ELEMENT_NODE || xmlStrcmp(opt->name, BAD_CAST "Option") != 0) continue;
        Row row{name, {}};
        for (xmlAttrPtr a = opt->properties; a; a = a->next) {
          // The last argument asks for entity references to be replaced by their text. An empty
          // attribute may yield null, which is stored as an empty string so that the attribute
          // still counts as present.
          xmlChar* v = xmlNodeListGetString(doc, a->children, 1);
          row.attrs[reinterpret_cast<const char*>(a->name)] = v ? reinterpret_cast<const char*>(v) : "";
          xmlFree(v);
        }
        t.rows.push_back(std::move(row));
        ++count;
      }
      // Added even when the count is 0, so a page without options still appears in the list.
      t.pages.emplace_back(name, count);
    }
  }
  // Names and values have been copied into strings by now, so nothing in the Table points into the
  // freed document.
  xmlFreeDoc(doc);
  return t;
}

// Parsed on the first call and kept for the rest of the process. The pointers Lookup returns lead
// into this table, so they stay valid and can be compared with each other.
const Table& BuiltInTable() {
  static const Table table = ParseTable(Vqo::ReadOptionTableResource());
  return table;
}

// The option reader's look-up: the first row whose key or wizard name equals
// the key and whose section equals the section (empty matching empty).
const Row* Lookup(const std::string& section, const std::string& key) {
  // Document order decides between rows that both match: the earlier one is returned and the later
  // one cannot be reached this way.
  for (const Row& r : BuiltInTable().rows) {
    // An empty key matches a row that lacks either of its two names, not only one that lacks both.
    bool keyMatches = key.empty() ? (r.key().empty() || r.wizardName().empty())
                                  : (key == r.key() || key == r.wizardName());
    if (keyMatches && section == r.section()) return &r;
  }
  return nullptr;
}

// Needs the xmllint program on the machine. Its error output is compared as well as its exit code,
// so a mere warning also fails the test.
TEST(OptionTableDocument, PassesXmllint) {
  morvane::testing::TempDir dir;
  auto file = dir.write("options.xml", Vqo::ReadOptionTableResource());
  auto result = morvane::testing::runProcess({"xmllint", "--noout", file.string()});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err, "");
}

TEST(OptionTableDocument, IsResourceOneByNameAndNumber) {
  auto& resources = VQDBCommonHelpersLibRc::ResourceManager::getInstance();
  const std::string byName = resources.getResource(std::string_view("res/Options/options.xml"));
  EXPECT_EQ(byName, resources.getResource(1u));
  EXPECT_EQ(byName, Vqo::ReadOptionTableResource());
  // Differs from the real name only in the small "o" of "options", which shows that names are
  // matched with case and that an unknown name throws.
  EXPECT_THROW(resources.getResource(std::string_view("res/options/options.xml")), std::runtime_error);
}

TEST(OptionTableDocument, IsPlainAsciiWithoutDeclarationEndingInLineFeed) {
  const std::string text = Vqo::ReadOptionTableResource();
  ASSERT_FALSE(text.empty());
  // Searching backwards from position 0 can match only at the very start, so the result is 0 for a
  // document that begins with the root tag and npos otherwise.
  EXPECT_EQ(text.rfind("<Morvane>", 0), 0u) << "the document starts with its root element";
  // The closing tag has 10 characters and the line feed makes 11.
  EXPECT_EQ(text.substr(text.size() - 11), "</Morvane>\n");
  for (unsigned char c : text) {
    // Line feed is the one control character allowed, so tabs and carriage returns fail too. The
    // assertion ends the test at the first bad byte instead of reporting every one.
    ASSERT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7f)) << "byte " << int(c);
  }
}

TEST(OptionTableDocument, HoldsThirteenPagesWithTheirRowCounts) {
  const Table& t = BuiltInTable();
  EXPECT_EQ(t.rootName, "Morvane");
  EXPECT_EQ(t.rootChildren, std::vector<std::string>{"Options"});
  // Page order matters as well as the counts. The counts add up to the 860 rows checked below, so
  // adding an option means changing both its page's number and the total.
  const std::vector<std::pair<std::string, int>> expected = {
      {"IMPORTOPTIONS", 64},  {"SOURCEDATABASE", 23},      {"SOURCEDATABASE2", 6}, {"OBJECTNAME", 48},
      {"EXPORTDATAOPTIONS", 34}, {"EXPORTOUTPUTOPTIONS", 24}, {"WELCOME", 1},        {"DDLOPTIONS", 63},
      {"EXPORTDESTINATION", 546}, {"EXPORTTASKS", 14},       {"EXPORTOBJECTS", 31},  {"EXPORTQUERY", 5},
      {"OPTIMIZATIONOPT", 1}};
  EXPECT_EQ(t.pages, expected);
  EXPECT_EQ(t.rows.size(), 860u);
  EXPECT_GT(t.commentedOptions, 0) << "retired rows stay as comments and are not rows";
}

TEST(OptionTableDocument, OverrideRowsAreTheFiveDelimiterRows) {
  std::vector<std::pair<std::string, std::string>> hidden;
  for (const Row& r : BuiltInTable().rows) {
    // Tests for the attribute's presence, so a row with any other Hidden value is also collected
    // and then fails the check on "TRUE".
    if (r.attrs.count("Hidden")) {
      EXPECT_EQ(r.attr("Hidden"), "TRUE");
      EXPECT_EQ(r.key(), "STATEMENT_DELIMITER");
      hidden.emplace_back(r.section(), r.attr("default"));
    }
  }
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"MSSQL", "GO"}, {"MSAZURESQL", "GO"}, {"MSAZURESQLWAREHOUSE", "GO"}, {"SYBASE", "GO"}, {"PERVASIVE", "#"}};
  EXPECT_EQ(hidden, expected);
  const Row* ordinary = Lookup("DDL", "STATEMENT_DELIMITER");
  ASSERT_NE(ordinary, nullptr);
  EXPECT_EQ(ordinary->attr("default"), ";");
  EXPECT_EQ(ordinary->attr("CommandLineName"), "STDEL");
  // Compares addresses: both names must lead to the very same row, not just to rows with equal
  // content.
  EXPECT_EQ(Lookup("DDL", "STATEMENTDELIMITER"), ordinary) << "found through its wizard name";
}

// Rows that conversion steps read from the source database info and that
// worked only as untyped ini keys before they had rows.
TEST(OptionTableDocument, RowsOfOptionsTheConversionStepsRead) {
  struct Case {
    const char* section;
    const char* key;
    const char* type;
    const char* defaultValue;
    const char* page;
  };
  const Case cases[] = {
      {"FORMATTING", "FB_TIMESTAMP_TO_TIMESTAMP4", "BOOL", "FALSE", "SOURCEDATABASE"},
      {"FORMATTING", "FORMATTING_INDENT_WITH_SPACES", "BOOL", "FALSE", "IMPORTOPTIONS"},
      {"COMMON", "GENERATE_VERSION_SHORT_COMMENT", "BOOL", "FALSE", "IMPORTOPTIONS"},
      {"JAVA", "HANDLE_REPLACE_SYMBOLS", "BOOL", "FALSE", "EXPORTDESTINATION"},
      {"JAVA", "ESCAPE_XREF_SYMBOLS", "BSTR", "No", "EXPORTDESTINATION"},
      {"JAVA", "USE_DB", "BSTR", "", "EXPORTDESTINATION"},
  };
  for (const Case& c : cases) {
    // Adds the key to any failure message in this round, since the checks below do not name the
    // row themselves.
    SCOPED_TRACE(c.key);
    const Row* row = Lookup(c.section, c.key);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->attr("type"), c.type);
    EXPECT_EQ(row->attr("default"), c.defaultValue);
    EXPECT_EQ(row->page, c.page);
    EXPECT_EQ(row->attr("CommandLineName"), "NULL");
    // A BOOL row must name the yes/no list, and the BSTR rows here name none. Both sides are
    // compared as raw text, so "NULL" is expected literally.
    EXPECT_EQ(row->attr("ValidValues"), std::string(c.type) == "BOOL" ? "g_CheckValidValues" : "NULL");
  }
}

TEST(OptionTableDocument, RowsFollowTheAttributeRules) {
  int iniIntegers = 0, numbers = 0, numbersStoredAsText = 0, noSection = 0, noKey = 0;
  // A multiset, so the same default appearing on two rows would be noticed.
  std::multiset<std::string> linuxDefaults;
  std::map<std::pair<std::string, std::string>, int> pairs;
  for (const Row& r : BuiltInTable().rows) {
    for (const char* required : {"nameWzd", "type", "default", "IniDataType", "CommandLineName", "INIFileSectionName",
                                 "name", "ValidValues"}) {
      // Asks the map directly because attr() would return an empty string for a missing attribute
      // and hide the gap.
      ASSERT_TRUE(r.attrs.count(required)) << required << " missing on " << r.section() << "/" << r.key();
    }
    const std::string type = r.attr("type");
    ASSERT_TRUE(type == "BSTR" || type == "BOOL" || type == "UINT") << type;
    ASSERT_TRUE(r.attr("IniDataType") == "BSTR" || r.attr("IniDataType") == "UINT");
    if (type == "BOOL") {
      EXPECT_TRUE(r.attr("default") == "TRUE" || r.attr("default") == "FALSE") << r.key();
    }
    if (r.attr("IniDataType") == "UINT") ++iniIntegers;
    if (type == "UINT") {
      ++numbers;
      if (r.attr("IniDataType") == "BSTR") ++numbersStoredAsText;
    }
    if (r.section().empty()) ++noSection;
    // A row without a key must also lack a section and stand on the EXPORTOBJECTS page.
    if (r.key().empty()) {
      ++noKey;
      EXPECT_TRUE(r.section().empty());
      EXPECT_EQ(r.page, "EXPORTOBJECTS");
    }
    if (r.attrs.count("defaultLinux")) linuxDefaults.insert(r.section() + "/" + r.key() + "=" + r.attr("defaultLinux"));
    // Rows without a section are left out of the duplicate check, as they are not addressed by a
    // section and key pair.
    if (!r.section().empty()) ++pairs[{r.section(), r.key()}];
  }
  // The numbers fit together: 74 UINT rows less the 47 stored as text leave 27, the count of all
  // integer INI rows, so no BSTR or BOOL row is stored as an integer. Likewise 15 of the 30 rows
  // without a section do have a key.
  EXPECT_EQ(iniIntegers, 27);
  EXPECT_EQ(numbers, 74);
  EXPECT_EQ(numbersStoredAsText, 47);
  EXPECT_EQ(noSection, 30);
  EXPECT_EQ(noKey, 15);
  EXPECT_EQ(linuxDefaults, (std::multiset<std::string>{"COMMON/IMPORT_SYSTEM=OFR_UNIX", "_WZD_COMMON/GCMD=OFR_UNIX"}));
  for (const auto& [pair, n] : pairs) {
    // SYBASE/DATABASE is the one pair that occurs twice; Lookup returns the first of the two.
    const bool sybaseDatabase = pair == std::make_pair(std::string("SYBASE"), std::string("DATABASE"));
    EXPECT_EQ(n, sybaseDatabase ? 2 : 1) << pair.first << "/" << pair.second;
  }
  const Row* dir = Lookup("COMMON", "DIR");
  ASSERT_NE(dir, nullptr);
  // The C++ literal stands for .\\Export, so the table itself holds two backslashes.
  EXPECT_EQ(dir->attr("default"), ".\\\\Export");
}

TEST(OptionTableDocument, NamedValueListsExistExceptTheThreeTakenAsWritten) {
  // Names that rows use although GetDefaultValues knows no such list and returns 0 for them.
  const std::set<std::string> withoutList = {"g_HPNONSTOPImportSystem", "g_DataModels", "g_DataInsertIndexes"};
  std::set<std::string> named;
  int yesNoRows = 0, yesNoFlags = 0;
  for (const Row& r : BuiltInTable().rows) {
    const std::string list = r.attr("ValidValues");
    if (list == "NULL") continue;
    named.insert(list);
    if (list == "g_CheckValidValues") {
      ++yesNoRows;
      if (r.attr("type") == "BOOL") ++yesNoFlags;
    }
    const _OPTION_VALID_VALUE* first = nullptr;
    const int count = Vqo::GetDefaultValues(list.c_str(), first);
    if (withoutList.count(list)) {
      EXPECT_EQ(count, 0) << list;
    } else {
      EXPECT_GT(count, 0) << list << " on " << r.section() << "/" << r.key();
    }
  }
  EXPECT_EQ(yesNoRows, 240);
  // 240 rows name the yes/no list and 238 of them are BOOL, so two rows of another type use it
  // too.
  EXPECT_EQ(yesNoFlags, 238);
  // Keeps the exception set honest: a name that no row uses any more fails here and has to be
  // removed.
  for (const std::string& list : withoutList) EXPECT_TRUE(named.count(list)) << list;
}

TEST(OptionTableDocument, SymbolicDefaultsOfNumbersAreKnownOrKeptAsWritten) {
  // Numbers with a symbolic default the constants do not know keep the text;
  // the table has exactly these.
  const std::set<std::string> keptAsText = {"IMPORD_FAST",  "PREP_FUNC_APPEND",   "ALL",
                                            "SSL_MODE_VERIFY_CA", "RPGILE", "CLMNNC_IGNORE",
                                            "CHDVV_YES",    "SINGLE",             "JAVA_OF_GET"};
  for (const Row& r : BuiltInTable().rows) {
    if (r.attr("type") != "UINT") continue;
    const std::string def = r.attr("default");
    // Empty and purely numeric defaults need no constant. A default such as "15" is skipped, while
    // "ALL" goes on to the look-up.
    if (def.empty() || def.find_first_not_of("0123456789") == std::string::npos) continue;
    // Both names are in the constants table with the value 0.
    if (def == "OFR_WINDOWS" || def == "DSN_TYPE_USERSYSTEM") continue;
    int value = -1;
    if (!Vqo::FindOptionConstant(def.c_str(), value)) {
      EXPECT_TRUE(keptAsText.count(def)) << def;
    }
  }
}

TEST(IniOptionMap, EveryIndexNamesAnOptionOfTheTable) {
  // Rows the map keeps for options that the table no longer holds: looking
  // them up finds nothing, and setting them adds a record of their own.
  const std::set<int> withoutOption = {0, 62, 143, 182, 198};
  std::set<int> seen;
  for (std::size_t i = 0; i < Vqo::kIniOptionMapRowCount; ++i) {
    const Vqo::IniOptionMapRow& row = Vqo::kIniOptionMapRows[i];
    // A set, so an index that appears on several map rows counts once.
    seen.insert(row.index);
    const Row* option = Lookup(row.section, row.key);
    if (withoutOption.count(row.index)) {
      EXPECT_EQ(option, nullptr) << row.index;
    } else {
      EXPECT_NE(option, nullptr) << row.index << " " << row.section << "/" << row.key;
    }
  }
  EXPECT_EQ(seen.size(), 736u);
  // 0 to 738 are 739 numbers; without the three gaps 207, 521 and 539 that leaves the 736 distinct
  // indexes expected above.
  for (int i = 0; i <= 738; ++i) EXPECT_EQ(seen.count(i) == 0, i == 207 || i == 521 || i == 539) << i;
}

TEST(IniOptionMap, MendedRowsNameTheOptionTheyIndex) {
  struct Case {
    int index;
    const char* section;
    const char* key;
  };
  const Case cases[] = {
      {11, "_WZD_COMMON", "GCMD"},
      {136, "ORACLE", "GENERATE_AUTO_INCREMENT_COLUMN"},
      {205, "HPNONSTOP", "TARGET_VERSION"},
      {325, "MSSQL", "INDEX_FILEGROUP"},
      {326, "MSSQL", "TABLE_FILEGROUP"},
      {347, "MSAZURESQL", "INDEX_FILEGROUP"},
      {348, "MSAZURESQL", "TABLE_FILEGROUP"},
      {369, "MSAZURESQLWAREHOUSE", "INDEX_FILEGROUP"},
      {370, "MSAZURESQLWAREHOUSE", "TABLE_FILEGROUP"},
  };
  // Checks both directions: the index gives the expected section and key texts, and those texts
  // lead to a row of the table.
  for (const Case& c : cases) {
    const auto index = static_cast<enKRVFOWZDOPTIONS>(c.index);
    EXPECT_STREQ(Vqo::FindOptionSectionText(index), c.section) << c.index;
    EXPECT_STREQ(Vqo::FindOptionKeyText(index), c.key) << c.index;
    EXPECT_NE(Lookup(c.section, c.key), nullptr) << c.index;
  }
}

TEST(IniOptionMap, WizardNamesResolveTheRowsThatUseThem) {
  // The row's key is checked separately below because Lookup may have matched through the wizard
  // name.
  const Row* decimalPoint = Lookup(Vqo::FindOptionSectionText(static_cast<enKRVFOWZDOPTIONS>(77)),
                                   Vqo::FindOptionKeyText(static_cast<enKRVFOWZDOPTIONS>(77)));
  ASSERT_NE(decimalPoint, nullptr);
  EXPECT_EQ(decimalPoint->key(), "DECIMAL_POINT");
  // These 15 indexes equal in number the rows without a key. Each is looked up with an empty
  // section and can match only through its wizard name, as the key check confirms.
  for (int i = 717; i <= 731; ++i) {
    const Row* counter = Lookup("", Vqo::FindOptionKeyText(static_cast<enKRVFOWZDOPTIONS>(i)));
    ASSERT_NE(counter, nullptr) << i;
    EXPECT_EQ(counter->key(), "") << i;
    EXPECT_EQ(counter->wizardName(), Vqo::FindOptionKeyText(static_cast<enKRVFOWZDOPTIONS>(i)));
  }
}

}  // namespace
