// The live source for the rules: connecting it, running a statement and
// reading its rows, the text of a catalogue query, a new object in the
// source model, and connection strings taken apart.
//
// A statement of the rules runs in a read-only transaction of the source
// that is rolled back afterwards: the rules read the source, they never
// change it.
#include <cctype>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "dbinfoxml/XMLDatabaseInfoBuilder.h"
#include "dbms/VQDBObjectTypes.h"
#include "engine/FileGuard.h"
#include "extensions/Extensions.h"
#include "extensions/operations/database/DatabaseAccess.h"
#include "interfaces/IVQDBErrorInfo.h"
#include "report/DataModelElement.h"
#include "report/DataModelForAnOutside.h"
#include "texthelpers/TextFileHelpers.h"
#include "runtime/errors/MorvaneError.h"
#include "strings/AsciiCase.h"

namespace xsltwrap {

namespace {

constexpr const char kExecuteQueryKey[] = "ExecuteQuery_MORVA_VAR_DEL_ExecuteQuery";
constexpr const char kParsedXmlPathKey[] = "ParsedXmlPath_MORVA_VAR_DEL_ParsedXmlPath";

// How the source opens a read-only transaction; "" for a DBMS that has
// none, whose statements then must be single SELECTs.
const char* ReadOnlyBegin(int64_t dbms)
{
    switch (dbms) {
    case 5:  // MySQL
    case 45: // MariaDB
    case 8:  // PostgreSQL and its kin
    case 9:
    case 10:
    case 39:
        return "START TRANSACTION READ ONLY";
    case 1:
        return "SET TRANSACTION READ ONLY";
    default:
        return "";
    }
}

bool IsSingleSelect(const Vqe::U8CString& query)
{
    std::string text = query.str();
    size_t start = text.find_first_not_of(" \t\r\n(");
    if (start == std::string::npos || Vqe::AsciiUpper(text.substr(start, 6)) != "SELECT")
        return false;
    if (start + 6 < text.size() && (std::isalnum(static_cast<unsigned char>(text[start + 6])) || text[start + 6] == '_'))
        return false;
    size_t end = text.find_last_not_of(" \t\r\n;");
    return text.find(';', start) == std::string::npos || text.find(';', start) > end;
}

// Replaces every value of the PWD and PASSWORD parameters by asterisks.
std::string MaskPasswords(const std::string& text)
{
    std::string out;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find(';', pos);
        std::string token = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        size_t eq = token.find('=');
        if (eq != std::string::npos) {
            std::string name = Vqe::AsciiUpper(token.substr(0, eq));
            size_t first = name.find_first_not_of(' '), last = name.find_last_not_of(' ');
            name = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
            if (name == "PWD" || name == "PASSWORD")
                token = token.substr(0, eq + 1) + std::string(token.size() - eq - 1, '*');
        }
        out += token;
        if (end == std::string::npos)
            break;
        out += ';';
        pos = end + 1;
    }
    return out;
}

// The root element of a result document, a line break inside a value kept
// as one; the context's error node when the text does not parse.
Vqe::XmlNode ResultElement(TransformContext& context, Vqe::U8CString text)
{
    text.Replace("\n", "&#x0A;");
    Vqe::XmlNode doc = context.ParseXML(text);
    xmlNodePtr root = doc.isNull() ? nullptr : xmlDocGetRootElement(reinterpret_cast<xmlDocPtr>(doc.getNode()));
    return root ? Vqe::XmlNode(root) : context.GetErrorNode();
}

} // namespace

