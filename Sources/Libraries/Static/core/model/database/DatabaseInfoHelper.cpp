/*
 * Answers questions about tables, columns and data types by asking the source description, and
 * gives an empty result or a code when the source cannot answer. Names are normalised first,
 * GetTable then makes the source read the table and takes the object from its cache, and the
 * column methods work on that table's object list. List walks share one set of codes: 0 brings an
 * item, 100 is the end, a negative code is a failure. The target matters only to
 * GetTableColumnType, which adjusts some sizes for it, and the separate session only to
 * SetUDTColumnType, which queries Firebird through it.
 */
#include "database/DatabaseInfoHelper.h"

#include "database/NormalizeIdentifier.h"
#include "database/SqlLiteral.h"
#include "datatypes/DataTypeLookups.h"
#include "dbms/VQDBObjectTypes.h"
#include "interfaces/IVQDBObjectInfo.h"
#include "texthelpers/TextFileHelpers.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"

#include <pcre.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

using ObjectList = IVQDBList<std::shared_ptr<IVQDBObject> >;

// Reads a text through the two-call form: the length first, then the text.
template <class Getter>
Vqe::U8CString ReadText(Getter get)
{
    unsigned long length = 0;
    if (get(nullptr, 0, &length) < 0)
        return {};
    // The reported length leaves out the terminator, so a text of 5 characters gets a buffer of 6
    // bytes.
    std::string buffer(length + 1, '\0');
    if (get(buffer.data(), length + 1, &length) < 0)
        return {};
    // Building from c_str() ends the text at its first null character, so unused bytes at the end
    // of the buffer do not become part of it. A failing getter also gives an empty text, which
    // callers cannot tell from a text that is really empty.
    return Vqe::U8CString(buffer.c_str());
}

Vqe::U8CString ColumnName(const std::shared_ptr<IVQDBColumnInfo>& column)
{
    return ReadText([&](char* b, unsigned long s, unsigned long* l) { return column->get_ColumnName(b, s, l); });
}

// Reads a list to its end and counts its items; nothing on a failing step.
template <class Item>
std::optional<int> CountToEnd(IVQDBList<Item>& list)
{
    int count = 0;
    for (;;) {
        Item item;
        const int rc = list.get_Next(item);
        if (rc == 100)
            return count;
        if (rc < 0)
            return std::nullopt;
        // Any other positive code counts as an entry too, so the result is the number of steps
        // before the end, not of usable objects.
        ++count;
    }
}

Vqe::U8CString Trimmed(const char* text)
{
    Vqe::U8CString out(text);
    out.Trim();
    return out;
}

} // namespace

int CDatabaseInfoHelper::set_SourceDatabaseInfo(DatabasePtr source)
{
    m_source = std::move(source);
    // The member is tested and not the parameter, which the move has just emptied.
    return m_source ? 0 : -1;
}

int CDatabaseInfoHelper::set_TargetDatabaseInfo(DatabasePtr target)
{
    m_target = std::move(target);
    return m_target ? 0 : -1;
}

Vqe::U8CString CDatabaseInfoHelper::NormalizeIdentifier(const char* name) const
{
    // The leading :: picks the free function; without it the name would resolve to this
    // one-argument member. A null name is normalised as an empty one.
    return ::NormalizeIdentifier(name ? name : "", m_source, nullptr);
}

long CDatabaseInfoHelper::GetIdentifierSearchMode() const
{
    // This stays the answer when there is no source to ask.
    long code = 1;
    if (m_source)
        m_source->get_QuotedIdentifierCase(&code);
    return code;
}

// Gives the type's name, or an empty text for a null type, a failing getter or an exception, so
// callers can compare the result without further checks.
Vqe::U8CString CDatabaseInfoHelper::GetType(const std::shared_ptr<IVQDBDataTypeInfo>& type)
{
    if (!type)
        return {};
    try {
        return ReadText([&](char* b, unsigned long s, unsigned long* l) { return type->get_TypeName(b, s, l); });
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        return {};
    }
}

std::shared_ptr<IVQDBObjectInfo> CDatabaseInfoHelper::GetCachedObject(long kind, const char* schema,
                                                                      const char* name) const
{
    return GetCachedObject(kind, "", schema, name);
}

