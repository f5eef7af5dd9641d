// The Table element with its child groups, the partition, script and
// catalogue-row writers, and the group forms that write one group alone.
#include "dbinfoxml/XMLDatabaseInfoBuilder.h"

#include "dbinfoxml/BuilderText.h"
#include "dbms/VQDBObjectTypes.h"
#include "lists/VQDBList.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/rules/PcreRegex.h"

#include <chrono>
#include <ctime>

using namespace VQDB::XmlBuilderDetail;

namespace {

// The dbmsType values for which BuildTable checks each item against the table's own schema and
// name. The order does not affect the result.
constexpr std::int64_t kCatalogueDbms[] = {2, 1, 4, 0, 37, 11, 7, 8, 39, 10, 9, 35, 36, 5, 42, 71, 40, 41, 102, 34};

// Kinds whose items BuildTable filters by owner on a catalogue source. There the list may hold
// items of other tables, so these must not be written unchecked.
bool IsFilteredKind(std::int64_t type)
{
    switch (type) {
    case 17: case 21: case 22: case 24: case 25: case 27: case 30: case 31: case 33: case 34:
        return true;
    default:
        return false;
    }
}

// The filtered kinds except 17. Their rows are collected and passed to the table's CreateObjects,
// whereas columns (17) go through a writer and stay in the output.
bool IsHandBackKind(std::int64_t type) { return type != 17 && IsFilteredKind(type); }

// Both parts must be equal, case included: an item of sales.Orders does not belong to
// sales.orders.
bool Belongs(const Vqe::U8CString& itemSchema, const Vqe::U8CString& itemName, const Vqe::U8CString& tableSchema,
             const Vqe::U8CString& tableName)
{
    return itemSchema.str() == tableSchema.str() && itemName.str() == tableName.str();
}

IVQDBOptionSet* Options(IVQDBObjectInfo* object) { return static_cast<IVQDBOptionSet*>(object); }

// Appends the scripts of an object's child objects one after another, each
// written under parent.
void AppendChildScripts(CXMLDatabaseInfoBuilder& builder, IVQDBObjectInfo& object,
                        const std::shared_ptr<IVQDBObjectInfo>& parent, Vqe::U8CString& out)
{
    // GetSQLScript calls this function again for the child's own children, so the whole tree is
    // written depth first, with the same parent at every level.
    for (const auto& child : *object.get_ChildObjects()) {
        // A fresh string for each child, because GetSQLScript empties its output first; passing
        // out itself would erase the siblings already written.
        Vqe::U8CString script;
        builder.GetSQLScript(child, parent, script);
        out += script;
    }
}

} // namespace

bool CXMLDatabaseInfoBuilder::IsCatalogueDbms() const
{
    for (std::int64_t type : kCatalogueDbms)
        if (SessionVersion().dbmsType == type)
            return true;
    return false;
}

// Gives each pair as key="value" followed by a space, so a=1 and b=2 become a="1" b="2" with a
// trailing space. Only values are escaped; keys must already be valid attribute names.
Vqe::U8CString CXMLDatabaseInfoBuilder::AttrBuilder(const VQDBAttributeMap& attributes)
{
    Vqe::U8CString text;
    for (const auto& [key, value] : attributes) {
        text += key;
        text += "=\"";
        text += VQDB::EscapeAttributeValue(value.c_str());
        text += "\" ";
    }
    return text;
}

// Joins the escaped values alone, without keys or separators: values x and y give xy.
Vqe::U8CString CXMLDatabaseInfoBuilder::AttrBuilderStr(const VQDBAttributeMap& attributes)
{
    Vqe::U8CString text;
    for (const auto& entry : attributes) {
        Vqe::U8CString escaped = VQDBEscapeXML(entry.second.c_str());
        if (!escaped.IsEmpty())
            text += escaped;
    }
    return text;
}