Vqe::U8CString Extensions::Connect(const Vqe::U8CString& dataSource, const Vqe::U8CString& user,
                                   const Vqe::U8CString& password)
{
    Vqe::U8CString result, errors;
    auto session = database::SessionOf(m_context);
    if (!session) {
        errors = Vqe::U8CString("Database session is null.");
    } else {
        session->set_DatabaseName(dataSource.c_str());
        session->set_UserName(user.c_str());
        session->set_Password(password.c_str());
        if (session->Connect() != 0) {
            std::shared_ptr<IVQDBErrorInfo> error;
            session->get_LastError(error);
            if (error)
                CXMLDatabaseInfoBuilder::AddError(errors, error, "");
            else
                errors = Vqe::U8CString("<ErrorInfo Description=\"Unknown error\" />");
        } else {
            CXMLDatabaseInfoBuilder builder;
            builder.SetDatabaseSession(session);
            builder.Build(0x1DBFF, true);
            result = Vqe::U8CString(builder.get_Xml());
            // The builder may hand its error elements in an element of
            // their own; the answer wraps them once.
            std::string collected = builder.get_Errors();
            if (collected.rfind("<Errors>", 0) == 0 && collected.size() >= 17 &&
                collected.compare(collected.size() - 9, 9, "</Errors>") == 0)
                collected = collected.substr(8, collected.size() - 17);
            errors = Vqe::U8CString(collected.c_str());
        }
    }
    // A driver that repeats what it was given must not hand the password on.
    if (password.bytes().size() >= 4)
        errors.Replace(password.c_str(), "****");
    if (errors.IsEmpty())
        return result;
    std::string text = "<ConnectionError>" + result.str() + "<Errors>" + errors.str() + "</Errors></ConnectionError>";
    return Vqe::U8CString(text.c_str());
}

Vqe::U8CString Extensions::ExecuteQueryImpl(const Vqe::U8CString& query)
{
    auto source = database::Source(m_context);
    if (!source)
        return Vqe::U8CString();
    Vqe::U8CString result;
    auto session = source->get_DatabaseSession();
    if (!session) {
        // A source without a live database has no statements to run.
        source->ExecuteQuery(query.c_str(), result, true);
        return result;
    }
    const char* begin = ReadOnlyBegin(database::VersionOf(source).dbmsType);
    if (*begin == '\0') {
        if (!IsSingleSelect(query)) {
            CLogWrapper::WriteTraceF("\nTranslator> ExecuteQuery: only a single SELECT runs on this source; refused: %s",
                                     query.c_str());
            return Vqe::U8CString("<Error/>");
        }
        source->ExecuteQuery(query.c_str(), result, true);
        return result;
    }
    if (session->ExecuteDirect(begin) < 0) {
        CLogWrapper::WriteTraceF("\nTranslator> ExecuteQuery: no read-only transaction could be opened; not run: %s",
                                 query.c_str());
        return Vqe::U8CString("<Error/>");
    }
    source->ExecuteQuery(query.c_str(), result, true);
    session->ExecuteDirect("ROLLBACK");
    return result;
}

Vqe::XmlNode Extensions::ExecuteQuery(const Vqe::U8CString& query)
{
    Vqe::U8CString text = ExecuteQueryImpl(query);
    CLogWrapper::WriteTraceF("\nTranslator> ExecuteQuery, %d symbols nodeset", static_cast<int>(text.GetLength()));
    return ResultElement(m_context, text);
}

Vqe::XmlNode Extensions::ExecuteQueryEx(const Vqe::U8CString& query)
{
    if (m_context.m_bOptimizationByPerformance)
        return ExecuteQuery(query);
    Vqe::U8CString text = ExecuteQueryImpl(query);
    const Vqe::U8CString folder = CreateDirInResultFolder();
    const Vqe::U8CString path((folder.str() + "/ExecuteQuery.xml").c_str());
    if (folder.IsEmpty() || !WriteToFile(path, text)) {
        // No file to read back: the rules get the rows themselves.
        return ResultElement(m_context, text);
    }
    m_context.g_variableMap[Vqe::U8CString(kExecuteQueryKey)] = path;
    return m_context.GetInfoUseExternalXmlNode();
}

Vqe::U8CString Extensions::GetQuery(const Vqe::U8CString& kind, const Vqe::U8CString& schemaPattern,
                                    const Vqe::U8CString& objectPattern)
{
    auto session = database::SessionOf(m_context);
    if (!session)
        return Vqe::U8CString();
    const enVQDB_QUERY query = getVqdbQueryEnum(kind.str());
    if (static_cast<int>(query) >= 68 || static_cast<int>(query) < 0)
        return Vqe::U8CString();
    // The patterns reach the text only as literals the query builder escapes.
    return session->GetQuery(query, schemaPattern.c_str(), objectPattern.c_str(), true, false);
}