// Returns the first entry the cache has for these names, or null. Only a null catalog is replaced
// here; schema and name go on as given, so they have to be in the source's own form already, as
// GetTable makes them.
std::shared_ptr<IVQDBObjectInfo> CDatabaseInfoHelper::GetCachedObject(long kind, const char* catalog,
                                                                      const char* schema, const char* name) const
{
    if (!m_source)
        return {};
    try {
        VQDBObjectInfoListPtr list;
        m_source->GetObjectsFromCache(kind, catalog ? catalog : "", schema, name, list, 0);
        std::shared_ptr<IVQDBObjectInfo> object;
        if (list)
            list->get_Next(object);
        return object;
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        return {};
    }
}

std::shared_ptr<IVQDBTableInfo> CDatabaseInfoHelper::GetTable(const char* schema, const char* name,
                                                              bool skipReRead) const
{
    // Passing true at the end keeps the longer form from normalising the names a second time. The
    // temporary strings live until the call returns, so their c_str() pointers stay valid
    // throughout it.
    return GetTable("", NormalizeIdentifier(schema).c_str(), NormalizeIdentifier(name).c_str(), skipReRead, true);
}

// Has the source read the table and then takes the object from the cache. The lists from
// get_Objects serve only to drive that reading: their items are dropped, and a failure in any pass
// gives null without a look into the cache.
std::shared_ptr<IVQDBTableInfo> CDatabaseInfoHelper::GetTable(const char* catalog, const char* schema,
                                                              const char* name, bool skipReRead,
                                                              bool namesNormalised) const
{
    if (!m_source)
        return {};
    try {
        Vqe::U8CString c(catalog), s(schema), n(name);
        if (!namesNormalised) {
            c = NormalizeIdentifier(catalog);
            s = NormalizeIdentifier(schema);
            n = NormalizeIdentifier(name);
        }
        // An empty name is turned away before the source is asked, since it names no single table.
        if (n.IsEmpty())
            return {};
        // The first pass asks with flags 8, the second with 24, which is 8 plus the bit 16. With
        // skipReRead the loop ends after the first pass, and the cache look-up below still
        // follows.
        for (const unsigned long flags : {8ul, 24ul}) {
            if (flags == 24 && skipReRead)
                break;
            VQDBObjectInfoListPtr list;
            const int rc = m_source->get_Objects(VQDB_DBO_TABLE, c.c_str(), s.c_str(), n.c_str(), list, flags, nullptr);
            // CountToEnd gives an optional, so this tests whether the walk reached its end and not
            // how many entries it met: a count of 0 passes, a failing step does not.
            if (rc < 0 || rc == 300 || !list || !CountToEnd(*list))
                return {};
        }
        const auto object = GetCachedObject(VQDB_DBO_TABLE, c.c_str(), s.c_str(), n.c_str());
        return object ? object->cast<IVQDBTableInfo>() : nullptr;
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        return {};
    }
}

// Walks the table's columns and keeps the last one whose name matches without regard to case. With
// columns "Id" and "ID" in that order, asking for either gives the second. A failing step ends the
// walk but keeps a match found before it.
std::shared_ptr<IVQDBColumnInfo> CDatabaseInfoHelper::GetColumn(const std::shared_ptr<IVQDBTableInfo>& table,
                                                                const char* column) const
{
    if (!table)
        return {};
    try {
        const Vqe::U8CString wanted = NormalizeIdentifier(column);
        std::shared_ptr<ObjectList> list;
        // The last argument is a filter, for which other methods here pass "%". The list is
        // therefore not taken as the answer, and each candidate's name is compared again below.
        if (table->get_Objects(VQDB_DBO_COLUMN, list, wanted.c_str()) < 0 || !list)
            return {};
        std::shared_ptr<IVQDBColumnInfo> found;
        for (;;) {
            std::shared_ptr<IVQDBObject> item;
            const int rc = list->get_Next(item);
            if (rc == 100 || rc < 0)
                break;
            if (rc != 0 || !item)
                continue;
            auto candidate = item->cast<IVQDBColumnInfo>();
            if (candidate && ColumnName(candidate).CollateNoCase(wanted.c_str()) == 0)
                found = candidate;
        }
        return found;
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        return {};
    }
}

