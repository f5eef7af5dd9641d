// Grammar table folders: reading them at run time, writing them at grammar
// preparation time.
//
// A grammar module is two folders beside the programs, Grammar/<module>/Lexer
// and Grammar/<module>/Parser, holding gzip (or plain) binary tables, an
// actions file with the interpreted actions of every rule, a defines file of
// symbolic numbers and, for the parser, a const file with its final state.
// Nothing of a grammar is compiled into the plug-in: the scanner and parser
// engines take all of it from these files.
//
// The writer half turns the C sources that flex and bison generate for a
// grammar into those files; it runs when a grammar is prepared, never while
// converting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vqparser {

class VQDBGrammarKeeper {
public:
    using ArgumentList = std::vector<std::string>;
    // Action key ("VERB#n") to its arguments; a null list for "NULL_ACTION".
    using RuleActions = std::map<std::string, ArgumentList*>;
    using ActionsMap = std::map<int, RuleActions*>;
    using DefinesMap = std::map<std::string, int>;

    static const char* const seekingTokens[32];
    static const char* const tableFilesLexer[8];
    static const char* const tableFilesParser[10];

    // Whole files, binary. 0 done, -1 when the file cannot be opened (or,
    // for writing, not written completely).
    static int ReadFromFile(std::string& content, const std::string& path);
    static int WriteToFile(const std::string& content, const std::string& path);

    // A source whose file name (not folder) contains "Lexer" is a scanner source.
    static bool IsFileLexer(const std::string& path);
    static std::string GetTableNames(const std::string& path);

    // The smallest entry, never above 0.
    static int TableNinfRemap(const int* table, unsigned count);
    // Value of the last "YYFINAL" pair; 0 when there is none.
    static int GetFinalStateNum(const std::string& text);
    // Value of the last pair of that name; fallback when there is none.
    static long GetConstant(const std::string& text, const std::string& name, long fallback);

    // Reads a table file (gzip or plain): a 32-bit count and the entries.
    // Throws "\nVQParser ERROR: Could not construct a table from file: "
    // and the path when the file cannot be opened or is shorter than its
    // count. The caller owns the array (delete[]).
    static int* GetBinaryTableFromFile(const std::string& path, size_t& count);
    static unsigned int* GetBinaryTableFromFileUnsigned(const std::string& path, size_t& count);

    // Low 32 bits: the largest value (from 0); bit 32: some value was 0.
    static uint64_t CreateDefinesMap(const std::string& text, DefinesMap& defines);
    // Fills the map (the caller owns what is added, see FreeActionsMap).
    // An unknown action name throws "\nVQParser ERROR: Unknown function: ".
    static void CreateActionsMap(const std::string& text, ActionsMap& actions);
    static void FreeActionsMap(ActionsMap& actions);

    // Writer side.
    static int GetTType(const std::string& name);
    static std::vector<int> GetFileTable(const char* items);
    static std::vector<unsigned int> GetFileTableUnsigned(const char* items);
    static int SaveTablesToFile(std::string source, std::string destination);
    static int SaveDefinesToFile(std::string source, std::string destination, std::string& text);
    static int SaveConstantsToFile(std::string source, std::string destination);
    static int SaveActionsToFile(const std::string& source, const std::string& destination);

    // Helpers of the action extractor.
    static bool IsToken(const char* text);
    static int ProcessToken(const char*& cursor, std::string& line);
    static int CountRows(const std::string& text);
};

// A text file of a grammar folder: the plain file when it exists, else the
// archived one (name + "_"). Throws "\nVQParser ERROR: File not found: ".
std::string GetDatFile(const std::string& archiveFolder, const std::string& plainFolder, const std::string& name);
// The path of a table file, plain or archived; throws the same text.
std::string GetDatFilePath(const std::string& archiveFolder, const std::string& plainFolder, const std::string& name);

// Owns an actions map and frees it on destruction.
class ActionsTable {
public:
    ActionsTable() = default;
    ~ActionsTable() { VQDBGrammarKeeper::FreeActionsMap(map); }
    ActionsTable(const ActionsTable&) = delete;
    ActionsTable& operator=(const ActionsTable&) = delete;
    VQDBGrammarKeeper::ActionsMap map;
};

} // namespace vqparser
