// The option set-up functions of the rules and the parser cache: the naming
// rules of the source identifier converter, the ini options of the source
// DBMS written into the source database, and one parser per DBMS name.
#include <cstdlib>

#include "access/CVQDBOptionWrapper.h"
#include "database/VQDBDatabaseInfo.h"
#include "dbms/DbInfoAccessors.h"
#include "extensions/Extensions.h"
#include "extensions/operations/database/DatabaseAccess.h"
#include "ini/OptionIniReader.h"
#include "names/converter/NormalizeName.h"
#include "parserglue/VQDBConverterHelpers.h"

namespace xsltwrap {

namespace {

// Only a text beginning with "0" is false; the empty text is true.
bool Flag(const Vqe::U8CString& text) { return text.bytes().empty() || text.bytes().front() != '0'; }

} // namespace

Vqe::U8CString Extensions::InitOptions(const Vqe::U8CString& notAllowedReplacement, const Vqe::U8CString& removeNotAllowed,
                                       const Vqe::U8CString& firstReplacement, const Vqe::U8CString& removeFirst,
                                       const Vqe::U8CString& trimLong, const Vqe::U8CString& alphanumericOnly,
                                       const Vqe::U8CString& consonantsOnly, const Vqe::U8CString& leftTrim,
                                       const Vqe::U8CString& alphanumericStop, const Vqe::U8CString& consonantsStop,
                                       const Vqe::U8CString& outputSchema, const Vqe::U8CString& emptySchema,
                                       const Vqe::U8CString& sourceSchema, const Vqe::U8CString& reservedWords,
                                       const Vqe::U8CString& columnCase)
{
    auto source = database::Source(m_context);
    auto target = database::Target(m_context);
    long targetQuotedCase = 0, sourceCase = 0;
    if (target)
        target->get_QuotedIdentifierCase(&targetQuotedCase);
    if (source)
        source->get_IdentifierCase(&sourceCase);
    CNormalizeName* converter = source ? source->GetIdentifierConverter() : nullptr;
    if (!converter)
        return Vqe::U8CString();
    converter->Init(source, target);
    bool removePrefix = false;
    CVQDBOptionWrapper::GetParam<bool>(source, "REMOVE_VAR_PREFIX", removePrefix);
    Vqe::U8CString prefix;
    if (!removePrefix)
        CVQDBOptionWrapper::GetParam(source, "VAR_PREFIX", prefix);
    // atoi's reading: leading blanks and a sign, digits up to the first
    // other character, 0 without digits; a negative value is widened.
    const int columnCaseMode = std::atoi(columnCase.c_str());
    converter->SetTranslateRules(Flag(removeNotAllowed), notAllowedReplacement.c_str(), Flag(removeFirst),
                                 firstReplacement.c_str(), Flag(trimLong), Flag(alphanumericOnly), outputSchema.c_str(),
                                 Flag(emptySchema), sourceSchema.c_str(), reservedWords.c_str(), sourceCase,
                                 targetQuotedCase, static_cast<std::uint64_t>(static_cast<std::int64_t>(columnCaseMode)),
                                 prefix.c_str());
    converter->SetAdditionalTranslateRules(Flag(consonantsOnly), Flag(leftTrim), Flag(alphanumericStop),
                                           Flag(consonantsStop));
    return Vqe::U8CString();
}

int Extensions::InitOptionModel(const Vqe::U8CString&)
{
    OptionIniReader reader;
    reader.Compute(database::Source(m_context), nullptr);
    return 0;
}

bool Extensions::GetParser(const Vqe::U8CString& name, std::shared_ptr<IVQDBSQLParser>& parser)
{
    auto& parsers = m_context.m_parsers;
    if (auto found = parsers.find(name); found != parsers.end()) {
        parser = found->second;
        return true;
    }
    if (!CreateParser(name, parser))
        return false;
    parsers.emplace(name, parser);
    return true;
}

bool Extensions::CreateParser(const Vqe::U8CString& name, std::shared_ptr<IVQDBSQLParser>& parser)
{
    const DB_INFO& row = GetFullNameDbInfo(name, true);
    if (row.version.dbmsType == kVQDBUnknownDatabaseType)
        return false;
    auto database = std::make_shared<CVQDBDatabaseInfo>(row.version);
    auto source = database::Source(m_context);
    Vqe::U8CString unikDefine("No");
    CVQDBOptionWrapper::GetParam(source, "UNIK_DEFINE", unikDefine);
    CVQDBOptionWrapper::SetParam<Vqe::U8CString>(database, "UNIK_DEFINE", unikDefine);
    if (row.version.dbmsType == 92) {
        int rpgVersion = 0;
        CVQDBOptionWrapper::GetParam<int>(source, "IBMRPG_VERSION", rpgVersion);
        CVQDBOptionWrapper::SetParam<int>(database, "IBMRPG_VERSION", rpgVersion);
    }
    return ::CreateParser(database, parser, "") >= 0;
}

} // namespace xsltwrap