// Adds to a start tag that is still open, so it must run before GetTable appends the closing
// bracket. If the query fails, the element stays as it was.
void CXMLDatabaseInfoBuilder::AppendTemporalAttributes(const Vqe::U8CString& schema, const Vqe::U8CString& name,
                                                       Vqe::U8CString& element)
{
    // Works on copies, since the doubled quotes are for the SQL literals only: O'Neil becomes
    // O''Neil in the query and stays O'Neil for the caller.
    Vqe::U8CString s = schema, n = name;
    s.Replace("'", "''");
    n.Replace("'", "''");
    Vqe::U8CString query;
    query.Format("SELECT s.name AS SCHEMA_NAME, o.name AS TAB_NAME, t.temporal_type_desc AS temporal_type, "
                 "OBJECT_NAME(t.history_table_id) AS history_table FROM sysobjects o, sys.schemas s, sys.tables t "
                 "WHERE o.type = 'U' AND o.uid = s.schema_id AND o.id = t.object_id "
                 "AND o.name NOT IN ('DTPROPERTIES', 'sysdiagrams') AND s.name = '%s' AND o.name = '%s' "
                 "ORDER BY s.name, o.name",
                 s, n);
    Vqe::U8CString result;
    if (m_pSession->ExecuteQuery(query.c_str(), result, true) != 0)
        return;
    // Relies on the two columns standing side by side in the order of the select list above. Both
    // values must be non-empty, so a table without a history table gets neither attribute.
    static const Vqe::Rules::PcreRegex pattern("temporal_type=\"([^\"]+)\" history_table=\"([^\"]+)\"");
    Vqe::Rules::PcreMatch match;
    if (pattern.Search(result.bytes(), 0, match))
        element.AppendFormat(" temporal_type=\"%s\" history_table=\"%s\"",
                             std::string(match.group(result.bytes(), 1)), std::string(match.group(result.bytes(), 2)));
}

// Null marks a kind whose failure does not count as a table read in part, such as 26, 29 or 34.
// The text becomes the start of the message that NoteUnreadStructure stores.
const char* CXMLDatabaseInfoBuilder::TableStructurePart(std::int64_t kind)
{
    switch (kind) {
    case 17: return "its columns";
    case 18: return "its columns' defaults";
    case 19: return "its identity columns";
    case 20: return "the largest value of its identity column";
    case 21: return "its primary key";
    case 22: return "its foreign keys";
    case 24: return "its unique constraints";
    case 25: return "its check constraints";
    case 27: return "its comments";
    case 30: return "its rule bindings";
    case 31: return "its default bindings";
    case 33: return "its indexes";
    default: return nullptr;
    }
}

bool CXMLDatabaseInfoBuilder::IsUnreadStructure(const std::shared_ptr<IVQDBObjectInfo>& table, std::int64_t kind)
{
    if (!TableStructurePart(kind))
        return false;
    // A table that gave no column at all is marked invalid and has its own
    // handling further on: the query of its rows says why (a role that may
    // see the table but none of its columns is refused there), and a table
    // of no columns is one that PostgreSQL allows.
    Vqe::U8CString invalid;
    // The exemption covers kind 17 alone, and only when the InvalidTable option is exactly "1";
    // any other kind with a part name counts as unread.
    return !(kind == 17 && table && CVQDBOptionWrapper::GetParam(table, "InvalidTable", invalid) && invalid == "1");
}

// A table read in part would be written as if whole (a failed list can
// leave it without its columns): what failed and the source's words stay
// on the table, which the converter fails when its turn comes. The first
// failure is kept; the later ones often follow from it.
void CXMLDatabaseInfoBuilder::NoteUnreadStructure(const std::shared_ptr<IVQDBObjectInfo>& table, std::int64_t kind)
{
    const char* part = TableStructurePart(kind);
    if (!part || !table || !IsUnreadStructure(table, kind))
        return;
    // The stored text is never empty, so a non-empty option means that an earlier group of this
    // table has already failed.
    Vqe::U8CString earlier;
    if (CVQDBOptionWrapper::GetParam(table, "StructureReadError", earlier) && !earlier.IsEmpty())
        return;
    std::string cause;
    // GetTable calls this straight after the failed group, so the session's last error is read
    // before the next group runs.
    std::shared_ptr<IVQDBErrorInfo> record;
    if (m_pSession)
        m_pSession->get_LastError(record);
    if (record) {
        auto* r = record.get();
        cause = ReadText([r](char* b, unsigned long s, unsigned long* l) { return r->get_Description(b, s, l); }).str();
        const std::string native =
            ReadText([r](char* b, unsigned long s, unsigned long* l) { return r->get_NativeInfo(b, s, l); }).str();
        // The native text is added only when it says something different: "timeout" with native
        // "code 5" gives "timeout code 5", while two equal texts give one.
        if (!native.empty() && native != cause)
            cause += (cause.empty() ? "" : " ") + native;
    }
    // Puts the reason on one line. Breaks become blanks first so that the trimming below also
    // removes them: "bad column;" with a line break at its end becomes "bad column".
    for (char& c : cause)
        if (c == '\n' || c == '\r' || c == '\t')
            c = ' ';
    while (!cause.empty() && (cause.back() == ' ' || cause.back() == ';'))
        cause.pop_back();
    // For a failed primary key this gives, for example, "its primary key: timeout code 5".
    const std::string text = std::string(part) + ": " + (cause.empty() ? "the source gave no reason" : cause);
    CVQDBOptionWrapper::SetParam(table, "StructureReadError", Vqe::U8CString(text.c_str()));
}

