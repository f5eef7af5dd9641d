// The identifier converter: gives every source object name its target
// spelling under the naming options, keeps every converted name so that
// target names stay unique within the target's name scopes, and records
// what it changed and why for the identifier report.
//
// One converter lives in every database description and session; a
// conversion uses the one of its source database. A converter and the
// module-wide identifier record are used by one thread at a time.
#pragma once

#include "dbms/DBMSTypes.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "names/converter/NamingOptions.h"
#include "names/registry/ConvertedNames.h"
#include "strings/U8CString.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// Identifier kinds beyond the object types.
inline constexpr std::uint64_t kNameKindColumn = 17;
inline constexpr std::uint64_t kNameKindDataTypeName = 32;
inline constexpr std::uint64_t kNameKindSchema = 36;
inline constexpr std::uint64_t kNameKindDatabase = 38;
inline constexpr std::uint64_t kNameKindUnknown = ~std::uint64_t(0);

// Name-change reasons.
enum : std::uint64_t {
    kReasonOmitSchema = 1,
    kReasonFirstPosition = 2,
    kReasonNotAllowedChars = 4,
    kReasonTooLong = 8,
    kReasonMadeUnique = 16,
    kReasonUserTarget = 32,
    kReasonOmitSchema2 = 64,
    kReasonTemporaryTable = 128,
    kReasonQuoted = 256,
};

// Option bits of PrepareSingleObjectName.
enum : std::uint64_t {
    kPrepareCaseCheck = 1,
    kPrepareAlwaysQuote = 2,
    kPrepareSkipCharCheck = 4,
    kPrepareTypeName = 8,
    kPrepareParameter = 16,
};

using IdentifierReportMap = std::unordered_map<CObjects, CConvertedName, CObjectsHash>;
// The module-wide record of converted identifiers, shared by every converter
// of the library that holds this code. Tables read side by side prepare
// their names on threads of their own, each through its session's converter,
// so every use of the record takes its lock.
class ConvertedNameRecord {
public:
    ConvertedNameRecord();
    void Record(const CObjects& key, const CConvertedName& name);
    // A copy of the entries, in the record's order.
    std::vector<std::pair<CObjects, CConvertedName>> Entries() const;
    void Clear();

private:
    mutable std::mutex m_lock;
    IdentifierReportMap m_names;
};
ConvertedNameRecord& NormalizeNameReport();

class CNormalizeName {
public:
    using DatabasePtr = std::shared_ptr<IVQDBDatabaseInfo2>;
    using TextMap = names::TextMap;

    CNormalizeName();
    CNormalizeName(const CNormalizeName&) = delete;
    CNormalizeName& operator=(const CNormalizeName&) = delete;

    // Binding and rules.
    void Init(const DatabasePtr& source, const DatabasePtr& target);
    void SetSource(const DatabasePtr& source);
    void SetTarget(const DatabasePtr& target);
    // Lets go of both databases. A session's own converter is bound to that
    // session, so the pair keep each other alive until their owner calls
    // this when it is done with the session.
    void ReleaseDatabases()
    {
        m_source.reset();
        m_target.reset();
    }
    void ReadLocaleOption(const DatabasePtr& database);
    void SetTranslateRules(bool removeNotAllowed, const char* notAllowedReplacement, bool removeFirstPosition,
                           const char* firstPositionReplacement, bool trimLongNames, bool alphanumericOnly,
                           const char* targetSchema, bool emptySchema, const char* sourceSchema,
                           const char* reservedWordPattern, std::int64_t sourceCase, std::int64_t targetQuotedCase,
                           std::uint64_t columnCase, const char* variablePrefix);
    void SetAdditionalTranslateRules(bool consonantsOnly, bool leftTrim, bool alphanumericStop, bool consonantsStop);
    void SetParamTargetName(const TextMap& map);
    void addVirtualObject(int kind, const Vqe::U8CString& source, const Vqe::U8CString& target);
    Vqe::U8CString GetSchema() const { return m_targetSchema; }
    Vqe::U8CString GetSourceSchema() const { return m_sourceSchema; }
    // The schema as the source wrote it, which the uniqueness step reads.
    void SetSourceSchema(const Vqe::U8CString& schema) { m_sourceSchema = schema; }
    bool OmitSchemaOption(const Vqe::U8CString& schema);
    static Vqe::U8CString TypeToString(std::uint64_t kind);

