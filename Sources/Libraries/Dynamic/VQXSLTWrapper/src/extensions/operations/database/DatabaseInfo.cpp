// What the rules ask about the source and target databases: names and
// versions, the database-description document, the database name and
// source schema, identifier cases, the statement delimiter, the ODBC driver
// rows, the macros the parser left undefined, an Oracle directory, and the
// rebuilding of the source or target description from the options.
#include <string>

#include "access/CVQDBOptionWrapper.h"
#include "dbms/DbInfoAccessors.h"
#include "dbms/IdentifierRules.h"
#include "database/VQDBDatabaseInfo.h"
#include "extensions/Extensions.h"
#include "extensions/operations/database/DatabaseAccess.h"
#include "interfaces/IVQDBSQLTranslator.h"
#include "names/converter/NormalizeName.h"
#include "sections/SectionRules.h"
#include "texthelpers/TextFileHelpers.h"

namespace xsltwrap {

using database::VersionOf;

namespace {

// Subtype and minor version are read unsigned, as the record's callers do.
double Unsigned(int64_t value) { return static_cast<double>(static_cast<uint64_t>(value)); }

} // namespace

Vqe::U8CString Extensions::GetSourceDatabase()
{
    Vqe::U8CString name = GetDbShortName(VersionOf(database::Source(m_context)));
    return name.bytes().find("DB2") != std::string_view::npos ? Vqe::U8CString("DB2") : name;
}
Vqe::U8CString Extensions::GetSourceDatabaseFull() { return GetDbFullName(VersionOf(database::Source(m_context))); }
Vqe::U8CString Extensions::GetDestDatabase() { return GetDbShortName(VersionOf(database::Target(m_context))); }
Vqe::U8CString Extensions::GetDestDatabaseFull() { return GetDbFullName(VersionOf(database::Target(m_context))); }

double Extensions::GetSourceDatabaseSubType() { return Unsigned(VersionOf(database::Source(m_context)).dbmsSubType); }
double Extensions::GetTargetDatabaseSubType() { return Unsigned(VersionOf(database::Target(m_context)).dbmsSubType); }
double Extensions::GetSourceDatabaseMajorVersion() { return static_cast<double>(VersionOf(database::Source(m_context)).majorVersion); }
double Extensions::GetTargetDatabaseMajorVersion() { return static_cast<double>(VersionOf(database::Target(m_context)).majorVersion); }
double Extensions::GetSourceDatabaseMinorVersion() { return Unsigned(VersionOf(database::Source(m_context)).minorVersion); }
double Extensions::GetTargetDatabaseMinorVersion() { return Unsigned(VersionOf(database::Target(m_context)).minorVersion); }
double Extensions::GetSourceDatabaseSubMinorVersion() { return static_cast<double>(VersionOf(database::Source(m_context)).subMinorVersion); }
double Extensions::GetTargetDatabaseSubMinorVersion() { return static_cast<double>(VersionOf(database::Target(m_context)).subMinorVersion); }

Vqe::U8CString Extensions::GetSourceSchema()
{
    auto source = database::Source(m_context);
    CNormalizeName* converter = source ? source->GetIdentifierConverter() : nullptr;
    return converter ? converter->GetSourceSchema() : Vqe::U8CString();
}

Vqe::XmlNode Extensions::GetDatabaseXml()
{
    const Vqe::U8CString xml = GetDbInfoXml(VersionOf(database::Source(m_context)), VersionOf(database::Target(m_context)));
    CLogWrapper::WriteTraceF("\nTranslator> GetDatabaseXml, %d symbols nodeset", static_cast<int>(xml.GetLength()));
    return nodeset(xml);
}

Vqe::U8CString Extensions::GetDatabaseName()
{
    auto source = database::Source(m_context);
    if (!source)
        return Vqe::U8CString();
    return database::ReadText<std::size_t>(
        [&](char* b, std::size_t n, std::size_t* l) { return source->get_DatabaseName(b, n, l); });
}

int Extensions::UpdateSourceDatabaseFull()
{
    auto source = database::Source(m_context);
    auto session = database::SessionOf(m_context);
    unsigned int position = 44;
    CVQDBOptionWrapper::GetParam<unsigned int>(source, "SOURCE", position);
    DB_VERSION_INFO version;
    GetTargetDbmsInfo(position, Vqe::U8CString(), &version);
    if (session) {
        session->set_DbmsVersion(&version);
        m_context.set_SourceDatabaseInfo(session);
    }
    return 0;
}

int Extensions::UpdateDestDatabaseFull()
{
    auto source = database::Source(m_context);
    Vqe::U8CString target("44"), targetVersion;
    CVQDBOptionWrapper::GetParam(source, "TARGET", target);
    CVQDBOptionWrapper::GetParam(source, "TARGET_VERSION", targetVersion);
    DB_VERSION_INFO version;
    GetTargetDbmsInfo(static_cast<std::uint32_t>(std::strtoul(target.c_str(), nullptr, 10)), targetVersion, &version);
    CVQDBOptionWrapper::SetParam<DB_VERSION_INFO>(source, "TargetDB", version);
    m_context.set_TargetDatabaseInfo(std::make_shared<CVQDBDatabaseInfo>(version));
    return 0;
}

Vqe::U8CString Extensions::GetTargetIdentifierCase()
{
    return VQDBGetIdentifierCaseGuess(VersionOf(database::Target(m_context))) == 3 ? Vqe::U8CString("u")
                                                                                   : Vqe::U8CString("i");
}

Vqe::U8CString Extensions::IsMixedSearchMode()
{
    return database::Helper(m_context).GetIdentifierSearchMode() == 4 ? Vqe::U8CString("i") : Vqe::U8CString("u");
}

Vqe::U8CString Extensions::GetStatementDelimiter()
{
    Vqe::U8CString delimiter = GetDBMStatementDelimeter(VersionOf(database::Source(m_context)));
    delimiter += Vqe::U8CString("--MorvaneSD");
    return delimiter;
}

bool Extensions::IsLastSelectedObject()
{
    auto object = database::ObjectById(m_context, std::atoi(m_context.m_strTrId.c_str()));
    bool last = false;
    if (object)
        CVQDBOptionWrapper::GetOptSetStrParam(object.get(), "IS_LAST_SELECTED_OBJECT", last);
    return last;
}

namespace {

bool LoadOdbcInfo(TransformContext& context)
{
    if (!context.m_bOdbcInfoRead) {
        if (auto session = database::SessionOf(context)) {
            context.m_odbcInfo.clear();
            context.m_bOdbcInfoRead = session->GetODBCInfo(context.m_odbcInfo) >= 0;
        }
    }
    return context.m_bOdbcInfoRead;
}

} // namespace

double Extensions::getODBCInfoCount()
{
    return LoadOdbcInfo(m_context) ? static_cast<double>(m_context.m_odbcInfo.size()) / 2 : 0;
}

Vqe::U8CString Extensions::getODBCInfo(double row, double column)
{
    if (!LoadOdbcInfo(m_context))
        return Vqe::U8CString();
    const double index = row * 2 + column;
    if (!(index >= 0) || index >= static_cast<double>(m_context.m_odbcInfo.size()))
        return Vqe::U8CString();
    return m_context.m_odbcInfo[static_cast<size_t>(index)];
}

Vqe::XmlNode Extensions::GetUndefsValuesList()
{
    std::string xml = "<macros>";
    if (m_context.m_pTranslator) {
        if (auto tokens = m_context.m_pTranslator->GetUndefinesTokens())
            for (const auto& [name, value] : *tokens)
                xml += "<macro name=\"" + VQDBEscapeXML(name.c_str()).str() + "\" value=\"" +
                       VQDBEscapeXML(value.c_str()).str() + "\" />";
    }
    xml += "</macros>";
    return nodeset(Vqe::U8CString(xml.c_str()));
}

Vqe::U8CString Extensions::GetOraDirectory(const Vqe::U8CString& name)
{
    CLogWrapper::WriteTraceF("\nTranslator> GetOraDirectory started...\nDirectory name: '%s' ", name.c_str());
    auto session = database::SessionOf(m_context);
    if (!session) {
        CLogWrapper::WriteTraceF("\nTranslator> GetOraDirectory: database session is null.");
        return Vqe::U8CString();
    }
    // The name reaches the query only as a literal the query builder escapes.
    const Vqe::U8CString query = session->GetQuery(VQDB_QUERY_DIRECTORY, "SYS", name.c_str(), true, false);
    const Vqe::U8CString raw = database::RunCataloguedQuery(m_context, query);
    Vqe::U8CString result = raw;
    const std::string& text = raw.str();
    if (auto eq = text.find("=\""); eq != std::string::npos) {
        auto end = text.find('"', eq + 2);
        if (end != std::string::npos)
            result = Vqe::U8CString(text.substr(eq + 2, end - eq - 2).c_str());
    }
    CLogWrapper::WriteTraceF("\nTranslator> GetOraDirectory executed query result: '%s'", raw.c_str());
    return result;
}

} // namespace xsltwrap