// Writes the whole Table element. It returns 0 even when a group fails; such a failure shows only
// in the table's StructureReadError option, so callers must not take 0 as proof of a complete
// table.
int CXMLDatabaseInfoBuilder::GetTable(std::shared_ptr<IVQDBObjectInfo> table, Vqe::U8CString& out, bool namesOnly)
{
    out.Empty();
    if (!table)
        return 0;
    Vqe::U8CString schema = table->get_SchemaName();
    Vqe::U8CString name = table->get_ObjectName();
    Vqe::U8CString typeName = table->get_TypeName();
    Vqe::U8CString attributes = AttrBuilder(*table->get_XMLAttributes());
    DB_VERSION_INFO version = SessionVersion();

    Vqe::U8CString element;
    element.Format("<Table %s schema=\"%s\" name=\"%s\"", attributes, Esc(schema), Esc(name));
    if (version.dbmsType == VQDB_DB_INTERBASE || version.dbmsType == VQDB_DB_FIREBIRD) {
        IVQDBOptionSet* sessionOptions = m_pSession.get();
        // A table without a type name takes the one last stored in the session options, so the
        // result depends on the order in which tables are read. A non-empty name is stored back
        // for the next table.
        if (typeName.IsEmpty()) {
            Vqe::U8CString last;
            if (CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(sessionOptions, "TABLE_TYPE_NAME", last))
                typeName = last;
        }
        if (!typeName.IsEmpty())
            CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(sessionOptions, "TABLE_TYPE_NAME", typeName);
        // Escaped only here, after the remembered name has been stored in its plain form.
        element.AppendFormat(" typeName=\"%s\"", Esc(typeName));
    } else if (version.dbmsType == VQDB_DB_MSSQL && version.majorVersion > 12) {
        // Only for major version 13 and up: sys.tables of older servers lacks the temporal columns
        // that the query names.
        AppendTemporalAttributes(schema, name, element);
    }
    element += ">";
    out += element;
    // Registers the table under kind 0 with its plain, unescaped names, the same kind that
    // BuildTableColumns looks up by schema and name.
    SetObjectToMap(0, schema.c_str(), name.c_str(), table);

    if (!namesOnly) {
        // One read of a child kind. A null writer means that items give text only as catalogue
        // rows; appended says whether the group's text goes into the Table element.
        struct Group {
            std::int64_t type;
            ItemWriter writer;
            bool appended;
        };
        // Row order is the order of both the reads and the child elements. The text of 18, 19, 20
        // and 34 is dropped. The groups with a null writer add at most an empty element here, as
        // their rows reach the table through CreateObjects in BuildTable.
        const Group groups[] = {
            {18, &CXMLDatabaseInfoBuilder::GetTableColumnDefaultValue, false},
            {19, &CXMLDatabaseInfoBuilder::GetTableColumnIdentity, false},
            {20, &CXMLDatabaseInfoBuilder::GetTableColumnIdentityMax, false},
            {17, &CXMLDatabaseInfoBuilder::GetTableColumn, true},
            {26, &CXMLDatabaseInfoBuilder::GetTablePartition, true},
            {22, nullptr, true},
            {33, nullptr, true},
            {34, nullptr, false},
            {21, nullptr, true},
            {24, nullptr, true},
            {25, nullptr, true},
            {27, nullptr, true},
            {29, &CXMLDatabaseInfoBuilder::GetSQLScript, true},
        };
        for (const Group& group : groups) {
            if (group.type == 34) {
                // Stays false when the session has no such option, so kind 34 is read only on
                // request.
                bool convert = false;
                CVQDBOptionWrapper::GetOptSetParam<bool>(m_pSession.get(), "CONVERT_LF_KEYS", convert);
                CLogWrapper::WriteTraceF("\nConvert logical file keys option: %s.\n", convert ? "yes" : "no");
                if (!convert)
                    continue;
            }
            if (group.type == 27 && !TextFlag(m_pSession.get(), "CONVERT_COMMENTS", true))
                continue;
            Vqe::U8CString text, scratch;
            // A failed group does not end the loop: it is noted on the table and the next group is
            // still read. The scratch string takes the group's error text, which is not used here.
            const int built = BuildTable(table, text, scratch, group.type, group.writer);
            if (built < 0)
                NoteUnreadStructure(table, group.type);
            if (group.appended && !text.IsEmpty())
                out += text;
        }
    }
    // Outside the namesOnly test, so child scripts are written even when the groups are left out.
    AppendChildScripts(*this, *table, table, out);
    out += "</Table>";
    CLogWrapper::WriteTraceF("\nRead database structure result xml:\n%s\n", out.c_str());
    return 0;
}

