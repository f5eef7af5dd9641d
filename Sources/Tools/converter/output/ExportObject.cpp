// Between the object model and the table scripts: the converted texts of a
// run of a table's sub-objects gathered into one text, and the reading of
// the tables' columns and sub-objects kind by kind, one log line per kind.
#include "driver/Morvane.h"

#include "output/OutputOptions.h"

#include "dbinfoxml/XMLDatabaseInfoBuilder.h"
#include "dbms/DbInfoAccessors.h"
#include "dbms/VQDBObjectTypes.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBErrorInfo.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "runtime/logging/LogWrapper.h"

#include <cctype>
#include <chrono>
#include <set>

namespace output {

// Bytes from 0x80 up count as part of a word, so a name next to a multi-byte UTF-8 letter is not
// taken for a whole identifier. The parameter is unsigned because std::isalnum is undefined for
// negative values other than EOF.
bool IsIdentifierChar(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c == '#' || c >= 0x80; }

// Every occurrence of `name` that stands as a whole identifier (not inside
// a longer word) replaced by `by`.
std::string ReplaceIdentifier(const std::string& text, const std::string& name, const std::string& by)
{
    // An empty name would be found at every position of the text.
    if (name.empty())
        return text;
    std::string out;
    std::size_t from = 0;
    // The search goes on one character after the last hit, so a rejected hit cannot hide a valid
    // one that overlaps it; hits that begin inside a part already replaced are skipped by the test
    // against `from`. In "DROP TABLE emp; -- emp_hist" the hit at 11 is followed by ";" and
    // replaced, which sets `from` to 14, while the hit at 19 is followed by "_" and stays.
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
        if (at < from)
            continue;
        const bool before = at > 0 && IsIdentifierChar(static_cast<unsigned char>(text[at - 1]));
        const std::size_t end = at + name.size();
        const bool after = end < text.size() && IsIdentifierChar(static_cast<unsigned char>(text[end]));
        if (before || after)
            continue;
        // Copies the untouched text since the last replacement, then the new name. Rejected hits
        // need no copying of their own, as they are part of the next stretch or of the tail.
        out += text.substr(from, at - from) + by;
        from = end;
    }
    return out + text.substr(from);
}

} // namespace output

// Appends to `text` without clearing it, in the order of the half-open range, and returns 0
// whatever was skipped.
int Morvane::ExportObject(Vqe::U8CString& text, VQDBObjectInfoList::iterator first, VQDBObjectInfoList::iterator last)
{
    CLogWrapper::WriteTrace("\nEntered ExportObject\n");
    const std::string exportData = output::Lower(output::Text(m_spDatabaseSession, "EXPORT_DATA").str());
    const std::int64_t target = GetOutTargetDB().dbmsType;
    const std::int64_t source = GetInSourceDB().dbmsType;
    // Holds the tables whose drop was met in this call. It is local, so a later call for the same
    // table writes the drop again.
    std::set<Vqe::U8CString> dropped;
    for (auto it = first; it != last; ++it) {
        const auto& object = *it;
        if (output::Flag(object, "Exclude"))
            continue;
        const Vqe::U8CString kind = output::Text(object, "XMLName");
        Vqe::U8CString script = output::Text(object, "TargetScript");
        // Trimming comes before the test for emptiness, so a script of blanks and line ends is
        // skipped like an empty one.
        script.Trim();
        if (script.IsEmpty())
            continue;
        CLogWrapper::WriteTraceF("\nExportObject [%s][%s]\n", kind.c_str(), script.c_str());
        if (kind == "DropTable") {
            const Vqe::U8CString table(output::XmlAttribute(object, "table"));
            // The key is the table's name before renaming. It is entered ahead of the COMMENTED
            // test, so a commented drop also holds back a later drop of the same table; an
            // excluded or blank one was skipped earlier and does not.
            if (!dropped.insert(table).second)
                continue;
            const Vqe::U8CString renamed = output::Text(object, "RENAMED");
            // The script still carries the old name, so whole occurrences of it are exchanged
            // here. The comparison is by case: the "table" attribute has to be spelled as in the
            // script.
            if (!renamed.IsEmpty())
                script = output::ReplaceIdentifier(script.str(), table.str(), renamed.str());
            int commented = 0;
            CVQDBOptionWrapper::GetParam(object, "COMMENTED", commented);
            if (commented == 1)
                continue;
            if (target == VQDB_DB_ORA && source != VQDB_DB_ORA)
                script += "\n/";
        }
        // Unique constraints get the same marker line as check constraints, although its text
        // names only the latter. Anything that splits the output on this line depends on its exact
        // wording.
        if ((kind == "CheckConstraint" || kind == "UniqueConstraint") && target == VQDB_DB_TERADATA && exportData == "1")
            text += "----CREATE CHECK CONSTRAINT SCRIPT DELIMITER-----\n";
        // The whole trimmed script is compared, so "go" is left out and "GO;" is written.
        if (source == VQDB_DB_FIREBIRD && script.CollateNoCase("GO") == 0)
            continue;
        // One line end before and two after each script leave two empty lines between neighbours.
        // The expected texts in the tests count these line ends exactly.
        text += "\n";
        text += script;
        text += "\n\n";
    }
    CLogWrapper::WriteTraceF("\nEntered ExportObject [%s]\n", text.c_str());
    return 0;
}