    // One name part.
    Vqe::U8CString ConvertIdentifier(int unused, std::uint64_t kind, Vqe::U8CString part, std::uint64_t& reasons,
                                     Vqe::U8CString hint);
    Vqe::U8CString TrimVariablePrefix(const Vqe::U8CString& name);
    static Vqe::U8CString GetIdentidierName(const std::vector<Vqe::U8CString>& parts);
    std::vector<int> TranslatePath(std::vector<int> kinds);
    static Vqe::U8CString EvaluateIdentifier(const Vqe::U8CString& identifier) { return identifier; }
    Vqe::U8CString RemoveNotAllowedChar(Vqe::U8CString name, std::uint64_t kind);
    Vqe::U8CString RemoveNotAllowedCharFPos(Vqe::U8CString name, std::uint64_t kind);

    // Reserved words, splitting, quoting.
    bool IsReservedWord(Vqe::U8CString& word, DB_VERSION_INFO dbms);
    Vqe::U8CString ConvertReservedWord(std::uint64_t kind, const Vqe::U8CString& name);
    std::vector<Vqe::U8CString> SplitIdentifier(Vqe::U8CString name, DB_VERSION_INFO dbms);
    std::pair<std::vector<Vqe::U8CString>, std::vector<int>> SplitIdentifier(int kind, Vqe::U8CString name,
                                                                            const DatabasePtr& database);
    void QuoteSaphanaIdentifier(Vqe::U8CString& first, Vqe::U8CString& second, Vqe::U8CString& third);

    // Entry points.
    int NormalizeName(std::uint64_t kind, Vqe::U8CString& database, Vqe::U8CString& first, Vqe::U8CString& second,
                      Vqe::U8CString& last, Vqe::U8CString secondTarget, Vqe::U8CString lastTarget,
                      Vqe::U8CString hint, bool record, double keepSpelling);
    int NormalizeQualifiedIdentifier(std::uint64_t kind, Vqe::U8CString& database, Vqe::U8CString& first,
                                     Vqe::U8CString& second, Vqe::U8CString& last, const Vqe::U8CString& secondTarget,
                                     const Vqe::U8CString& lastTarget, const Vqe::U8CString& hint, bool record,
                                     double keepSpelling, bool databaseGiven, bool firstGiven,
                                     const Vqe::U8CString& givenDatabase, const Vqe::U8CString& givenFirst,
                                     const Vqe::U8CString& givenSecond, const Vqe::U8CString& givenLast);
    void BindIdentifier(std::vector<Vqe::U8CString> targetParts, std::vector<Vqe::U8CString> sourceParts);
    void RemoveIdentifiers(int kind);
    std::vector<Vqe::U8CString> GetIdentifiers(const std::vector<Vqe::U8CString>& parts, std::size_t first,
                                               std::size_t last) const;

    // Single-name preparation.
    Vqe::U8CString PrepareSingleObjectName(Vqe::U8CString name, std::uint64_t kind, const DatabasePtr& database,
                                           std::uint64_t options);
    // The name cut to what the target keeps (see PrepareObjectName.cpp),
    // the rename logged once; `owner` is the table of a column.
    Vqe::U8CString FitTargetName(const Vqe::U8CString& name, std::uint64_t kind, const DB_VERSION_INFO& version,
                                 const Vqe::U8CString& owner = {}) const;
    Vqe::U8CString PrepareSingleObjectNameSource(Vqe::U8CString name, std::uint64_t kind,
                                                 const DatabasePtr& database);
    Vqe::U8CString PrepareObjectName(const char* name, const DatabasePtr& database, std::uint64_t options);