// Reads one kind of child object and wraps what the writer makes of each in the group's element.
// Both output strings are replaced, not extended. A null table gives an empty text, an empty
// Errors element and 0.
int CXMLDatabaseInfoBuilder::BuildTable(std::shared_ptr<IVQDBObjectInfo> table, Vqe::U8CString& out,
                                        Vqe::U8CString& errors, std::int64_t objectType, ItemWriter writer)
{
    Vqe::U8CString collected;
    errors = "<Errors>";
    out.Empty();
    if (!table) {
        errors += "</Errors>";
        return 0;
    }
    try {
        auto started = std::chrono::steady_clock::now();
        Vqe::U8CString database, schema, name;
        GetObjectName(table, database, schema, name);
        auto groupEntry = m_GroupNames.find(objectType);
        Vqe::U8CString group = groupEntry == m_GroupNames.end() ? Vqe::U8CString() : groupEntry->second;
        out.AppendFormat("<%s>", group);
        Vqe::U8CString message;
        message.Format("Cannot retrieve list of %s for table %s.%s.", group, schema, name);

        int status = 0;
        std::shared_ptr<VQDBObjectList> list;
        bool catalogue = IsCatalogueDbms();
        status = BuilderStep(__func__, ErrorEntryOnFailure(message), [&] {
            auto tableInfo = table->cast<IVQDBTableInfo>();
            // Status 300 is treated as a failure throughout this step: for a table without the
            // interface, for get_Objects returning it, and for a success that brings no list.
            if (!tableInfo)
                throw StatusFailure{300};
            status = tableInfo->get_Objects(static_cast<long>(objectType), list, "%");
            if (status < 0 || status == 300)
                throw StatusFailure{status};
            if (!list)
                throw StatusFailure{300};
            list->Reset();
            std::shared_ptr<IVQDBObject> item;
            for (;;) {
                // Cleared before each call, so that an item from the previous round cannot be
                // written twice if get_Next succeeds without setting one.
                item.reset();
                status = list->get_Next(item);
                // 100 marks the end of the list and becomes 0, so that a normal end is not
                // returned as a status of its own.
                if (status == 100) {
                    status = 0;
                    break;
                }
                if (status < 0)
                    throw StatusFailure{status};
                Vqe::U8CString text;
                // The owner check applies only to these kinds on a catalogue source; everything
                // else goes straight to the writer, if there is one.
                if (IsFilteredKind(objectType) && catalogue) {
                    if (objectType == 17) {
                        auto column = item ? item->cast<IVQDBColumnInfo>() : nullptr;
                        if (column) {
                            Vqe::U8CString d, s, n;
                            GetObjectName(column, d, s, n);
                            bool belongs = Belongs(s, n, schema, name);
                            // A column that carries neither schema nor table name is accepted as
                            // this table's own. One that names another table is skipped.
                            if (writer && (belongs || (s.IsEmpty() && n.IsEmpty())))
                                (this->*writer)(item, table, text);
                        }
                    } else {
                        auto row = item ? item->cast<IVQDBExecuteDatabaseInfo>() : nullptr;
                        if (row) {
                            Vqe::U8CString d, s, n;
                            GetObjectName(row, d, s, n);
                            // Stricter than for columns: a row with empty owner names is skipped
                            // too, unless the table's own names are empty.
                            if (Belongs(s, n, schema, name))
                                row->get_XmlBody(text);
                        }
                    }
                } else if (writer && item) {
                    (this->*writer)(item, table, text);
                }
                if (!text.IsEmpty()) {
                    out += text;
                    // Holds the items without the group's tags, because the hand-back below wraps
                    // them in a Result element instead.
                    collected += text;
                }
            }
            return status;
        });
        // Written after the step, so the group is also closed when the step returns a failure
        // status.
        out.AppendFormat("</%s>", group);
        // The list is null if the step failed before get_Objects filled it.
        if (list) {
            unsigned long read = 0, cached = 0;
            list->get_Count(read, cached);
            CLogWrapper::WriteTraceF("\n\tTotal readed %s: %zd readed, %zd cached\n",
                                     VQDBIdentifierTypeToString(static_cast<std::uint64_t>(objectType)).c_str(),
                                     static_cast<ssize_t>(read), static_cast<ssize_t>(cached));
            // This is the list's own read count, not the number of columns that passed the owner
            // check above.
            if (objectType == 17)
                CVQDBOptionWrapper::SetOptSetParam<unsigned long>(Options(table.get()), "COLUMN_COUNT", read);
        }
        if (IsHandBackKind(objectType) && catalogue) {
            // The rows written so far are dropped from the output and replaced by an empty group,
            // since the table receives them through CreateObjects. With no matching row, the flags
            // and the cache entry below are not set.
            out.Format("<%s></%s>", group, group);
            if (collected.IsEmpty())
                return status;
            collected = Vqe::U8CString("<Result>") + collected + "</Result>";
            CLogWrapper::WriteTraceF("\n\txml body ---> %s\n", collected.c_str());
            if (auto tableInfo = table->cast<IVQDBTableInfo>())
                tableInfo->CreateObjects(static_cast<long>(objectType), collected);
            if (objectType == 22)
                CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(Options(table.get()), "TAB_WITH_FK", "1");
            if (objectType == 21)
                CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(Options(table.get()), "TAB_WITH_PK", "1");
            // The cache entry for this kind and table is an empty list; the rows themselves have
            // gone to the table above.
            m_pSession->AddObjectsToCache(static_cast<long>(objectType), database.c_str(), schema.c_str(), name.c_str(),
                                          std::make_shared<CVQDBUnknownList>());
        }
        // The steady clock measures the duration, so a change of the system time cannot distort
        // it; the wall clock serves only the stamp. The division cuts off fractions: 2500000 ns is
        // logged as 2.
        auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - started);
        CLogWrapper::WriteTraceF("\nFINISHED Build Table %s (result: %d, %ld msec)", group.c_str(), status,
                                 static_cast<long>(elapsed.count() / 1000000));
        std::time_t now = std::time(nullptr);
        char stamp[64] = {0};
        std::tm local{};
        // localtime_r fills the local variable, whereas localtime would use a buffer shared
        // between threads.
        localtime_r(&now, &local);
        std::strftime(stamp, sizeof stamp, "%a %b %d %H:%M:%S %Y", &local);
        CLogWrapper::WriteTraceF("\nTimestamp: %s\n", stamp);
        errors += "</Errors>";
        return status;
    } catch (...) {
        // Catches what is thrown outside the step, for example while the names are read. GetTable
        // treats the -1 like any other failed group.
        CLogWrapper::WriteTraceF("\ncatch BuildTable exception: %s\n", Vqe::CurrentExceptionText().c_str());
        return -1;
    }
}

