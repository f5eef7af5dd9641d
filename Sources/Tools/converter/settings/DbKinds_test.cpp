// Kind words of /SOURCE and /TARGET into version records and display names:
// the tables word by word, aliases through to their records, and the words
// that only the DBMS catalogue knows.
#include "settings/DbKindTables.h"
#include "testing/TestMorvane.h"

#include "dbms/DbInfoAccessors.h"
#include "kinds/TargetWords.h"
#include "strings/AsciiCase.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using morvane::testing::TestMorvane;
using namespace morvane::kinds;

// Checks how the kind words a user types become a version record, a returned kind word and display
// names. Set feeds one text to a fresh driver and hands back the record with the three texts, so
// the tests compare plain values and share no driver between calls. Some tests hold literal
// expectations; others walk the kind tables and compare each row with what the driver made of its
// word, so a row added to a table is checked without a new case. For a word without a table row,
// the catalogue look-up supplies the expected numbers.
struct Made {
    DB_VERSION_INFO record;
    std::string returned, first, second;
};

Made Set(const std::string& text)
{
    TestMorvane driver;
    Made made;
    // The sentinel text shows whether SetDBVersionInfo wrote a name at all: one it leaves alone
    // comes back as "not set", which differs from a name set to empty.
    Vqe::U8CString first("not set"), second("not set");
    made.returned = driver.SetDBVersionInfo(Vqe::U8CString(text), made.record, &first, &second).str();
    made.first = first.str();
    made.second = second.str();
    return made;
}

TEST(DbKinds, TablesAsTranscribed)
{
    // The loops below run to these same counts, so a row lost from a table would pass them unseen;
    // the literal numbers make it fail here.
    EXPECT_EQ(kCanonicalKindCount, 65u);
    // The aliases of target databases are the launcher's too: their rows
    // are in the shared table of target words.
    EXPECT_EQ(kKindAliasCount, 26u);
    EXPECT_EQ(kKindDisplayNameCount, 64u);
}