std::shared_ptr<IVQDBColumnInfo> CDatabaseInfoHelper::GetColumn(const char* schema, const char* table,
                                                                const char* column) const
{
    // A table that is not found arrives as null, which the other overload answers with a null
    // column.
    return GetColumn(GetTable(schema, table, true), column);
}

int CDatabaseInfoHelper::GetColumnsNumber(const std::shared_ptr<IVQDBTableInfo>& table)
{
    if (!table)
        return 0;
    try {
        std::shared_ptr<ObjectList> list;
        if (table->get_Objects(VQDB_DBO_COLUMN, list, "%") < 0 || !list)
            return 0;
        // A walk that fails part-way gives 0 and not a partial count: a failure after five columns
        // is reported like a table without columns.
        return CountToEnd(*list).value_or(0);
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        return 0;
    }
}

int CDatabaseInfoHelper::GetColumnsNumber(const char* schema, const char* table) const
{
    return GetColumnsNumber(GetTable(schema, table, true));
}

// The index counts from 0 over the list's entries. For index 2 the entries at positions 0 and 1
// are read and dropped and the third is answered. An index past the end gives an empty text.
Vqe::U8CString CDatabaseInfoHelper::GetColumnName(const std::shared_ptr<IVQDBTableInfo>& table, long index)
{
    if (!table)
        return {};
    try {
        std::shared_ptr<ObjectList> list;
        if (table->get_Objects(VQDB_DBO_COLUMN, list, "%") < 0 || !list)
            return {};
        for (long position = 0;; ++position) {
            std::shared_ptr<IVQDBObject> item;
            const int rc = list->get_Next(item);
            if (rc == 100 || rc < 0)
                return {};
            if (position >= index) {
                // The entry at the wanted position decides the answer: if it is not a column the
                // result is empty, and the search does not go on to the next one.
                auto column = item ? item->cast<IVQDBColumnInfo>() : nullptr;
                return column ? ColumnName(column) : Vqe::U8CString();
            }
        }
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        return {};
    }
}

Vqe::U8CString CDatabaseInfoHelper::GetColumnName(const char* schema, const char* table, long index) const
{
    return GetColumnName(GetTable(schema, table, true), index);
}

// Collects the columns already in the table's cache, without calling get_Objects as the other
// column methods do. An empty vector can therefore mean that nothing was cached as well as that
// there are no columns.
std::vector<std::shared_ptr<IVQDBColumnInfo> > CDatabaseInfoHelper::GetTableCachedColumnVector(
    const std::shared_ptr<IVQDBTableInfo>& table)
{
    std::vector<std::shared_ptr<IVQDBColumnInfo> > columns;
    if (!table)
        return columns;
    std::shared_ptr<ObjectList> list;
    if (table->get_ObjectsFromCache(VQDB_DBO_COLUMN, list, "%") != 0 || !list)
        return columns;
    // The list may have been walked before, and a cursor left further on would lose the first
    // columns.
    list->Reset();
    std::shared_ptr<IVQDBObject> item;
    while (list->get_Next(item) == 0)
        if (auto column = item ? item->cast<IVQDBColumnInfo>() : nullptr)
            columns.push_back(column);
    return columns;
}

