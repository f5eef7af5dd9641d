// The stage map: the installed list of translation stages and, per stage,
// the rule stylesheets that may run in it, each with a condition over the
// source and target DBMS and version. The translator reads it once, when it
// is initialised, and walks it for every run to select the rules.
//
// The conditions are read here too (Load, GetExp, GetVer) and evaluated by
// Check; their grammar is small: pairs of version ranges combined with
// "!", "&&" and "||", grouped to the right.
#pragma once

#include "tokenizer/VQParser.h"

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/rules/RuleDigests.h"
#include "strings/U8CString.h"
#include "versions/DBVersion.h"
#include "xml/VQXMLReader.h"

class IVQDBDatabaseInfo;

// One rule entry of a stage.
struct VQDB_XSLT_MAP_INFO {
    std::int32_t nId = 0;
    Vqe::U8CString strType;
    Vqe::U8CString strName;
    Vqe::U8CString strPath;
    Exp expCondition{Exp::OPER_TRUE};
    std::int64_t nReserved = -1;
    Vqe::U8CString strDirection;
    bool bDatabaseXslt = false;

    // The per-DBMS entry of a DATABASE_XSLT entry for the catalogue row with
    // that index: the path template's "@database@" and the file name take
    // the row's full name.
    VQDB_XSLT_MAP_INFO GetDBInfo(std::uint64_t index) const;
};

class CXsltMap {
public:
    // Appends a copy unless archive mode refuses it; the number of entries
    // after appending, or -1.
    int Add(const VQDB_XSLT_MAP_INFO& entry);
    bool Reset()
    {
        bool was = bNew;
        bNew = false;
        return was;
    }

    std::list<VQDB_XSLT_MAP_INFO> items;
    bool bNew = true;
};

struct VQDB_STAGE_INFO {
    Vqe::U8CString strName;
    Vqe::U8CString strCondition;
    CXsltMap xslts;
};

class CGlobalXsltMap {
public:
    // Reads the stage map file of the current rule mode.
    CGlobalXsltMap();
    // Reads the stage map from the text instead; for tools and tests.
    struct FromText {};
    CGlobalXsltMap(FromText, const Vqe::U8CString& text);
    CGlobalXsltMap(const CGlobalXsltMap&) = delete;
    CGlobalXsltMap& operator=(const CGlobalXsltMap&) = delete;

    void Init();
    void GetXSLTMap(const Vqe::U8CString& text);
    void GetStages();
    void GetXSLTs(VQXMLNode* node);
    int Add(const VQDB_XSLT_MAP_INFO& entry);

    static void PathCallback(VQXMLNode* node, void* map);
    static void StageCallback(VQXMLNode* node, void* map);
    static void XSLTCallback(VQXMLNode* node, void* map);
    static void DBXSLTCallback(VQXMLNode* node, void* map);

    void GetStage(VQXMLNode* node);
    void GetXSLT(VQXMLNode* node);
    void GetDBXSLT(VQXMLNode* node);

    std::list<VQDB_STAGE_INFO> stages;
    Vqe::U8CString strPath;
    // Whether rules come from archives: fixed when the map is read.
    bool archiveMode = false;
    // Why the installed map gives no stages, naming its file: missing,
    // unreadable, not an archive that unpacks, not well-formed, or naming no
    // stage. Empty when the map was read. The translator refuses to start
    // on such a map, as every object would keep its source text.
    std::string strFault;
    // The digest list's name below the rules folder, as the map's root
    // names it ("" when it names none).
    std::string strDigestList;

    // For a rule file below the rules folder (its path as the loaders take
    // it): "" when the installed set has no digest list or the file's bytes
    // give the digest the list holds; else what is wrong, naming the file.
    std::string StageDigestFault(const std::string& relative) const;

private:
    std::string DigestFault(const std::string& folder, const std::string& where);

    std::optional<Vqe::Rules::DigestList> digests;
    std::string digestFolder;
    std::string digestListPath;

    void ReadDocument(const std::string& text);

    VQXMLReader reader;
};

// ---- conditions ----

using TokenIterator = std::vector<VQToken>::const_iterator;

// Parses the text into condition; always 1. A text the tokenizer rejects, or
// whose tokens break the grammar, gives the always-true condition and a
// trace line.
int Load(const Vqe::U8CString& text, Exp& condition);
// Read one expression (or, with termOnly, one term) from position, which is
// advanced past it. Throw std::runtime_error where the tokens end too soon
// or do not follow the grammar: the reader never looks past end.
Exp GetExp(TokenIterator& position, TokenIterator end, bool termOnly);
Ver GetVer(TokenIterator& position, TokenIterator end);

bool Check(const Exp& condition, const std::shared_ptr<IVQDBDatabaseInfo>& source,
           const std::shared_ptr<IVQDBDatabaseInfo>& target, bool developmentMode);

// Reads a rule file by name from the rule folder; false, with a trace line,
// when it cannot be found.
bool GetStrFromFile(const char* name, std::string& text);
// Why a text (a stage map, a stylesheet) is not well-formed XML, with the
// line and libxml2's message, or "" when it is; `options` are parser
// options beside the strict ones.
std::string NotWellFormedXml(const std::string& text, const char* name, int options);
void ValidateXsltTables(CGlobalXsltMap& map);