TEST(DbKinds, ExamplesOfKindTexts)
{
    // Text before a backslash fills the first group of the record and text after it the second.
    // "Java\Oracle" gives 66 and 1, while a single word leaves the second type at 60 and the
    // second name unset.
    struct Row {
        const char* text;
        std::int64_t type, subType, secondType, secondSubType;
        const char* returned;
        const char* first;
        const char* second;
    };
    // A default-made record supplies the expected numbers for fields the driver leaves untouched,
    // so the rows with an empty first word need not repeat those defaults.
    const DB_VERSION_INFO unset;
    // The returned text is not simply the input: both halves of "JavaSwing\MySQL API" are replaced
    // and give "Java\MySQL", while "ora" comes back as typed although its display name is
    // "Oracle".
    const Row rows[] = {
        {"Oracle", 1, -1, 60, -1, "Oracle", "Oracle", "not set"},
        {"ora", 1, -1, 60, -1, "ora", "Oracle", "not set"},
        {"Microsoft SQL Server", 2, -1, 60, -1, "MSSQL", "Microsoft SQL Server", "not set"},
        {"MSAZURESQL", 2, 0, 60, -1, "MSSQL", "Microsoft Azure SQL Database", "not set"},
        {"MSAZURESQLWAREHOUSE", 2, 15, 60, -1, "MSSQL", "Azure Synapse Analytics", "not set"},
        {"sybase", 4, -1, 60, -1, "sybase", "Sybase", "not set"},
        {"c++", 68, -1, 60, -1, "c++", "c++", "not set"},
        {"Java\\Oracle", 66, -1, 1, -1, "Java\\Oracle", "Java", "Oracle"},
        {"JavaSwing\\MySQL API", 66, -1, 5, -1, "Java\\MySQL", "Java", "MySQL"},
        {"Nonsense", 60, unset.dbmsSubType, 60, -1, "Nonsense", "Nonsense", "not set"},
        {"", unset.dbmsType, unset.dbmsSubType, 60, -1, "", "not set", "not set"},
        {"\\Oracle", unset.dbmsType, unset.dbmsSubType, 1, -1, "\\Oracle", "not set", "Oracle"},
        {"postgre\\informix 4gl", 8, -1, 70, 0, "postgre\\informix 4gl", "PostgreSQL", "Informix 4GL"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        Made made = Set(row.text);
        EXPECT_EQ(made.record.dbmsType, row.type);
        EXPECT_EQ(made.record.dbmsSubType, row.subType);
        // A kind word carries no version, so the major version is -1 in each row, the empty text
        // included.
        EXPECT_EQ(made.record.majorVersion, -1);
        EXPECT_EQ(made.record.secondDbmsType, row.secondType);
        EXPECT_EQ(made.record.secondDbmsSubType, row.secondSubType);
        EXPECT_EQ(made.returned, row.returned);
        EXPECT_EQ(made.first, row.first);
        EXPECT_EQ(made.second, row.second);
    }
}

TEST(DbKinds, EveryCanonicalWordGivesItsRow)
{
    for (std::size_t i = 0; i < kCanonicalKindCount; ++i) {
        const CanonicalKind& row = kCanonicalKinds[i];
        SCOPED_TRACE(row.word);
        Made made = Set(row.word);
        EXPECT_EQ(made.record.dbmsType, row.type);
        // This marker stands in the table in place of a subtype number, so such rows are checked
        // by their type alone.
        if (row.subType != kSubTypeFromPassedWord) {
            EXPECT_EQ(made.record.dbmsSubType, row.subType);
        }
        // The second group is always left unknown by a single word.
        EXPECT_EQ(made.record.secondDbmsType, 60);
        EXPECT_EQ(made.record.secondMajorVersion, -1);
        // In upper case too: words compare without regard to case.
        std::string upper = row.word;
        // The cast to unsigned char comes first because toupper is undefined for the negative
        // values a plain char can hold.
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(Set(upper).record.dbmsType, row.type);
    }
}

TEST(DbKinds, DisplayNames)
{
    // Several words may share one display name, as "CS" and "C#" do, and the name has its own
    // spelling whatever case was typed: "mysql" gives "MySQL". "iphone" shows a name equal to its
    // word.
    const std::pair<const char*, const char*> rows[] = {
        {"DB2", "IBM DB2"},          {"db2iseries", "IBM DB2"},   {"Postgre", "PostgreSQL"},
        {"HPNonStop", "HPNonStop"},  {"NonStopSQLMX", "HPNonStop"}, {"Progress WSM", "ProgressWSM"},
        {"ODBC", "Ansi SQL"},        {"TelonCOBOL", "Telon COBOL"}, {"windowsphonexna", "Windows Phone XNA"},
        {"CS", "C#"},                {"C#", "C#"},                {"Pascal FRM", "Delphi DFM"},
        {"Delphi DFM", "Delphi DFM"}, {"SQLWindows", "Gupta SQLWindows Application Language"},
        {"RDL", "Report Definition Language"}, {"mysql", "MySQL"}, {"MySQL API", "MySQL"},
        {"singlestoredb", "SingleStoreDB"}, {"iphone", "iphone"}, {"Objective C", "Objective C"},
        {"Teradata", "Teradata"},    {"GoogleCloudSQLforMSSQL", "GoogleCloudSQLforMSSQL"},
    };
    for (const auto& [word, display] : rows) {
        SCOPED_TRACE(word);
        EXPECT_EQ(Set(word).first, display);
    }
}

TEST(DbKinds, EveryDisplayRowNamesItsWord)
{
    for (std::size_t i = 0; i < kKindDisplayNameCount; ++i) {
        const KindDisplayName& row = kKindDisplayNames[i];
        SCOPED_TRACE(row.word);
        // The row's mode chooses the expectation: the row's own display text, the one SQL Server
        // name, or for other modes the word itself, in which case row.display is not looked at.
        std::string expected = row.mode == kDisplayFixed   ? row.display
                               : row.mode == kDisplayMssql ? "Microsoft SQL Server"
                                                           : row.word;
        EXPECT_EQ(Set(row.word).first, expected);
    }
}

TEST(DbKinds, AliasesReachTheirCanonicalRecords)
{
    for (std::size_t i = 0; i < kKindAliasCount; ++i) {
        const KindAlias& alias = kKindAliases[i];
        SCOPED_TRACE(alias.alias);
        // ModifyInName returns a C string, so the characters are compared; a plain equality check
        // would compare addresses.
        EXPECT_STREQ(ModifyInName(alias.alias), alias.canonical);
        Made byAlias = Set(alias.alias);
        // The returned word is the canonical one, not the alias that was typed, so later steps see
        // a single spelling for both.
        EXPECT_EQ(byAlias.returned, alias.canonical);
        // A null row is a valid answer here: some aliases lead to canonical words that the table
        // does not hold.
        const CanonicalKind* row = FindCanonicalKind(alias.canonical);
        if (row) {
            EXPECT_EQ(byAlias.record.dbmsType, row->type);
        } else {
            // No row: the catalogue decides, by the canonical word's full name.
            EXPECT_EQ(byAlias.record.dbmsType,
                      GetFullNameDbInfo(Vqe::U8CString(alias.canonical), false).version.dbmsType);
        }
    }
    // A word that is no alias comes back unchanged.
    EXPECT_STREQ(ModifyInName("Teradata"), "Teradata");
}

// Every word the import launcher's /D takes is one /TARGET takes: a known
// DBMS, an alias reaching its word's record, a word of its own passed on as
// written, in any case.
TEST(DbKinds, EveryTargetWordOfTheLauncherIsATargetOfTheConverter)
{
    for (const Vqe::TargetWord& row : Vqe::TargetWords()) {
        SCOPED_TRACE(row.word);
        const Made made = Set(row.word);
        EXPECT_NE(made.record.dbmsType, kVQDBUnknownDatabaseType);
        // A null kind marks a word that is passed on under its own spelling; otherwise the driver
        // must answer with the kind.
        EXPECT_EQ(made.returned, row.kind ? row.kind : row.word);
        // The lower-case run compares the records and not the returned text, since a returned word
        // may keep the case in which it was typed.
        const Made lower = Set(Vqe::AsciiLower(row.word));
        EXPECT_EQ(lower.record.dbmsType, made.record.dbmsType);
        EXPECT_EQ(lower.record.dbmsSubType, made.record.dbmsSubType);
        if (row.kind) {
            const CanonicalKind* canonical = FindCanonicalKind(row.kind);
            EXPECT_EQ(made.record.dbmsType,
                      canonical ? canonical->type
                                : GetFullNameDbInfo(Vqe::U8CString(row.kind), false).version.dbmsType);
        }
    }
    // Literal pairs back up the loop above, whose expectations come from the same tables the
    // driver reads.
    const std::pair<const char*, std::int64_t> rows[] = {
        {"IBM DB2", VQDB_DB_DB2}, {"sybase iq", VQDB_DB_SYBASE}, {"Redshift", VQDB_DB_REDSHIFT},
        {"GREENPLUM", VQDB_DB_GREENPLUM}, {"Amazon Aurora (compatibility with PostgreSQL)", VQDB_DB_POSTGRESQL},
    };
    for (const auto& [word, type] : rows)
        EXPECT_EQ(Set(word).record.dbmsType, type) << word;
}

TEST(DbKinds, WordsOnlyTheCatalogueKnows)
{
    // Canonical words of no row, and kind words the usage text lists beyond
    // the table, are found in the catalogue by full name.
    const char* words[] = {"DB2 OS390", "Adaptive Server Anywhere", "Adaptive Server Enterprise", "SybaseIQ",
                           "EnterpriseDB PPSS", "EnterpriseDB PPAS", "Pascal", "PBScripts", "VB", "VBNET",
                           "ASPNET", "COBOL", "Ansi", "ORACLE FORMS", "Teradata", "Netezza", "Firebird"};
    for (const char* word : words) {
        SCOPED_TRACE(word);
        // A null here proves that the word misses the table, so the record compared below must
        // have come from the catalogue.
        EXPECT_EQ(FindCanonicalKind(word), nullptr);
        const DB_INFO& info = GetFullNameDbInfo(Vqe::U8CString(word), false);
        Made made = Set(word);
        EXPECT_EQ(made.record.dbmsType, info.version.dbmsType);
        EXPECT_EQ(made.record.dbmsSubType, info.version.dbmsSubType);
    }
    // A few the catalogue is known to hold, so the look-up is not vacuous.
    EXPECT_EQ(Set("Teradata").record.dbmsType, VQDB_DB_TERADATA);
    // An alias can lead to a word without a table row: "DB2zOS" becomes "DB2 OS390", the first
    // word of the list above.
    EXPECT_EQ(Set("DB2zOS").returned, "DB2 OS390");
}

} // namespace