// Looks the type up by name among the session's data types and takes the sizes of the first match.
// An unknown name also answers 0 and leaves length and scale untouched, so callers must give both
// a value beforehand.
int CDatabaseInfoHelper::DefineMoreOfDataType(const char* typeName, long& length, long& scale) const
{
    try {
        const auto session = m_source ? m_source->get_DatabaseSession() : nullptr;
        if (!session)
            return -4;
        VQDBObjectListPtr list;
        int rc = session->get_DataTypes(list);
        if (rc < 0)
            return -1;
        if (rc == 300 || !list)
            return 0;
        for (;;) {
            std::shared_ptr<IVQDBObject> item;
            rc = list->get_Next(item);
            if (rc == 100)
                return 0;
            if (rc < 0)
                return rc;
            if (rc != 0 || !item)
                continue;
            auto type = item->cast<IVQDBDataTypeInfo>();
            if (!type)
                return -1;
            if (GetType(type).CollateNoCase(typeName ? typeName : "") != 0)
                continue;
            // Both sizes are read into locals first, so a failing scale getter does not leave the
            // caller with a new length beside an old scale.
            long foundLength = 0;
            rc = type->get_Length(&foundLength);
            // Code 300 from the length getter means asking for the precision in its place; the
            // result still goes out as length.
            if (rc == 300)
                rc = type->get_Precision(&foundLength);
            if (rc < 0)
                return rc;
            long foundScale = 0;
            rc = type->get_MaxScale(&foundScale);
            if (rc < 0)
                return rc;
            length = foundLength;
            scale = foundScale;
            return 0;
        }
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        return -1;
    }
}

Vqe::U8CString CDatabaseInfoHelper::GetTableColumnType(const char* schema, const char* table,
                                                       const char* column) const
{
    static const char* const kIntervals[] = {
        "INTERVAL DAY", "INTERVAL YEAR", "INTERVAL MONTH", "INTERVAL HOUR", "INTERVAL SECOND", "INTERVAL MINUTE",
        "INTERVAL HOUR TO MINUTE", "INTERVAL HOUR TO SECOND", "INTERVAL MINUTE TO SECOND", "INTERVAL DAY TO SECOND",
        "INTERVAL YEAR TO MONTH", "INTERVAL DAY TO MINUTE", "INTERVAL DAY TO HOUR"};
    try {
        if (!m_source)
            return {};
        // The trimmed copies are used for the look-up, and the schema copy is also written as
        // origin_schema, so the fragment shows the schema as the caller gave it and not in
        // normalised form.
        const Vqe::U8CString s = Trimmed(schema), t = Trimmed(table), c = Trimmed(column);
        DB_VERSION_INFO source;
        if (m_source->get_DbmsVersion(&source) < 0)
            return {};
        const auto found = GetColumn(GetTable(s.c_str(), t.c_str(), true), c.c_str());
        if (!found)
            return {};
        std::shared_ptr<IVQDBDataTypeInfo> type;
        if (found->get_DataType(type) < 0 || !type)
            return {};

        Vqe::U8CString typeName = GetType(type);
        Vqe::U8CString originName =
            ReadText([&](char* b, unsigned long sz, unsigned long* l) { return type->get_OriginalTypeName(b, sz, l); });
        // Interval types count only for a Teradata source, and the whole type name has to match an
        // entry of the table, ignoring case.
        bool interval = false;
        if (source.dbmsType == VQDB_DB_TERADATA)
            for (const char* name : kIntervals)
                interval = interval || typeName.CollateNoCase(name) == 0;

        long length = 0;
        bool fromPrecision = false;
        int rc = type->get_Length(&length);
        // When the type has no length to give, its precision takes the place. fromPrecision
        // remembers this for intervals only, because it later decides which number is written as
        // the length.
        if (rc == 300) {
            if (type->get_Precision(&length) < 0)
                return {};
            fromPrecision = interval;
        } else if (rc < 0) {
            return {};
        }
        long scale = 0;
        if (type->get_MaxScale(&scale) < 0)
            return {};

        const DB_VERSION_INFO* target = m_target ? m_target->get_DbmsVersion() : nullptr;
        // Two pairs of databases need a size of their own. A Teradata NUMERIC with length -128 and
        // scale 2 becomes 38 with scale 2 for Redshift; with -128 in both it stays as it is. An
        // Informix SERIAL gets length 10 for Oracle.
        if (target) {
            if (source.dbmsType == VQDB_DB_TERADATA && target->dbmsType == VQDB_DB_REDSHIFT &&
                originName.CollateNoCase("NUMERIC") == 0 && length == -128 && scale != -128)
                length = 38;
            if (source.dbmsType == VQDB_DB_INFORMIX && target->dbmsType == VQDB_DB_ORA &&
                originName.CollateNoCase("SERIAL") == 0)
                length = 10;
        }

        long leading = 0;
        rc = type->get_LeadingPrecision(&leading);
        if (rc < 0)
            return {};
        // Only code 0 makes the leading precision count; a positive code sets it back to 0. An
        // interval that reports 0 itself gets 2, the Teradata default.
        if (rc != 0)
            leading = 0;
        else if (interval && leading == 0)
            leading = 2;

        long typeId = 0;
        if (type->get_DataType(&typeId) < 0)
            return {};
        Vqe::U8CString vqdbName = VQDB::GetVQDBDataTypeName(typeId);
        const Vqe::U8CString arrayType =
            ReadText([&](char* b, unsigned long sz, unsigned long* l) { return type->get_ArrayType(b, sz, l); });
        // An array type replaces all three names. This has to come after the interval and origin
        // name tests above, which need the names of the type itself.
        if (!arrayType.IsEmpty())
            typeName = vqdbName = originName = arrayType;

        // An interval with leading precision 3 whose length getter gave 300 and whose precision is
        // 6 is written with 3 for both values. If the length getter gave 8 directly, the length
        // stays 8 and the precision is 3. Other types carry the same number twice.
        const long precision = (interval && leading != 0) ? leading : length;
        const long written = (fromPrecision && leading != 0) ? leading : length;
        // Names and schema can hold characters such as & or <, which would break the fragment, so
        // they are escaped; the numbers cannot.
        const std::string result =
            std::string("<data_type><dt_unknown><T__UNKNOWN>") + VQDBEscapeXML(typeName.c_str()).c_str() +
            "</T__UNKNOWN><length>" + std::to_string(written) + "</length><precision>" + std::to_string(precision) +
            "</precision><scale>" + std::to_string(scale) + "</scale><VQDBType>" + VQDBEscapeXML(vqdbName.c_str()).c_str() +
            "</VQDBType><origin_name>" + VQDBEscapeXML(originName.c_str()).c_str() + "</origin_name><origin_schema>" +
            VQDBEscapeXML(s.c_str()).c_str() + "</origin_schema></dt_unknown></data_type>";
        return Vqe::U8CString(result.c_str());
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        return {};
    }
}

