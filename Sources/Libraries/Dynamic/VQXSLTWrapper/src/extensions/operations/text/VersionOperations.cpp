// Version comments put in front of generated files, and statement labels
// made unique within their routine through the name normaliser's registry.
#include "extensions/Extensions.h"

#include <ctime>
#include <stdexcept>

#include "access/OptionConversions.h"
#include "dbms/NameSplitting.h"
#include "dbms/VQDBObjectTypes.h"
#include "extensions/operations/text/ConversionSides.h"
#include "interfaces/IVQDBObjectInfo.h"
#include "names/converter/NormalizeName.h"
#include "runtime/logging/LogWrapper.h"
#include "texthelpers/TextFileHelpers.h"

namespace xsltwrap {

namespace {

// Parts that hold a dot are quoted for HiRDB, so that the dot does not
// split them, unless they are quoted already.
void QuoteDotted(Vqe::U8CString& part)
{
    const std::string& bytes = part.str();
    if (bytes.find('.') == std::string::npos || bytes.empty() || bytes.front() == '"' || bytes.back() == '"')
        return;
    part = "\"" + bytes + "\"";
}

} // namespace

Vqe::U8CString Extensions::GenerateVersionTimestampComment(const Vqe::U8CString& fileName, const Vqe::U8CString& extension)
{
    const auto& source = m_context.GetDatabaseInfos().source;
    if (!source) {
        CLogWrapper::WriteTraceF("\nFAILED to get str param. Unsupported object type (type: %s)", "IVQDBDatabaseInfo2");
        return Vqe::U8CString();
    }
    Vqe::U8CString stamp;
    // The option's table default is TRUE.
    if (CVQDBOptionWrapper::GetParam(source, "GENERATE_VERSION_TIMESTAMP", stamp) && !Vqo::ReadFlag(stamp))
        return Vqe::U8CString();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char timeText[64];
    if (!asctime_r(&local, timeText))
        timeText[0] = '\0';
    const text::Side target = text::TargetSide(m_context);
    const unsigned long targetType = static_cast<unsigned long>(target.type);
    Vqe::U8CString ext = extension;
    const char* build = m_context.m_strBuildVersion.c_str();
    Vqe::U8CString result;
    if (target.type == VQDB_DB_CS || fileName == "ObjectsInfo.xml")
        result = ComposeVersionTimestampComment(targetType, ext, build, timeText, false);
    if (target.type == VQDB_DB_JAVA)
        result = ComposeVersionTimestampComment(targetType, ext, build, timeText,
                                                Vqo::ReadFlag(text::SourceOption(m_context, "GENERATE_VERSION_SHORT_COMMENT")));
    return result;
}

Vqe::U8CString Extensions::MakeUniqueLabel(const Vqe::U8CString& label, const Vqe::U8CString& scope)
{
    Vqe::U8CString ownLabel = label, ownScope = scope;
    const auto& source = m_context.GetDatabaseInfos().source;
    std::shared_ptr<IVQDBObjectInfo> object;
    if (source && source->get_ObjectId(m_context.m_nObjectId, object) >= 0 && object) {
        const text::Side from = text::SourceSide(m_context), to = text::TargetSide(m_context);
        const bool asaToOracle = from.type == VQDB_DB_SYBASE && from.subType == VQDB_SYBASE_ADAPTIVE_SERVER_ANYWHERE &&
                                 to.type == VQDB_DB_ORA;
        Vqe::U8CString xmlName;
        // Labels of different scripts never share a scope.
        if (!asaToOracle && from.type != VQDB_DB_C && CVQDBOptionWrapper::GetParam(object, "XMLName", xmlName) &&
            xmlName == "Script")
            ownScope += std::to_string(m_context.m_nObjectId);
    }
    Vqe::U8CString unique = PrivMakeUniqueLabel(ownLabel, ownScope);
    CLogWrapper::WriteTraceF("\nMakeUniqueLabel result: %s", unique.c_str());
    return unique;
}

Vqe::U8CString Extensions::PrivMakeUniqueLabel(Vqe::U8CString& label, Vqe::U8CString& scope)
{
    const auto& source = m_context.GetDatabaseInfos().source;
    DB_VERSION_INFO sourceVersion{}, targetVersion{};
    CNormalizeName* names = source ? source->GetIdentifierConverter() : nullptr;
    if (!names || !text::SourceVersion(m_context, sourceVersion) || !text::TargetVersion(m_context, targetVersion))
        throw std::runtime_error("MakeUniqueLabel: the source database has no name registry");
    Vqe::U8CString schema, name;
    SplitTableName(scope, schema, name, sourceVersion);
    std::vector<int> kinds;
    if (!schema.IsEmpty())
        kinds.push_back(VQDB_DBO_SCHEMA);
    kinds.push_back(VQDB_DBO_STOREDPROCEDURE);
    kinds.push_back(VQDB_DBO_LABEL);
    std::string trace = "\nMakeUniqueLabel source: " + scope.str() + "." + label.str() + "\n";
    if (targetVersion.dbmsType == VQDB_DB_HIRDB) {
        if (!schema.IsEmpty()) {
            QuoteDotted(name);
            QuoteDotted(schema);
            scope = schema.str() + "." + name.str();
        }
        QuoteDotted(label);
    }
    const Vqe::U8CString candidate = scope.str() + "." + label.str();
    const Vqe::U8CString unique = names->MakeUniqueName(kinds, candidate, "", 0).name;
    trace += "MakeUniqueLabel target: " + unique.str();
    CLogWrapper::WriteTrace(trace);
    Vqe::U8CString last;
    GetOnlyColumnName(unique, last, targetVersion);
    return last;
}

} // namespace xsltwrap