// These kinds are read from the table's combined list, number 29, instead of a list of their own.
// ReadTableObjectStructure asks this to choose the list, to judge a failed call and to decide how
// members are counted, so a kind added here changes all three.
bool Morvane::RealTableObject(unsigned long kind)
{
    return kind == 21 || kind == 22 || kind == 24 || kind == 25 || kind == 27 || kind == 33;
}

namespace {

// The label ends up in the closing line, as in "OK (2 keys, ...)", and in the trace. Primary and
// foreign keys share one label, as do the two kinds of constraint, so the heading logged before
// the read is what tells them apart.
const char* KindLabel(unsigned long kind)
{
    switch (kind) {
    case 17: return "columns";
    case 18: return "defaults";
    case 19: return "identities";
    case 20: return "largest values";
    case 21:
    case 22: return "keys";
    case 24:
    case 25: return "constraints";
    case 27: return "comments";
    case 30: return "rule bindings";
    case 31: return "default bindings";
    case 33: return "indexes";
    default: return "objects";
    }
}

// Asks twice: the first call, with no buffer, yields the length, and the second fills a buffer one
// byte longer to hold the terminator. `error` must not be null; the caller tests it first.
std::string ErrorText(const std::shared_ptr<IVQDBErrorInfo>& error, bool description)
{
    unsigned long length = 0;
    if (description)
        error->get_Description(nullptr, 0, &length);
    else
        error->get_NativeInfo(nullptr, 0, &length);
    std::string buffer(length + 1, '\0');
    if (description)
        error->get_Description(buffer.data(), static_cast<unsigned long>(buffer.size()), &length);
    else
        error->get_NativeInfo(buffer.data(), static_cast<unsigned long>(buffer.size()), &length);
    // Cuts the string at its first zero byte, so the spare byte and anything after the terminator
    // do not reach the log.
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}

} // namespace