    // Key paths and unique names.
    CConvertedName NormalizeObject(int kind, std::vector<int> kinds, std::vector<Vqe::U8CString> names,
                                   const Vqe::U8CString& userText, const Vqe::U8CString& hint);
    CConvertedName MakeUniqueName(std::vector<int> kinds, Vqe::U8CString identifier, std::string_view suffix,
                                  std::uint64_t options);

    // Report and identifier XML.
    Vqe::U8CString GetNormalizeNameReport();
    static Vqe::U8CString BuildXMLIdentifier(const Vqe::U8CString& name, std::uint64_t kind,
                                             const Vqe::U8CString& table);
    static Vqe::U8CString BuildXMLQualifiedIdentifier(const Vqe::U8CString& name1, std::uint64_t kind1,
                                                      const Vqe::U8CString& name2, std::uint64_t kind2,
                                                      const Vqe::U8CString& name3, std::uint64_t kind3);

    // Read access for callers and tests.
    const std::string& databaseLocale() const { return m_databaseLocale; }
    bool keepSpelling() const { return m_keepSpelling; }
    std::int64_t sourceQuotedCase() const { return m_sourceQuotedCase; }
    std::int64_t targetQuotedCase() const { return m_targetQuotedCase; }
    std::int64_t sourceIdentifierCase() const { return m_sourceIdentifierCase; }
    std::int64_t targetIdentifierCase() const { return m_targetIdentifierCase; }
    const Repositary2& sourceRegistry() const { return m_sourceRegistry; }
    const Repositary2& targetRegistry() const { return m_targetRegistry; }
    const TextMap& paramTargetNames() const { return m_paramTargetNames; }
    struct TrimRules {
        bool trimLongNames = true;
        bool alphanumericOnly = false;
        bool consonantsOnly = false;
        bool leftTrim = false;
        bool alphanumericStop = false;
        bool consonantsStop = false;
    };
    const TrimRules& trimRules() const { return m_trim; }
    const Vqe::U8CString& variablePrefix() const { return m_variablePrefix; }

private:
    DB_VERSION_INFO sourceVersion() const;
    DB_VERSION_INFO targetVersion() const;
    std::int64_t sourceType() const { return sourceVersion().dbmsType; }
    std::int64_t targetType() const { return targetVersion().dbmsType; }
    static std::string ReadLocaleOf(const DatabasePtr& database, const std::string& preset);

    std::uint64_t BeforeHook(std::uint64_t kind, Vqe::U8CString& first, Vqe::U8CString& second,
                             Vqe::U8CString& last, const Vqe::U8CString& hint, CObjects& key);
    std::uint64_t AfterHook(std::uint64_t kind, Vqe::U8CString& first, Vqe::U8CString& second, Vqe::U8CString& last,
                            const Vqe::U8CString& hint, CObjects& key);
    void RenameKey(CObjects& key, std::vector<Vqe::U8CString> parts);

    std::string m_databaseLocale;
    Vqe::U8CString m_indexSchema;
    bool m_removeNotAllowed = false;
    Vqe::U8CString m_notAllowedReplacement;
    bool m_removeFirstPosition = false;
    Vqe::U8CString m_firstPositionReplacement;
    TrimRules m_trim;
    Vqe::U8CString m_targetSchema;
    Vqe::U8CString m_sourceSchema;
    Vqe::U8CString m_reservedWordPattern;
    std::int64_t m_sourceQuotedCase = 3;
    std::int64_t m_targetQuotedCase = 3;
    std::int64_t m_sourceIdentifierCase = 1;
    std::int64_t m_targetIdentifierCase = 1;
    DatabasePtr m_source;
    DatabasePtr m_target;
    Vqe::U8CString m_variablePrefix{"v_"};
    bool m_keepSpelling = false;
    std::uint64_t m_columnCase = 0;
    Repositary2 m_sourceRegistry;
    Repositary2 m_targetRegistry;
    std::map<int, std::map<Vqe::U8CString, Vqe::U8CString>> m_virtualObjects;
    TextMap m_paramTargetNames;
    std::map<Vqe::U8CString, std::list<Vqe::U8CString>> m_boundIdentifiers;
};
