// Every upper-case name that the converter, its plug-ins and the core read
// through an option reader is either a row of the option table (so that it
// has a type, a default, an ini section and a wizard page) or a property
// that the program itself puts on the object, session or database info it
// reads it from. The two are kept apart here: a name read as an option that
// has no row, a declared property that gained a row, and a declared
// property that nothing reads any more each fail.
//
// The readers are found in the sources by name: the wrapper's Get... calls
// and the small helpers over it that take the name as their first or second
// argument. A reader under a new name is not seen until it is added to
// kReaders.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <boost/regex.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "table/OptionTableResource.h"

namespace {

namespace fs = std::filesystem;

// Functions that read an option set by name.
const char* const kReaders =
    "GetParam|GetStrParam|GetOptSetParam|GetOptSetStrParam|SourceOption|TargetOption|SourceFlag|SessionOption|"
    "SessionFlag|OptionText|TextOption|BoolOption|IntOption|ReadOption|Option|PathOption|objectOption|OptionOf|Flag|"
    "readTargetOption|writeTargetOption";

// Names that are no rows: the program sets them where they are read. Each
// group says who sets them.
const std::map<std::string, std::vector<std::string>> kProperties = {
    // Properties of model objects, tables and columns, set by the catalogue
    // reader, the stylesheets or the converter as an object is read,
    // converted and written.
    {"object",
     {"CHAR_COL_WITH_FK", "COLUMN_COUNT", "COMMENTED", "CONVERTED_TO_JAVA", "CREATED_FROM_PACKAGE", "FORMAT_FILE",
      "GENERATED_COL_COUNT", "GEN_EXPRESSION_COLUMN", "IS_LAST_SELECTED_OBJECT", "LOGICAL_TABLE", "MEMBER_TABLE",
      "OBJECT_SRC_EXTENSION", "RENAMED", "SOURCE_TYPE", "TABLE_REF_FUNCTIONS", "TAB_WITH_FK", "USE_DSN"}},
    // Values of the database session and the database infos that the
    // connection, the run's settings or the catalogue reader store.
    {"session",
     {"CHARSET", "CONVERTED_OBJECT_TYPE", "CURRENT_CONVERTING_FILE", "DATABASE_NAME", "DB_LOCALE", "INPUT_FOLDER",
      "IS_TABLE_LIST_CALLED", "MAIN_PRECACHE_OBJECTS", "OBJECT_NAME_IS_TEMPLATE", "OUTPUT", "PAGE_SIZE",
      "PDQPRIORITY", "PROGRESS_OPEN_EDGE", "SOURCE_DATABASE_NAME", "TABLES_DDL", "TABLE_TYPE_NAME", "TRACE_MODE",
      "WARNINGS_COUNT"}},
    // The run that starts a nested conversion hands these to its child.
    {"parent run", {"CMD_DATASOURCE", "CMD_PASSWORD", "CMD_USERNAME", "PARENT_SOURCE", "PARENT_SRC_DELPHI",
                    "PARENT_TARGET"}},
    // Switches of one conversion family with no row: they hold a value only
    // where a caller, a stylesheet or a key of the same name in the run's
    // ini file stored one, and each reader has its own preset for the
    // absent value.
    {"no row, preset by the reader",
     {"ADDITIONAL_FOLDER_NAME", "CHAR_DATA_CASE", "COBOL_CONVERSION_RECORDS", "COBOL_FORMATTING",
      "COLLECT_DATA_SIZE", "CONVERT_CLUSTERED_INDEX_TO", "CONVERT_DBO_SCHEMA_ONLY", "CREATE_DBLINK_EXTENSION",
      "CREATE_PGCRYPTO_EXTENSION", "CREATE_POSTGIS_EXTENSION", "DATAFLOW_ANALYSIS", "DATA_LOAD_FORMAT",
      "DBLINK_TARGET_NAME", "DESIGN_PATTERN", "DO_NOT_REPLACE_NO_BREAK_SPACE", "FETCH_SIZE",
      "FORMAT_TARGET_SCRIPTS", "FULLY_QUALIFY_IDENTIFIERS", "GENERATE_BULKEXCEPTION", "GENERATE_CONFIGURATION",
      "GENERATE_DBMS_XMLGEN", "GENERATE_FILETYPE", "GENERATE_GENERAL_EXCEPTION", "GENERATE_IDENTITY_IF_PK",
      "GENERATE_MAILSERVICE", "GENERATE_PLSQLUTILS", "GENERATE_QUERYUTILITY", "GENERATE_SQLCURSORHANDLER",
      "GENERATE_TSQLUTILS", "GENERATE_XMLUTILS", "INCLUDE_FILES", "LOBS_INFILE_LENGTH", "LOGGER",
      "MULTIPLE_NEW_LINES2ONE", "MULTIPROCESS_COUNT_TABLE", "NAMESPACE_NAME", "OBJECT_PREFIX", "OLD_OPENLINK",
      "OPT_TRANSACTION_SCRIPT", "ORACLE_INTERVAL", "PARSE_ONLY", "PATTERNS_LOGS", "PROJECT_PACKAGE",
      "REPLACE_NON_EN_SYMBOLS", "REPLACE_PROGRESS_4GL_SYMBOLS", "SCHEMA_SUFFIX", "SERVER", "SIMULATE_LOGICAL_TABLE",
      "SRA_FILE_SELECTED", "SYNONYM_TO_VIEW", "TARGET_PROGRAMMING_LANGUAGE", "TEMP_TAB_SCHEMA", "TIME_STAGE_DEBUG",
      "TRIM_TRAILING_BLANKS_IN_CHAR", "UNIK_DEFINE", "USER_GROUP_LIST", "VELMORA_PACKAGE_UTL_FILE_FRENAME"}},
};

// The keys of the option table's rows.
std::set<std::string> RowKeys() {
  std::set<std::string> keys;
  const std::string text = Vqo::ReadOptionTableResource();
  xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "options.xml", nullptr, XML_PARSE_NONET);
  if (doc == nullptr) return keys;
  std::vector<xmlNodePtr> pending = {xmlDocGetRootElement(doc)};
  while (!pending.empty()) {
    xmlNodePtr node = pending.back();
    pending.pop_back();
    for (xmlNodePtr child = node->children; child; child = child->next)
      if (child->type == XML_ELEMENT_NODE) pending.push_back(child);
    if (xmlStrcmp(node->name, BAD_CAST "Option") != 0) continue;
    if (xmlChar* name = xmlGetProp(node, BAD_CAST "name")) {
      keys.insert(reinterpret_cast<const char*>(name));
      xmlFree(name);
    }
  }
  xmlFreeDoc(doc);
  return keys;
}

