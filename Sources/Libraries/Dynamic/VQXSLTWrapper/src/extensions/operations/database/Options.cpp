// Options and XML attributes of the source database, of registered objects
// (by id, or by kind, schema and name in the source model's cache), of
// tables and of columns, as the rules read and write them.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "access/CVQDBOptionWrapper.h"
#include "dbms/NameSplitting.h"
#include "dbms/VQDBObjectTypes.h"
#include "extensions/Extensions.h"
#include "extensions/operations/database/DatabaseAccess.h"
#include "files/Path.h"
#include "files/ScriptSize.h"
#include "interfaces/IVQDBObjectInterfaces.h"

namespace xsltwrap {

namespace {

// Serves two cases in the functions below: the answer when no object is found, and the starting
// value that the ParamValue getters hand to ReadOption. A rule that reads "Error" therefore cannot
// tell a missing object from an option that was not read.
const Vqe::U8CString kError("Error");

bool SameNoCase(const Vqe::U8CString& a, const char* b) { return a.CollateNoCase(Vqe::U8CString(b)) == 0; }

// The result starts as absent and GetParam's status is dropped, so absent is what the caller gets
// whenever GetParam leaves value untouched. Getters by id pass an empty string here, getters by
// name pass kError.
template <class Owner>
Vqe::U8CString ReadOption(const Owner& owner, const Vqe::U8CString& name, const Vqe::U8CString& absent)
{
    Vqe::U8CString value = absent;
    CVQDBOptionWrapper::GetParam(owner, name.str(), value);
    return value;
}

// SetParam's status is dropped. A caller that has to know whether the write worked calls SetParam
// itself, as SetTableOption does.
template <class Owner>
void WriteOption(const Owner& owner, const Vqe::U8CString& name, const Vqe::U8CString& value)
{
    CVQDBOptionWrapper::SetParam<Vqe::U8CString>(owner, name.str(), value);
}

// The answer of the functions that set an option of a found object: "Ok",
// or "Error" when there is no object.
template <class Owner>
Vqe::U8CString OptionWritten(const Owner& owner, const Vqe::U8CString& name, const Vqe::U8CString& value)
{
    if (!owner)
        return kError;
    // The "Ok" that follows says that the object was found; the outcome of the write is not part
    // of it.
    WriteOption(owner, name, value);
    return Vqe::U8CString("Ok");
}

// Null stands both for an id without an object and for an object that is not a table, so callers
// need only one test.
std::shared_ptr<IVQDBTableInfo> TableById(TransformContext& context, int id)
{
    auto object = database::ObjectById(context, id);
    return object ? object->cast<IVQDBTableInfo>() : nullptr;
}

std::shared_ptr<IVQDBColumnInfo> ColumnById(TransformContext& context, int id)
{
    auto object = database::ObjectById(context, id);
    return object ? object->cast<IVQDBColumnInfo>() : nullptr;
}

// The standard string-to-int reading: blanks, a sign, at least one digit,
// within the range of int.
bool ParseId(const Vqe::U8CString& text, int& id)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so a value left by an earlier call would
    // make a good number look out of range.
    errno = 0;
    long value = std::strtol(begin, &end, 10);
    // No digits leave end at begin. The INT_MIN and INT_MAX tests matter where long is wider than
    // int: there 3000000000 fits in long without ERANGE and is refused only here. Text after the
    // digits is accepted, so "12ab" gives 12. On false, id keeps its old value.
    if (end == begin || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return false;
    id = static_cast<int>(value);
    return true;
}

// Each end is checked on its own and without regard to case, so "<SCRIPT><Body>select
// 1</body></script>" becomes "select 1", and a body with only one of the two tags loses just that
// one. Only the copies made for comparison are lowered; the returned text keeps its case.
Vqe::U8CString StripBodyWrapper(Vqe::U8CString body)
{
    const std::string open = "<script><body>", close = "</body></script>";
    std::string text = body.str();
    auto lower = [](std::string s) {
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which bytes of UTF-8 text can be where char is signed.
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    if (lower(text.substr(0, open.size())) == open)
        text.erase(0, open.size());
    // The size test has to come first: for text shorter than the closing tags the unsigned
    // subtraction would wrap and substr would throw. The opening test needs no such guard, since
    // substr(0, n) simply stops at the end.
    if (text.size() >= close.size() && lower(text.substr(text.size() - close.size())) == close)
        text.erase(text.size() - close.size());
    return Vqe::U8CString(text.c_str());
}

std::shared_ptr<IVQDBObjectInfo> CachedObject(TransformContext& context, const Vqe::U8CString& kind,
                                              const Vqe::U8CString& schema, const Vqe::U8CString& name)
{
    return database::Helper(context).GetCachedObject(static_cast<long>(VQDBIdentifierStringToType(kind)),
                                                      schema.c_str(), name.c_str());
}

} // namespace

// The id arrives as a double, the number type of XPath, and is cut to an int: 42.0 and 42.9 both
// address object 42. The answer is empty whether or not the object exists, so a rule can call this
// for its effect alone.
Vqe::U8CString Extensions::SetOption(double id, const Vqe::U8CString& name, const Vqe::U8CString& value)
{
    auto object = database::ObjectById(m_context, static_cast<int>(id));
    if (!object)
        return Vqe::U8CString();
    Vqe::U8CString stored = value;
    // Backslashes become forward slashes in the value of every option except TargetScript, which
    // is stored exactly as given. For example, a\b is stored as a/b.
    if (!SameNoCase(name, "TargetScript"))
        stored.Replace("\\", "/");
    WriteOption(object, name, stored);
    bool createdInTranslator = false;
    // Counts are refreshed only for a BodyXML write on an object whose
    // TargetObjectCreatedInTranslator flag reads as true. The name is tested first, so other
    // options do not cost the extra read, and the flag starts as false in case the read does not
    // set it.
    if (SameNoCase(name, "BodyXML") &&
        CVQDBOptionWrapper::GetOptSetStrParam(object.get(), "TargetObjectCreatedInTranslator", createdInTranslator) &&
        createdInTranslator) {
        // The option itself keeps the script and body tags; only the text that is measured loses
        // them, so the four figures below describe the body alone.
        const Vqe::U8CString body = StripBodyWrapper(stored);
        const auto [measured, lines] = Vqe::GetScriptQuantityLines(body);
        // The full counts: a body of more than 65535 lines keeps its size.
        CVQDBOptionWrapper::SetParam<unsigned int>(object, "RowsCount", static_cast<unsigned int>(lines));
        CVQDBOptionWrapper::SetParam<unsigned int>(object, "MeasuredLinesCount", static_cast<unsigned int>(measured));
        CVQDBOptionWrapper::SetParam<unsigned int>(object, "NumberOfSymbols", static_cast<unsigned int>(body.GetLength()));
        CVQDBOptionWrapper::SetParam<unsigned int>(object, "NumberOfBytes",
                                                   static_cast<unsigned int>(body.bytes().size()));
    }
    return Vqe::U8CString();
}

Vqe::U8CString Extensions::GetOption(double id, const Vqe::U8CString& name)
{
    auto object = database::ObjectById(m_context, static_cast<int>(id));
    return object ? ReadOption(object, name, Vqe::U8CString()) : Vqe::U8CString();
}

// True needs both a table with this id and a SetParam status of 0. This is the one setter here
// that passes the status on to the rule.
bool Extensions::SetTableOption(int id, const Vqe::U8CString& name, const Vqe::U8CString& value)
{
    auto table = TableById(m_context, id);
    return table && CVQDBOptionWrapper::SetParam<Vqe::U8CString>(table, name.str(), value) == 0;
}

Vqe::U8CString Extensions::GetTableOption(int id, const Vqe::U8CString& name)
{
    auto table = TableById(m_context, id);
    return table ? ReadOption(table, name, Vqe::U8CString()) : Vqe::U8CString();
}

Vqe::U8CString Extensions::SetColumnOption(const Vqe::U8CString& idText, const Vqe::U8CString& name,
                                           const Vqe::U8CString& value)
{
    // atoi yields 0 for text without a leading number, so such text is looked up as id 0. An id
    // that is not a column is passed over, and the answer is empty either way.
    if (auto column = ColumnById(m_context, std::atoi(idText.c_str())))
        WriteOption(column, name, value);
    return Vqe::U8CString();
}

Vqe::U8CString Extensions::GetColumnOption(const Vqe::U8CString& idText, const Vqe::U8CString& name)
{
    const int id = std::atoi(idText.c_str());
    auto column = ColumnById(m_context, id);
    if (!column)
        return Vqe::U8CString();
    const Vqe::U8CString value = ReadOption(column, name, Vqe::U8CString());
    // The name is fetched for the trace line only and does not affect the answer. The lambda fits
    // get_ColumnName to the buffer, size and length arguments with which ReadText calls it.
    const Vqe::U8CString columnName = database::ReadText<unsigned long>(
        [&](char* b, unsigned long n, unsigned long* l) { return column->get_ColumnName(b, n, l); });
    CLogWrapper::WriteTraceF("\nGetColumnOption: id - %d\tcolName - %s\tOptName - %s\tvalue - %s", id, columnName.c_str(),
                             name.c_str(), value.c_str());
    return value;
}

Vqe::U8CString Extensions::SetDatabaseParamValue(const Vqe::U8CString& name, const Vqe::U8CString& value)
{
    WriteOption(database::Source(m_context), name, value);
    return Vqe::U8CString("Ok");
}

// Unlike GetOption, which starts from an empty string, this starts from "Error", so a rule has to
// compare with that word and not test for emptiness.
Vqe::U8CString Extensions::GetDatabaseParamValue(const Vqe::U8CString& name)
{
    return ReadOption(database::Source(m_context), name, kError);
}

// Finds the object through the cache, but first turns the name into a full path where objects are
// files. The session is needed only for its DSN, yet without one nothing is written and the answer
// is "Error".
Vqe::U8CString Extensions::SetObjectParamValue(const Vqe::U8CString& kind, const Vqe::U8CString& schema,
                                               const Vqe::U8CString& objectName, const Vqe::U8CString& name,
                                               const Vqe::U8CString& value)
{
    const int64_t kindValue = VQDBIdentifierStringToType(kind);
    auto session = database::SessionOf(m_context);
    if (!session)
        return kError;
    Vqe::U8CString path = objectName;
    const char* dsn = session->get_DSN();
    // The object name is treated as a file path when the kind is 13 or the DSN is "FIXED" in any
    // letter case. A null DSN is read as empty and does not match.
    if (kindValue == 13 || Vqe::U8CString(dsn ? dsn : "").CollateNoCase(Vqe::U8CString("FIXED")) == 0) {
        if (!m_context.m_strAbsoluteInputFolder.IsEmpty()) {
            // Trailing slashes are dropped so that the join adds exactly one: folder "/in/" and
            // object "a/b.sql" give "/in/a/b.sql". A folder of "/" becomes empty and gives
            // "/a/b.sql".
            std::string folder = m_context.m_strAbsoluteInputFolder.str();
            while (!folder.empty() && folder.back() == '/')
                folder.pop_back();
            path = Vqe::U8CString((folder + "/" + objectName.str()).c_str());
        } else {
            path = Vqe::Path::GetFullPath(objectName, m_context.m_strInputFolder);
        }
        // One pass can leave new pairs behind, as "a///b" becomes "a//b" and only then "a/b", so
        // the replacement repeats until it finds nothing. The cache key then does not depend on
        // how many slashes the parts carried.
        while (path.Replace("//", "/") > 0) {
        }
    }
    return OptionWritten(
        database::Helper(m_context).GetCachedObject(static_cast<long>(kindValue), schema.c_str(), path.c_str()), name,
        value);
}

Vqe::U8CString Extensions::GetObjectParamValue(const Vqe::U8CString& kind, const Vqe::U8CString& schema,
                                               const Vqe::U8CString& objectName, const Vqe::U8CString& name)
{
    auto object = CachedObject(m_context, kind, schema, objectName);
    return object ? ReadOption(object, name, kError) : kError;
}

Vqe::U8CString Extensions::SetTableParamValue(const Vqe::U8CString& schema, const Vqe::U8CString& table,
                                              const Vqe::U8CString& name, const Vqe::U8CString& value)
{
    return OptionWritten(database::Helper(m_context).GetTable(schema.c_str(), table.c_str(), true), name, value);
}

Vqe::U8CString Extensions::GetTableParamValue(const Vqe::U8CString& schema, const Vqe::U8CString& table,
                                              const Vqe::U8CString& name)
{
    auto found = database::Helper(m_context).GetTable(schema.c_str(), table.c_str(), true);
    return found ? ReadOption(found, name, kError) : kError;
}

Vqe::U8CString Extensions::SetColumnParamValue(const Vqe::U8CString& schema, const Vqe::U8CString& table,
                                               const Vqe::U8CString& column, const Vqe::U8CString& name,
                                               const Vqe::U8CString& value)
{
    return OptionWritten(database::Helper(m_context).GetColumn(schema.c_str(), table.c_str(), column.c_str()), name,
                         value);
}

Vqe::U8CString Extensions::GetColumnParamValue(const Vqe::U8CString& schema, const Vqe::U8CString& table,
                                               const Vqe::U8CString& column, const Vqe::U8CString& name)
{
    const DB_VERSION_INFO source = database::VersionOf(database::Source(m_context));
    const bool sqlServerFamily = source.dbmsType == 2 || (source.dbmsType == 4 && source.dbmsSubType == 1);
    // An empty schema counts as the owner schema, as do dbo and [dbo] in any case. With an empty
    // schema, table "#t" on such a source answers "Error" without a lookup, while "sales" with
    // "#t" goes on to GetColumn.
    const bool ownerSchema = schema.IsEmpty() || SameNoCase(schema, "dbo") || SameNoCase(schema, "[dbo]");
    // A temporary table has no catalogue entry to look up.
    if (sqlServerFamily && ownerSchema && table.bytes().substr(0, 1) == "#")
        return kError;
    auto found = database::Helper(m_context).GetColumn(schema.c_str(), table.c_str(), column.c_str());
    return found ? ReadOption(found, name, kError) : kError;
}

// Goes through SetObjectParamValue, so a file object's name is turned into a path in the same way,
// and the flag is stored as the text "1" or "0".
Vqe::U8CString Extensions::SetDirtyObject(const Vqe::U8CString& kind, const Vqe::U8CString& schema,
                                          const Vqe::U8CString& name, bool flag)
{
    return SetObjectParamValue(kind, schema, name, Vqe::U8CString("Dirty"), Vqe::U8CString(flag ? "1" : "0"));
}

namespace {

// Shared by the three table functions below. DDL, data and shell all write the one "Dirty" option
// of the table, so the last call decides its value, whichever of the three it was.
Vqe::U8CString SetDirty(TransformContext& context, const Vqe::U8CString& schema, const Vqe::U8CString& table, bool flag)
{
    auto found = database::Helper(context).GetTable(schema.c_str(), table.c_str(), true);
    if (!found)
        return kError;
    CVQDBOptionWrapper::SetParam<bool>(found, "Dirty", flag);
    return Vqe::U8CString("Ok");
}

} // namespace

Vqe::U8CString Extensions::SetDirtyTableDDL(const Vqe::U8CString& schema, const Vqe::U8CString& table, bool flag)
{
    return SetDirty(m_context, schema, table, flag);
}
Vqe::U8CString Extensions::SetDirtyTableData(const Vqe::U8CString& schema, const Vqe::U8CString& table, bool flag)
{
    return SetDirty(m_context, schema, table, flag);
}
Vqe::U8CString Extensions::SetDirtyTableShell(const Vqe::U8CString& schema, const Vqe::U8CString& table, bool flag)
{
    return SetDirty(m_context, schema, table, flag);
}

int Extensions::SetOutputNames(const Vqe::U8CString& qualified)
{
    Vqe::U8CString owner, name;
    // The split follows the naming rules of the target database, not the source, because the two
    // parts are stored as the object's target name and schema.
    SplitTableName(qualified, owner, name, database::VersionOf(database::Target(m_context)));
    // The object is the one now being translated: its id is kept as text in the context, so the
    // rule passes only the name.
    auto object = database::ObjectById(m_context, std::atoi(m_context.m_strTrId.c_str()));
    WriteOption(object, Vqe::U8CString("TargetObjectName"), name);
    WriteOption(object, Vqe::U8CString("TargetObjectSchema"), owner);
    return 0;
}

// XML attributes are kept apart from options: a value set here is read back with GetAttributeExt,
// not GetOption, and its backslashes stay as they are.
Vqe::U8CString Extensions::AddAtribute(double id, const Vqe::U8CString& name, const Vqe::U8CString& value)
{
    if (auto object = database::ObjectById(m_context, static_cast<int>(id)))
        object->Set_XMLAttributes_attrib(name.c_str(), value.c_str());
    return Vqe::U8CString();
}

Vqe::U8CString Extensions::GetAttributeExt(int id, const Vqe::U8CString& name)
{
    auto object = database::ObjectById(m_context, id);
    if (!object)
        return Vqe::U8CString();
    return database::ReadText<unsigned long>([&](char* b, unsigned long n, unsigned long* l) {
        return object->Get_XMLAttributes_attrib(name.c_str(), b, n, l);
    });
}

Vqe::U8CString Extensions::GetAtribute(const Vqe::U8CString& idText, const Vqe::U8CString& name)
{
    int id = 0;
    // Text that is not a number gives an empty answer without any lookup, where atoi would have
    // turned it into id 0.
    return ParseId(idText, id) ? GetAttributeExt(id, name) : Vqe::U8CString();
}

} // namespace xsltwrap