double Extensions::CreateObject(const Vqe::U8CString& type, const Vqe::U8CString& schemaName,
                                const Vqe::U8CString& objectName)
{
    auto source = database::Source(m_context);
    if (!source)
        return -1;
    Vqe::U8CString schema = schemaName, name = objectName;
    schema.Replace("\\", "/");
    name.Replace("\\", "/");
    const int id = source->CreateObject(type.c_str(), schema.c_str(), name.c_str(), 1);
    std::shared_ptr<IVQDBObjectInfo> object;
    source->get_ObjectId(id, object);
    std::string current = m_context.m_strTrSchema.IsEmpty()
                              ? m_context.m_strTrObject.str()
                              : m_context.m_strTrSchema.str() + "." + m_context.m_strTrObject.str();
    std::weak_ptr<IDataModelForAnOutside> weak;
    source->getDataModelForAnOutside(weak);
    if (auto model = weak.lock(); model && object) {
        auto fail = [] { throw std::invalid_argument("fail !  DataModelElement incorrect cast!!"); };
        IDataModelElement* root = model->Root("ObjectsInformation");
        auto* objects = root ? dynamic_cast<IDataModelElementArray*>(root->Get("objects")) : nullptr;
        if (root && !objects)
            fail();
        IDataModelElement* entry =
            objects ? objects->FindByValue(static_cast<unsigned long>(reinterpret_cast<uintptr_t>(object.get()))) : nullptr;
        if (entry) {
            auto* used = dynamic_cast<IDataModelElementArray*>(entry->Get("used_in_objects"));
            if (!used)
                fail();
            auto* text = dynamic_cast<IDataModelElementString*>(used->GetValue(used->GetSize()));
            if (!text)
                fail();
            text->SetString(Vqe::U8CString(current.c_str()));
        }
    }
    return id;
}

Vqe::U8CString Extensions::ConnectionStr2Xml(const Vqe::U8CString& textIn, bool withRoot)
{
    const std::string text = textIn.str();
    if (text.empty())
        return Vqe::U8CString();
    // Names and values are text content: escaped, so that no value can add
    // elements of its own.
    auto esc = [](const std::string& value) { return VQDBEscapeXML(value.c_str()).str(); };
    std::string out = withRoot ? "<connection_string>" : "";
    Vqe::U8CString whole(text.c_str());
    int position = 0;
    while (position >= 0) {
        const int tokenStart = position;
        Vqe::U8CString token = whole.Tokenize(";", position);
        if (position < 0 && token.IsEmpty())
            break;
        const std::string t = token.str();
        const size_t e = t.find('=');
        if (e == std::string::npos || e == 0)
            continue;
        out += "<param><name>" + esc(t.substr(0, e)) + "</name>";
        Vqe::U8CString value(t.substr(e + 1).c_str());
        int item = 0;
        Vqe::U8CString first = value.Tokenize(",", item);
        first.Trim(" ");
        if (first.str() != "\"") {
            out += "<value>" + esc(first.str()) + "</value>";
            while (item >= 0 && item < static_cast<int>(value.GetLength())) {
                Vqe::U8CString next = value.Tokenize(",", item);
                if (item < 0 && next.IsEmpty())
                    break;
                out += "<value>" + esc(next.str()) + "</value>";
            }
        } else {
            const int q = whole.Find("\"", tokenStart);
            const size_t lastQuote = text.rfind('"');
            const int c = lastQuote == std::string::npos ? -1 : static_cast<int>(Vqe::U8CString(text.substr(0, lastQuote).c_str()).GetLength());
            if (q >= 0 && q < c) {
                Vqe::U8CString inner = whole.Mid(q, c - q + 1);
                inner.Trim("\"");
                out += "<value>" + ConnectionStr2Xml(inner, false).str() + "</value>";
                position = c;
            }
        }
        out += "</param>";
    }
    if (withRoot)
        out += "</connection_string>";
    return Vqe::U8CString(out.c_str());
}