// The writer for kind 26. BuildTable ignores a writer's result, so an item that returns -1 here
// simply adds no text to the group.
int CXMLDatabaseInfoBuilder::GetTablePartition(std::shared_ptr<IVQDBObject> item, std::shared_ptr<IVQDBObjectInfo>,
                                               Vqe::U8CString& out)
{
    if (!item)
        return -1;
    return BuilderStep(__func__, StatusAsIs, [&] {
        out.Empty();
        auto partition = item->cast<IVQDBPartitionInfo>();
        if (!partition)
            return -1;
        // The raw pointer is only borrowed by the lambdas; partition keeps the object alive until
        // all four texts are read.
        auto* p = partition.get();
        Vqe::U8CString type = ReadText([p](char* b, unsigned long s, unsigned long* l) { return p->get_PartitionType(b, s, l); });
        Vqe::U8CString column = ReadText([p](char* b, unsigned long s, unsigned long* l) { return p->get_PartitionColumn(b, s, l); });
        Vqe::U8CString name = ReadText([p](char* b, unsigned long s, unsigned long* l) { return p->get_PartitionName(b, s, l); });
        Vqe::U8CString text = ReadText([p](char* b, unsigned long s, unsigned long* l) { return p->get_PartitionText(b, s, l); });
        out.Format("<Partition partition_type=\"%s\" partition_column=\"%s\" partition_name=\"%s\" "
                   "partition_text=\"%s\" />",
                   Esc(type), Esc(column), Esc(name), Esc(text));
        return 0;
    });
}