// Reads one kind for the whole list of tables. When the walk ends by itself the result is the last
// code of get_Next, not 0; it is 300 when the source does not support the kind and -1 when the
// read was broken off. A null list returns 0 and leaves `status` as it was.
int Morvane::ReadTableObjectStructure(VQDBObjectInfoListPtr tables, bool unknownList, unsigned long kind,
                                      Vqe::U8CString* status)
{
    const char* label = KindLabel(kind);
    const auto started = std::chrono::steady_clock::now();
    if (!tables)
        return 0;
    // With a `status` the outcome is kept for the caller, who can log it later under a heading of
    // its choice; without one it goes to the log file at once.
    auto report = [&](const std::string& line) {
        if (status)
            *status += line.c_str();
        else
            CLogWrapper::WriteLogFile(line.c_str());
    };
    const DB_VERSION_INFO source = GetInSourceDB();
    const DB_VERSION_INFO target = GetOutTargetDB();
    const bool aseSource = source.dbmsType == VQDB_DB_SYBASE && source.dbmsSubType == 1;
    const bool aseTarget = target.dbmsType == VQDB_DB_SYBASE && target.dbmsSubType == 1;
    // The list keeps its position between calls, so it is rewound here and again at the end.
    // Without that the next kind would find no tables left.
    tables->Reset();
    CLogWrapper::WriteTraceF("\nstrObjectType - %s", label);
    int found = 0;
    // Set once an error line for a table has been written. From then on neither another "Failed"
    // nor the closing line is reported.
    bool reported = false;
    int result = 0;
    const char* listName = unknownList ? "UnknownList" : "";
    std::shared_ptr<IVQDBObjectInfo> item;
    while ((result = tables->get_Next(item)) == 0) {
        auto table = std::dynamic_pointer_cast<IVQDBTableInfo>(item);
        if (!table)
            continue;
        CLogWrapper::WriteTraceF("\nRead %s: %s.%s", label, table->get_SchemaName().c_str(),
                                 table->get_ObjectName().c_str());
        std::shared_ptr<VQDBObjectList> list;
        int code = 0;
        if (RealTableObject(kind)) {
            // The combined list holds sub-objects of several kinds, so each of these kinds asks
            // for it again and counts only its own members below.
            code = table->get_Objects(29, list, nullptr);
        } else {
            code = table->get_Objects(static_cast<long>(kind), list, listName);
            if (list && kind == 18) {
                unsigned long count = 0;
                unsigned long cached = 0;
                list->get_Count(count, cached);
                CLogWrapper::WriteTraceF("\nRead columns: %zd, %zd", static_cast<std::size_t>(count),
                                         static_cast<std::size_t>(cached));
            }
            if (list && (kind == 30 || kind == 31)) {
                // The binding list only serves to create the objects. After that `list` and `code`
                // are replaced by those of the combined list, and everything below works on the
                // latter.
                table->CreateObjects(static_cast<long>(kind), list);
                code = table->get_Objects(29, list, nullptr);
                // Rule clauses are adjusted for every SQL Server or ASE source whatever the
                // target, default clauses only between SQL Server and ASE, in either direction.
                const bool rules = kind == 30 && (source.dbmsType == VQDB_DB_MSSQL || aseSource);
                const bool defaults = kind == 31 && ((target.dbmsType == VQDB_DB_MSSQL && aseSource) ||
                                                     (source.dbmsType == VQDB_DB_MSSQL && aseTarget));
                if ((rules || defaults) && m_spDatabaseSession) {
                    VQDBObjectInfoListPtr cached;
                    m_spDatabaseSession->GetObjectsFromCache(cached, rules ? 10 : 11, false);
                    if (cached) {
                        const char* marker = rules ? "__rule_end_del__" : "__default_end_del__";
                        for (const auto& object : CreateFlatObjectList(cached)) {
                            Vqe::U8CString clause(output::XmlAttribute(object, "clause"));
                            // Replace gives the number of markers exchanged, so the attribute is
                            // written back only when the clause changed. The block runs for each
                            // table, and a clause that has lost its markers is left alone the next
                            // time.
                            if (clause.Replace(marker, "\n") > 0)
                                object->Set_XMLAttributes_attrib("clause", clause.c_str());
                        }
                    }
                }
            }
            // A list that failed to open is a failed read of this table,
            // not one with nothing in it.
            if (!list && code >= 0)
                continue;
        }
        // A -1 that comes with a list, or for a kind of the combined list, ends the read for all
        // remaining tables. Without a list the other kinds go on to the failure handling below,
        // which can fail this table alone.
        if (code == -1 && (list || RealTableObject(kind))) {
            CLogWrapper::WriteTraceF("\nstrObjectType - %s - null data", label);
            result = -1;
            break;
        }
        // One table answering 300 speaks for the whole source: the remaining tables are not asked.
        if (code == 300) {
            CLogWrapper::WriteTraceF("\nstrObjectType - %s - not supported ", label);
            result = 300;
            break;
        }
        bool tableFailed = false;
        // Does not set `reported`; that happens after the table's own error line. So the first
        // failure gives "Failed" followed by the line with the table's name and cause, and later
        // tables add only their line.
        auto fail = [&] {
            CLogWrapper::WriteTrace("\nRead failed");
            if (!reported)
                report("Failed");
            tableFailed = true;
        };
        if (code < 0)
            fail();
        if (list) {
            int items = 0;
            std::shared_ptr<IVQDBObject> member;
            int next = 0;
            // A positive code, such as 100, is the normal end of the list and a negative one a
            // failed read. Members read before the failure stay in the count.
            while ((next = list->get_Next(member)) == 0) {
                ++items;
                // In the combined list a member counts only if its "XMLName" maps to the kind
                // asked for: a primary key, a foreign key and another primary key give 3 items but
                // 2 found for kind 21. A list of the kind's own counts in full.
                if (RealTableObject(kind) || kind == 30 || kind == 31) {
                    auto info = member ? member->cast<IVQDBObjectInfo>() : nullptr;
                    if (info && VQDBIdentifierStringToType(output::Text(info, "XMLName")) == static_cast<long>(kind))
                        ++found;
                } else {
                    ++found;
                }
            }
            CLogWrapper::WriteTraceF("\nRead %d", items);
            if (next < 0)
                fail();
        }
        if (tableFailed) {
            CLogWrapper::WriteTrace("\nRead errors");
            const Vqe::U8CString fullName = GetObjectFullName(0, item);
            std::shared_ptr<IVQDBErrorInfo> error;
            if (m_spDatabaseSession)
                m_spDatabaseSession->get_LastError(error);
            // A table read in part would be written as if whole (a failed
            // read can leave it without its columns): the table is failed
            // when its turn comes, with what was read and why.
            Vqe::U8CString earlier;
            CVQDBOptionWrapper::GetParam(item, "StructureReadError", earlier);
            const char* part = CXMLDatabaseInfoBuilder::TableStructurePart(static_cast<std::int64_t>(kind));
            // Only the first unread part of a table is kept, since a value already set is not
            // overwritten. Nothing is noted when the kind has no part name or the table's
            // structure does not count as unread for it.
            if (earlier.IsEmpty() && part && CXMLDatabaseInfoBuilder::IsUnreadStructure(item, static_cast<std::int64_t>(kind))) {
                std::string cause = error ? ErrorText(error, true) + " " + ErrorText(error, false) : std::string();
                // The cause has to fit on one line, so line ends and tabs become blanks, and
                // trailing blanks and semicolons are cut: "timeout;" followed by a line end
                // becomes "timeout".
                for (char& c : cause)
                    if (c == '\n' || c == '\r' || c == '\t')
                        c = ' ';
                while (!cause.empty() && (cause.back() == ' ' || cause.back() == ';'))
                    cause.pop_back();
                const std::string text = std::string(part) + ": " +
                                         (cause.empty() ? std::string("the source gave no reason") : cause);
                CVQDBOptionWrapper::SetParam(item, "StructureReadError", Vqe::U8CString(text.c_str()));
            }
            if (!error) {
                // A list that could not be opened fails its table alone.
                if (!list && !RealTableObject(kind))
                    continue;
                // With a list at hand, or for a combined kind, a failure without any error object
                // ends the whole read. This exit passes over the closing line and the final Reset;
                // the Reset at the start of the next call makes up for the latter.
                CLogWrapper::WriteLogF(TRACE_ERROR, "", 0, 0, "%s", "ReadTableObject");
                return -1;
            }
            report("\n\t" + fullName.str() + " - " + ErrorText(error, true) + " " + ErrorText(error, false));
            reported = true;
        }
    }
    const long elapsed = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count());
    CLogWrapper::WriteTraceF("\n\tReading %s time: %ld msec\n", label, elapsed);
    if (!reported) {
        if (result == 300) {
            // The kind is remembered for later questions about support, not only logged. This is
            // reached only if no table had reported an error before.
            m_notSupported.insert(static_cast<long>(kind));
            report("Not supported");
        } else if (result < 0) {
            report("Failed");
        } else {
            Vqe::U8CString line;
            line.Format("OK (%d %s, %ld msec )", found, label, elapsed);
            report(line.str());
        }
    }
    tables->Reset();
    return result;
}

