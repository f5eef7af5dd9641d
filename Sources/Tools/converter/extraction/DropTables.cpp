#include "extraction/DropTables.h"

#include "dbms/IdentifierRules.h"
#include "dbms/NameSplitting.h"

#include <string>

bool operator<(const DropTableKey& a, const DropTableKey& b)
{
    const std::uint64_t left[] = {static_cast<std::uint64_t>(a.sourceType), static_cast<std::uint64_t>(a.sourceSubType),
                                  static_cast<std::uint64_t>(a.targetType), static_cast<std::uint64_t>(a.targetSubType)};
    const std::uint64_t right[] = {static_cast<std::uint64_t>(b.sourceType), static_cast<std::uint64_t>(b.sourceSubType),
                                   static_cast<std::uint64_t>(b.targetType), static_cast<std::uint64_t>(b.targetSubType)};
    for (int i = 0; i < 4; ++i)
        if (left[i] != right[i])
            return left[i] < right[i];
    return false;
}

namespace DropTables {

namespace {

// Oracle (any subtype) to Sybase ASE: the foreign keys that reference the
// table are dropped first, then the table when it exists.
constexpr const char* kOracleToSybaseAse =
    "BEGIN\n"
    "DECLARE cur cursor \n"
    "for \n"
    "  select o.name, t.name from sysreferences r\n"
    "  join sysobjects o on o.id = r.constrid and r.reftabid= OBJECT_ID(N'%s')\n"
    "  join sysconstraints c on c.constrid = r.constrid\n"
    "  join sysobjects t on t.id = c.tableid\n"
    "\n"
    "end\n"
    "\n"
    "go\n"
    "DECLARE @SQL VARCHAR(1024)\n"
    "DECLARE @constraint varchar(500)\n"
    "DECLARE @table varchar(500)\n"
    "open cur\n"
    "fetch cur into @constraint,@table \n"
    "  while @@sqlstatus = 0\n"
    "  begin\n"
    "\n"
    "    select @SQL = 'alter table '+@table+' drop constraint '+@constraint\n"
    "    exec( @SQL)\n"
    "    fetch cur into @constraint,@table\n"
    "  end\n"
    "close cur\n"
    "deallocate cursor cur\n"
    "GO\n"
    "\n"
    "IF EXISTS(SELECT * FROM dbo.sysobjects where id = object_id(N'%s') and type = 'U')\n"
    " drop  table %s\n"
    "\n"
    "GO";

std::string Doubled(const std::string& text, char quote)
{
    std::string out;
    for (char c : text) {
        out += c;
        if (c == quote)
            out += quote;
    }
    return out;
}

std::string QuotedIdentifier(const Vqe::U8CString& name, const DB_VERSION_INFO& target)
{
    const unsigned open = GetDBMSEncloseCharOpen(target);
    const unsigned close = GetDBMSEncloseCharClose(target);
    const char openChar = open ? static_cast<char>(open) : '"';
    const char closeChar = close ? static_cast<char>(close) : '"';
    std::string out;
    for (const Vqe::U8CString& part : SplitObjectName(name, target)) {
        if (!out.empty())
            out += ".";
        out += openChar + Doubled(TrimDelimited(part).str(), closeChar) + closeChar;
    }
    return out;
}

} // namespace

const std::map<DropTableKey, const char*> DropTablesMap = {
    {{VQDB_DB_ORA, -1, VQDB_DB_SYBASE, 1}, kOracleToSybaseAse},
};

const char* Find(const DB_VERSION_INFO& source, const DB_VERSION_INFO& target)
{
    for (std::int64_t subtype : {source.dbmsSubType, std::int64_t{-1}}) {
        const auto row = DropTablesMap.find({source.dbmsType, subtype, target.dbmsType, target.dbmsSubType});
        if (row != DropTablesMap.end())
            return row->second;
    }
    return nullptr;
}

Vqe::U8CString Fill(const char* format, const Vqe::U8CString& name, const DB_VERSION_INFO& target)
{
    const std::string text = format ? format : "";
    std::string out;
    std::size_t start = 0;
    for (std::size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s", start)) {
        out += text.substr(start, at - start);
        const bool inLiteral = at >= 3 && text.compare(at - 3, 3, "(N'") == 0;
        out += inLiteral ? Doubled(name.str(), '\'') : QuotedIdentifier(name, target);
        start = at + 2;
    }
    out += text.substr(start);
    return Vqe::U8CString(out);
}

} // namespace DropTables