void CDatabaseInfoHelper::SetUDTColumnType(const char* schema, const char* table, const char* column) const
{
    // This is the session set on the helper itself, not the one behind the source that
    // DefineMoreOfDataType uses.
    if (!m_session || !m_source)
        return;
    try {
        const Vqe::U8CString s = Trimmed(schema), t = Trimmed(table), c = Trimmed(column);
        DB_VERSION_INFO source;
        if (m_source->get_DbmsVersion(&source) < 0 || source.dbmsType != VQDB_DB_FIREBIRD)
            return;
        const auto found = GetColumn(GetTable(s.c_str(), t.c_str(), true), c.c_str());
        std::shared_ptr<IVQDBDataTypeInfo> type;
        if (!found || found->get_DataType(type) < 0 || !type)
            return;
        const Vqe::U8CString typeName = GetType(type);
        if (typeName.IsEmpty())
            return;
        // The domain name comes from the catalogue and goes into a literal of
        // the query: it is escaped so that it stays one.
        const Vqe::U8CString query =
            m_session->GetQuery(VQDB_QUERY_UDT, VQDBEscapeSqlLiteral(typeName, source).c_str());
        if (query.IsEmpty())
            return;
        Vqe::U8CString result;
        m_session->ExecuteQuery(query.c_str(), result, true);
        if (result.IsEmpty())
            return;

        const char* error = nullptr;
        int offset = 0;
        // The three attributes must stand in this order with single spaces between them, though
        // each value may be empty. From col_type="VARCHAR" col_width="40" col_scale="" the width
        // is 40 and the scale is empty.
        pcre* pattern = pcre_compile("col_type=\"(\\w*)\" col_width=\"(\\w*)\" col_scale=\"(\\w*)\"", 0, &error,
                                     &offset, nullptr);
        if (!pattern)
            return;
        // PCRE uses the first two thirds of this array for start and end offsets and the rest as
        // work space. Twelve entries leave room for four pairs: the whole match and the three
        // groups.
        int groups[12];
        const char* text = result.c_str();
        const int matched = pcre_exec(pattern, nullptr, text, static_cast<int>(std::strlen(text)), 0, 0, groups, 12);
        // Freed before the result is looked at, so the early return below does not leak it. The
        // offsets refer to the text, not to the pattern, and stay usable.
        pcre_free(pattern);
        if (matched < 4)
            return;
        // Pairs 2 and 3 hold width and scale; pair 1, the type name, is not read.
        const std::string width(text + groups[4], text + groups[5]);
        const std::string scale(text + groups[6], text + groups[7]);
        // An empty value leaves the size the type already has, where converting it would have
        // written 0.
        if (!width.empty())
            type->set_Length(static_cast<long>(static_cast<std::int32_t>(std::strtoll(width.c_str(), nullptr, 10))));
        if (!scale.empty())
            type->set_MaxScale(static_cast<long>(static_cast<std::int32_t>(std::strtoll(scale.c_str(), nullptr, 10))));
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
    }
}