// Reads all kinds in a fixed order. Defaults, identities and largest values are read ahead of the
// columns, but their outcomes are held in strings so that the log can show them under headings
// that come after the columns.
void Morvane::ReadTableObjects(VQDBObjectInfoListPtr tables, bool unknownList)
{
    if (!tables)
        return;
    Vqe::U8CString defaults;
    Vqe::U8CString identities;
    Vqe::U8CString identityMaxima;
    CLogWrapper::WriteLog("\nReading columns info:  ");
    ReadTableObjectStructure(tables, unknownList, 18, &defaults);
    ReadTableObjectStructure(tables, unknownList, 19, &identities);
    ReadTableObjectStructure(tables, unknownList, 20, &identityMaxima);
    CLogWrapper::WriteLog("\nReading columns...");
    // Without a status string the outcome of the columns goes to the log file, while the headings
    // go through WriteLog. The same holds for the kinds in the table below and for the bindings.
    ReadTableObjectStructure(tables, unknownList, 17, nullptr);
    CLogWrapper::WriteLog("\nReading default values...");
    CLogWrapper::WriteLog(defaults.c_str());
    const DB_VERSION_INFO source = GetInSourceDB();
    const DB_VERSION_INFO target = GetOutTargetDB();
    // The comparison is with the exact text that ReadTableObjectStructure reports for code 300, so
    // the two have to change together. The identities are read for an Oracle source too; only
    // their log lines are left out.
    if (source.dbmsType != VQDB_DB_ORA && identities != "Not supported") {
        CLogWrapper::WriteLog("\nReading identity properties...");
        CLogWrapper::WriteLog(identities.c_str());
    }
    // The largest values the identities continue after: a table whose
    // maximum was not read is failed, and the log says which and why.
    if (identityMaxima != "Not supported") {
        CLogWrapper::WriteLog("\nReading the largest identity values...");
        CLogWrapper::WriteLog(identityMaxima.c_str());
    }
    // The order here is the order of the headings in the log, which the tests check. All six kinds
    // come from the combined list.
    static const std::pair<const char*, unsigned long> kKinds[] = {
        {"\nReading primary keys...", 21},       {"\nReading foreign keys...", 22}, {"\nReading unique constraints...", 24},
        {"\nReading check constraints...", 25}, {"\nReading indexes...", 33},      {"\nReading comments...", 27},
    };
    for (const auto& [heading, kind] : kKinds) {
        CLogWrapper::WriteLog(heading);
        ReadTableObjectStructure(tables, unknownList, kind, nullptr);
    }
    const bool aseSource = source.dbmsType == VQDB_DB_SYBASE && source.dbmsSubType == 1;
    const bool aseTarget = target.dbmsType == VQDB_DB_SYBASE && target.dbmsSubType == 1;
    // InterBase and Firebird sources have their rule bindings read as well, but the exchange of
    // clause markers in ReadTableObjectStructure leaves them out.
    if (source.dbmsType == VQDB_DB_INTERBASE || source.dbmsType == VQDB_DB_FIREBIRD ||
        source.dbmsType == VQDB_DB_MSSQL || aseSource) {
        CLogWrapper::WriteLog("\nReading rule bindings...");
        ReadTableObjectStructure(tables, unknownList, 30, nullptr);
    }
    // This is the same pairing of SQL Server and ASE under which ReadTableObjectStructure adjusts
    // the default clauses; a new pair has to be added in both places.
    if ((aseSource && target.dbmsType == VQDB_DB_MSSQL) || (source.dbmsType == VQDB_DB_MSSQL && aseTarget)) {
        CLogWrapper::WriteLog("\nReading default bindings...");
        ReadTableObjectStructure(tables, unknownList, 31, nullptr);
    }
}