// Upper-case names passed to a reader, each with one file that reads it,
// over the program and libraries that a conversion runs (not the wizard,
// the launcher or the tests).
std::map<std::string, std::string> NamesRead() {
  const fs::path root = MORVANE_SOURCE_DIR;
  // A reader's name, its template arguments, then the name literal as the
  // first argument or after a first argument of at most one pair of
  // parentheses.
  const boost::regex call(std::string(R"re(\b(?:[A-Za-z_]+::)*(?:)re") + kReaders +
                          R"re()\s*(?:<[^<>;]*>)?\s*\(\s*(?:[^(),";]*(?:\([^();]*\))?[^(),";]*,\s*)?"([A-Z][A-Z0-9_]{2,})")re");
  std::map<std::string, std::string> names;
  for (const char* part : {"Libraries", "Tools/converter"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / part)) {
      const fs::path& path = entry.path();
      const std::string text = path.generic_string();
      if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h") ||
          text.ends_with("_test.cpp") || text.find("/testing/") != std::string::npos)
        continue;
      std::ifstream in(path, std::ios::binary);
      std::stringstream whole;
      whole << in.rdbuf();
      const std::string source = whole.str();
      for (boost::sregex_iterator it(source.begin(), source.end(), call), end; it != end; ++it)
        names.emplace((*it)[1].str(), fs::relative(path, root).generic_string());
    }
  }
  return names;
}

TEST(OptionRowsRead, EveryNameReadAsAnOptionHasARowAndPropertiesHaveNone) {
  const std::set<std::string> rows = RowKeys();
  ASSERT_GT(rows.size(), 400u);
  const std::map<std::string, std::string> read = NamesRead();
  // The scan sees the readers at all: some names every run reads.
  for (const char* known : {"IMPORT_SYSTEM", "FB_TIMESTAMP_TO_TIMESTAMP4", "MULTIPROCESS_COUNT_TABLE"})
    EXPECT_TRUE(read.count(known)) << known;

  std::map<std::string, std::string> property;
  for (const auto& [holder, names] : kProperties)
    for (const std::string& name : names) {
      EXPECT_TRUE(property.emplace(name, holder).second) << name << " is declared twice";
      EXPECT_FALSE(rows.count(name)) << name << " is declared a property (" << holder
                                     << ") but the option table has a row for it";
      EXPECT_TRUE(read.count(name)) << name << " is declared a property (" << holder << ") but nothing reads it";
    }
  for (const auto& [name, file] : read)
    EXPECT_TRUE(rows.count(name) || property.count(name))
        << name << " is read as an option in " << file << " but has no row in the option table";
}

}  // namespace