// Knows Oracle and DB2; other systems get an empty vector. The short lists for mainOnly are
// contained in the longer ones, so the flag only narrows the answer.
std::vector<Vqe::U8CString> CDatabaseInfoHelper::GetDefaultSystemSchemas(DB_VERSION_INFO version, bool mainOnly)
{
    auto list = [](std::initializer_list<const char*> names) {
        std::vector<Vqe::U8CString> out;
        for (const char* name : names)
            out.emplace_back(name);
        return out;
    };
    if (version.dbmsType == VQDB_DB_ORA) {
        if (mainOnly)
            return list({"SYS"});
        return list({"ANONYMOUS", "APEX_PUBLIC_USER", "APPQOSSYS", "AUDSYS", "AURORA$JIS$UTILITY$",
                     "AURORA$ORB$UNAUTHENTICATED", "BI", "CTXSYS", "DBSFWUSER", "DBSNMP", "DIP", "DMSYS", "DVF",
                     "DVSYS", "EXFSYS", "FLOWS_FILES", "GGSYS", "GSMADMIN_INTERNAL", "GSMCATUSER", "GSMUSER",
                     "LBACSYS", "MDDATA", "MDSYS", "MGMT_VIEW", "MTSSYS", "OASPUBLIC", "ODM", "ODM_MTR", "OLAPSYS",
                     "ORACLE_OCM", "ORDDATA", "ORDPLUGINS", "ORDSYS", "OSE$HTTP$ADMIN", "OUTLN", "OWBSYS",
                     "OWBSYS_AUDIT", "REMOTE_SCHEDULER_AGENT", "SI_INFORMTN_SCHEMA", "SPATIAL_CSW_ADMIN_USR",
                     "SPATIAL_WFS_ADMIN_USR", "SYS", "SYS$UMF", "SYSBACKUP", "SYSDG", "SYSKM", "SYSMAN", "SYSRAC",
                     "SYSTEM", "TRACESRV", "WEBSYS", "WKSYS", "WK_PROXY", "WK_TEST", "WMSYS", "XDB", "XS$NULL"});
    }
    if (version.dbmsType != VQDB_DB_DB2)
        return {};
    // Subtype -1 has to be caught here, as the switch below would send it to its default and
    // answer with no schemas at all.
    if (mainOnly || version.dbmsSubType == -1)
        return list({"SYSIBM", "SYSCAT", "SYSSTAT"});
    switch (version.dbmsSubType) {
    case 0:
        return list({"SYSCAT", "SYSFUN", "SYSIBM", "SYSIBMADM", "SYSIBMINTERNAL", "SYSIBMTS", "SYSPROC", "SYSPUBLIC",
                     "SYSSTAT", "SYSTOOLS"});
    case 1:
        return list({"SYSADM", "SYSCAT", "SYSFUN", "SYSIBM", "SYSIBMADM", "SYSPROC", "SYSPUBLIC", "SYSSTAT",
                     "SYSTOOLS"});
    case 2:
        return list({"QSYS", "QSYS2", "SYSCAT", "SYSFUN", "SYSIBM", "SYSIBMADM", "SYSPROC", "SYSPUBLIC", "SYSSTAT",
                     "SYSTEM", "SYSTOOLS"});
    default:
        return {};
    }
}