// Writes an object as an element named by its XMLName option, with its children nested inside. An
// object named Script without attributes or children gives <Script ></Script>. A null item, or one
// without the interface, gives an empty text and 0.
int CXMLDatabaseInfoBuilder::GetSQLScript(std::shared_ptr<IVQDBObject> item, std::shared_ptr<IVQDBObjectInfo> parent,
                                          Vqe::U8CString& out)
{
    out.Empty();
    auto object = item ? item->cast<IVQDBObjectInfo>() : nullptr;
    if (!object)
        return 0;
    Vqe::U8CString elementName = TextOption(Options(object.get()), "XMLName");
    out = "<";
    out += elementName;
    out += " ";
    out += AttrBuilder(*object->get_XMLAttributes());
    out += ">";
    AppendChildScripts(*this, *object, parent, out);
    out += "</";
    out += elementName;
    out += ">";
    return 0;
}

// Pairs names and values by position. Names ID and NAME with the single value 7 give <Row ID="7"
// NAME="" />; values beyond the last name are not written.
int CXMLDatabaseInfoBuilder::GetTableExecuteDatabase(std::shared_ptr<IVQDBObject> item, Vqe::U8CString& out)
{
    if (!item)
        return -1;
    out.Empty();
    auto row = item->cast<IVQDBExecuteDatabaseInfo>();
    if (!row)
        return -1;
    std::deque<Vqe::U8CString> values;
    std::list<Vqe::U8CString> names;
    row->get_ColumnList(values);
    row->get_ColumnNames(names);
    out = "<Row ";
    std::size_t i = 0;
    // Taken by value because the name may be trimmed below.
    for (Vqe::U8CString columnName : names) {
        auto dbms = SessionVersion().dbmsType;
        // InterBase and Firebird pad fixed-length character values with blanks, which would
        // otherwise end up in the attribute names and values.
        bool trim = dbms == VQDB_DB_INTERBASE || dbms == VQDB_DB_FIREBIRD;
        if (trim)
            columnName.TrimRight();
        if (!columnName.IsEmpty())
            out += Esc(columnName);
        out += "=\"";
        // A row shorter than its name list gives empty values, never a read
        // past its end.
        Vqe::U8CString value = i < values.size() ? values[i] : Vqe::U8CString();
        if (trim)
            value.TrimRight();
        if (!value.IsEmpty())
            out += Esc(value);
        out += "\" ";
        ++i;
    }
    out += "/>";
    CLogWrapper::WriteTraceF("\t%s\n", out.c_str());
    return 0;
}

// Leaves its result in m_Xml and m_Errors, replacing what an earlier call put there. Unlike
// GetTable, it does not note a failure on the table, so the caller has to check the status.
int CXMLDatabaseInfoBuilder::BuildTableColumns(std::shared_ptr<IVQDBObjectInfo> table)
{
    return BuildTable(table, m_Xml, m_Errors, 17, &CXMLDatabaseInfoBuilder::GetTableColumn);
}

// Depends on the table having been registered under kind 0, as GetTable does. If the lookup gives
// null, the result is an empty m_Xml and 0, not an error.
int CXMLDatabaseInfoBuilder::BuildTableColumns(const char* schema, const char* name)
{
    return BuildTableColumns(GetObjectFromMap(0, schema, name));
}

// Shares m_Xml and m_Errors with BuildTableColumns, so the result of one must be taken before the
// other is called.
int CXMLDatabaseInfoBuilder::BuildTableSqlScriptts(std::shared_ptr<IVQDBObjectInfo> table)
{
    return BuildTable(table, m_Xml, m_Errors, 29, &CXMLDatabaseInfoBuilder::GetSQLScript);
}