Vqe::XmlNode Extensions::ParseConnectionString(const Vqe::U8CString& connection)
{
    const bool writeFile = !m_context.m_bOptimizationByPerformance && !connection.IsEmpty();
    Vqe::U8CString status("Ok"), xml;
    bool found = false, created = false, written = writeFile;
    const auto started = std::chrono::steady_clock::now();
    CLogWrapper::WriteTraceF("\nTranslator> ParseConnectionString started...\nConnection string: '%s' ",
                             MaskPasswords(connection.str()).c_str());
    Vqe::XmlNode node;
    bool failed = false;
    auto& cache = m_context.m_parsedObjects;
    if (connection.IsEmpty()) {
        xml = Vqe::U8CString("<Error>Empty connection string</Error>");
        node = m_context.GetErrorNode();
        failed = true;
    } else {
        try {
            if (auto hit = cache.find(connection); hit != cache.end()) {
                node = Vqe::XmlNode(hit->second);
                found = true;
            } else {
                xml = ConnectionStr2Xml(connection, true);
                if (xml.IsEmpty()) {
                    xml = Vqe::U8CString("<Error>Can not parse connection string</Error>");
                    node = m_context.GetErrorNode();
                    failed = true;
                } else {
                    const Vqe::U8CString folder = CreateDirInResultFolder();
                    const Vqe::U8CString path((folder.str() + "/ParseRes.xml").c_str());
                    // The file keeps the password for the rules; it lies only
                    // in the run folder, which goes with the run.
                    written = writeFile && !folder.IsEmpty() && WriteToFile(path, xml);
                    if (written) {
                        node = m_context.GetInfoUseExternalXmlNode();
                        m_context.m_globalVariablesSize += path.bytes().size();
                        m_context.m_globalVariables[Vqe::U8CString(kParsedXmlPathKey)] = path;
                    } else {
                        node = nodeset(xml);
                        CLogWrapper::WriteTraceF("\nTranslator> ParseConnectionString: %d symbols nodeset",
                                                 static_cast<int>(xml.GetLength()));
                        created = true;
                    }
                    if (!node.isNull()) {
                        xmlNodePtr n = node.getNode();
                        xmlNodePtr copy = n->type == XML_DOCUMENT_NODE
                                              ? reinterpret_cast<xmlNodePtr>(xmlCopyDoc(reinterpret_cast<xmlDocPtr>(n), 1))
                                              : xmlCopyNode(n, 1);
                        cache[connection] = copy;
                    }
                }
            }
        } catch (...) {
            CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
            CLogWrapper::WriteTraceF("\nERROR: ParseConnectionString FAILED");
            status = Vqe::U8CString("Failed");
        }
    }
    if (failed)
        status = Vqe::U8CString(("Failed " + xml.str()).c_str());
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started);
    CLogWrapper::WriteTraceF("\nTranslator> ParseConnectionString: %s (%d bytes, %d sec", status.c_str(),
                             static_cast<int>(connection.GetLength()), static_cast<int>(seconds.count()));
    CLogWrapper::WriteTraceF(", Found in map: %d, Was written to file: %d, Node created: %d, %d elements)", found ? 1 : 0,
                             written ? 1 : 0, created ? 1 : 0, static_cast<int>(cache.size()));
    return node;
}

bool CheckDynamicRegex(const Vqe::U8CString& text)
{
    const std::string& s = text.str();
    for (const char* marker : {"* SDynExp", "* SDynId", "* EDynExp", "* EDynId"})
        if (s.find(marker) != std::string::npos)
            return true;
    // The whole text a numbered placeholder: "?", digits, "?".
    if (s.size() < 3 || s.front() != '?' || s.back() != '?')
        return false;
    for (size_t i = 1; i + 1 < s.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i])))
            return false;
    return true;
}

} // namespace xsltwrap
