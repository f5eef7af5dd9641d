// The Column element of a table's Columns group, with the identity start
// value worked out for the target, and the marker-delimited text forms of a
// table head and its columns.
#include "dbinfoxml/XMLDatabaseInfoBuilder.h"

#include "dbinfoxml/BuilderText.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/rules/PcreRegex.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

using namespace VQDB::XmlBuilderDetail;

namespace {

// Builds the text of one column, as a Column element or as marker-delimited text, and walks a
// table's object lists for the marker form. GetTableColumn and GetTableColumnStr both start with
// OpenColumn. For an identity column GetTableColumn then calls ComputeIdentityStart, which leaves
// its result in the column's own IdentityStart option, so it has to run before that option is read
// for the start tag. GetTableColumnStr writes the option as it finds it. The list forms reach
// BuildTableStr through TablePartStr; it hands each item to a member writer, and failures of the
// list go into the builder's m_Errors.
IVQDBOptionSet* Options(IVQDBObjectInfo* object) { return static_cast<IVQDBOptionSet*>(object); }

// The whole text as a base-10 integer; an empty text counts as 0 (as an
// absent option does), anything else that is not an integer as none.
std::optional<std::int64_t> WholeInteger(const Vqe::U8CString& text)
{
    // The blanks go first because strtoll skips leading ones but stops at trailing ones, and "42 "
    // would then fail the end test below.
    Vqe::U8CString trimmed = text;
    trimmed.Trim();
    if (trimmed.IsEmpty())
        return 0;
    // strtoll sets errno on overflow and does not clear it on success, so a value left by an
    // earlier call would look like a failure here.
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(trimmed.c_str(), &end, 10);
    // Three ways to be no integer: out of range, no digits at all, or text left over. "12.5" stops
    // at the point and gives none, and so does a number of twenty nines.
    if (errno != 0 || end == trimmed.c_str() || *end != '\0')
        return std::nullopt;
    return static_cast<std::int64_t>(value);
}

// strtod's reading: the leading number, 0 when there is none.
double LeadingNumber(const Vqe::U8CString& text) { return std::strtod(text.c_str(), nullptr); }

// strtoll's reading: the leading integer, 0 when there is none, and the nearest 64-bit limit when
// it is out of range. "12.7" gives 12.
std::int64_t LeadingInteger(const Vqe::U8CString& text) { return std::strtoll(text.c_str(), nullptr, 10); }

// Writes a double without decimals or exponent, so 1e20 comes out as all its digits. A plain int
// fits this overload and the 64-bit one equally well, so callers cast it to std::int64_t first.
Vqe::U8CString FormatWhole(double value)
{
    Vqe::U8CString text;
    text.Format("%.0lf", value);
    return text;
}

Vqe::U8CString FormatWhole(std::int64_t value)
{
    // The cast makes the argument match %lld also where std::int64_t is a long.
    Vqe::U8CString text;
    text.Format("%lld", static_cast<long long>(value));
    return text;
}

// Progress descriptive values: without their single quotes, escaped, with
// line ends spelt out so that the attribute stays on one line.
Vqe::U8CString ProgressValue(Vqe::U8CString value)
{
    // The value is a copy, so trimming it leaves the caller's text alone; GetTableColumn passes
    // its default value here after using it for the default attribute.
    value.Trim("'");
    value = VQDBEscapeXML(value.c_str());
    // A line feed becomes the two characters backslash and n, not the character reference that Esc
    // writes.
    value.Replace("\n", "\\n");
    value.Replace("\r", "\\r");
    return value;
}

// Reads one text getter of a column through ReadText. A macro is needed because the getter is
// given by its member name; the pointer is copied into the lambda under a name of its own, so a
// structured binding can be passed as well.
#define COLUMN_TEXT(column, getter)                                                                                \
    ReadText([c = (column)](char* b, unsigned long s, unsigned long* l) { return c->getter(b, s, l); })

// What both forms of a column element read first: the column an item of a
// column list stands for, its options, its name and its default value. out
// is emptied once there is an item.
struct OpenedColumn {
    // Holds the column alive; the two raw pointers below point into the same object and are valid
    // only as long as this one is.
    std::shared_ptr<IVQDBColumnInfo> column;
    IVQDBColumnInfo* c;
    IVQDBOptionSet* options;
    Vqe::U8CString name;
    Vqe::U8CString defaultValue;
};

std::optional<OpenedColumn> OpenColumn(const std::shared_ptr<IVQDBObject>& item, Vqe::U8CString& out)
{
    if (!item)
        return std::nullopt;
    // Emptied before the cast, so an item that is no column leaves no old text behind. A null item
    // has already returned above with out untouched.
    out.Empty();
    auto column = item->cast<IVQDBColumnInfo>();
    if (!column)
        return std::nullopt;
    IVQDBColumnInfo* c = column.get();
    return OpenedColumn{column, c, Options(c), COLUMN_TEXT(c, get_ColumnName), COLUMN_TEXT(c, get_DefaultValue)};
}

} // namespace

// Works out the value the target's identity should start from, so that new rows do not meet the
// keys copied over, and stores it in the column's IdentityStart option. A DB2 source follows its
// row count and increment, other sources the largest key plus one; a DB2 source with a Redshift
// target keeps its option unchanged.
void CXMLDatabaseInfoBuilder::ComputeIdentityStart(IVQDBColumnInfo* column, const Vqe::U8CString& columnName,
                                                   std::shared_ptr<IVQDBObjectInfo> table)
{
    IVQDBOptionSet* options = Options(column);
    // Without a session this stays as constructed, and the Redshift tests below then work on that
    // value.
    DB_VERSION_INFO target;
    if (m_pSession)
        CVQDBOptionWrapper::GetOptSetParam<DB_VERSION_INFO>(m_pSession.get(), "TargetDB", target);
    Vqe::U8CString startText = TextOption(options, "IdentityStart");
    Vqe::U8CString maxText = TextOption(options, "IdentityMax");
    bool db2 = m_Version.dbmsType == VQDB_DB_DB2;

    if (target.dbmsType != VQDB_DB_REDSHIFT && db2) {
        std::int64_t identityMax = LeadingInteger(maxText);
        std::int64_t identityMaxVal = LeadingInteger(TextOption(options, "IdentityMaxVal"));
        std::int64_t identityInc = LeadingInteger(TextOption(options, "IdentityInc"));
        unsigned long rows = 0;
        if (table)
            CVQDBOptionWrapper::GetOptSetParam<unsigned long>(Options(table.get()), "RowsCount", rows);
        std::int64_t start = LeadingInteger(startText);
        // Only a table with rows moves the start; an empty one, or a null table, keeps the
        // declared start. With IdentityMax 40, IdentityInc 5 and IdentityMaxVal 1000 the start
        // becomes 45.
        if (rows != 0) {
            std::int64_t next = 0;
            // Signed overflow is undefined in C++, so the built-in adds and reports it. An
            // overflowing sum is treated like one that reached the maximum.
            bool overflow = __builtin_add_overflow(identityMax, identityInc, &next);
            // The next value must stay below the column's maximum. Otherwise DB2 for LUW starts at
            // the maximum itself, and the other DB2 kinds keep the declared start.
            if (!overflow && next < identityMaxVal)
                start = next;
            else if (m_Version.dbmsSubType == VQDB_DB2_UDB_FOR_LUW)
                start = identityMaxVal;
        }
        Vqe::U8CString text = FormatWhole(start);
        CLogWrapper::WriteTraceF("\n(GetTableColumn) column %s IdentityStart value = %s.", columnName.c_str(),
                                 text.c_str());
        CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(options, "IdentityStart", text);
        return;
    }
    // Reached by a DB2 source only when the target is Redshift.
    if (db2)
        return;

    // Whole numbers are worked out as 64-bit integers: a double cannot hold
    // every bigint, and an identity above 2^53 would come out wrong.
    std::optional<std::int64_t> startWhole = WholeInteger(startText);
    // An absent IdentityMax counts as 0 here, so a column with neither a start nor a largest key
    // gets 1 from the sum below.
    std::optional<std::int64_t> maxWhole = WholeInteger(maxText);
    Vqe::U8CString text;
    if (target.dbmsType == VQDB_DB_REDSHIFT) {
        // For Redshift the declared start is kept and the largest key is not looked at. The text
        // is only normalised: "12.0" is no whole integer, is read as a double and comes out as 12.
        text = startWhole ? FormatWhole(*startWhole) : FormatWhole(LeadingNumber(startText));
    } else if (startWhole && maxWhole && *maxWhole < std::numeric_limits<std::int64_t>::max()) {
        // The condition above keeps the plus one from overflowing. A largest key of 41 gives 42
        // with a start of 10, but 100 with a start of 100.
        text = FormatWhole(std::max(*maxWhole + 1, *startWhole));
    } else if (m_Version.dbmsType == VQDB_DB_MySQL && !startText.IsEmpty() &&
               startText.bytes().find_first_not_of("0123456789") == std::string_view::npos) {
        // A BIGINT UNSIGNED past the signed range: the server's own next
        // value (always above its largest key, and at most the type's
        // largest value) is exact, where a double of the largest key plus
        // one is neither exact nor, at the type's end, a value it holds.
        text = startText;
    } else {
        // What is left is read as doubles: decimals, and numbers outside the signed 64-bit range.
        // A start of "12.0" with a largest key of 20 gives 21. A start that reads as NaN is passed
        // over for the next key.
        double start = LeadingNumber(startText);
        double next = LeadingNumber(maxText) + 1;
        text = FormatWhole(std::isnan(start) ? next : std::max(next, start));
    }
    // GetTableColumn reads this option again for identity_start. IdentityMax stays as it was, so
    // working the start out a second time gives the same value.
    CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(options, "IdentityStart", text);
}

// Writes the start tag with its attributes, the DataType child and the end tag. It answers -1 for
// a null item or one that is no column, and 0 otherwise, even when the data type cannot be read
// and the element has no child.
int CXMLDatabaseInfoBuilder::GetTableColumn(std::shared_ptr<IVQDBObject> item, std::shared_ptr<IVQDBObjectInfo> table,
                                            Vqe::U8CString& out)
{
    std::optional<OpenedColumn> opened = OpenColumn(item, out);
    if (!opened)
        return -1;
    // These names refer into opened, which therefore has to live to the end of the method.
    auto& [column, c, options, name, defaultValue] = *opened;
    Vqe::U8CString defaultValueType = COLUMN_TEXT(c, get_DefaultValueType);
    Vqe::U8CString defaultColumnType = COLUMN_TEXT(c, get_DefaultColumnType);

    bool identity = TextFlag(options, "IsIdentity", false);
    CLogWrapper::WriteTraceF("\n(GetTableColumn) GetStrParam %s OPT_IsIdentity value: %d", name.c_str(),
                             identity ? 1 : 0);
    // Must come before the identity attributes are written: it replaces the IdentityStart option
    // that they read.
    if (identity)
        ComputeIdentityStart(c, name, table);

    Vqe::U8CString element;
    element.Format("<Column %s name=\"%s\"", AttrBuilder(*c->get_XMLAttributes()), Esc(name));
    Vqe::U8CString nullableText;
    // 2 is the value for an absent option and writes no attribute. Text without a leading number
    // reads as 0 and is written as 0.
    int nullable = 2;
    if (CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(options, "Nullable", nullableText))
        nullable = static_cast<int>(std::strtol(nullableText.c_str(), nullptr, 10));
    if (nullable != 2)
        element.AppendFormat(" nullable=\"%s\"", Esc(FormatWhole(static_cast<std::int64_t>(nullable))));
    if (!defaultValue.IsEmpty())
        element.AppendFormat(" default=\"%s\"", Esc(defaultValue));
    if (!defaultColumnType.IsEmpty())
        element.AppendFormat(" column_type=\"%s\"", Esc(defaultColumnType));
    if (identity)
        element.AppendFormat(" identity_start=\"%s\" identity_inc=\"%s\" identity_min_value=\"%s\" "
                             "identity_max_value=\"%s\" identity_max=\"%s\"",
                             Esc(TextOption(options, "IdentityStart")), Esc(TextOption(options, "IdentityInc")),
                             Esc(TextOption(options, "IdentityMinVal")), Esc(TextOption(options, "IdentityMaxVal")),
                             Esc(TextOption(options, "IdentityMax")));
    // Each opening carries its leading blank and opening quote, so the loop adds only the value
    // and the closing quote. An empty text writes no attribute, and the order here is the order in
    // the tag.
    const std::pair<const char*, Vqe::U8CString> properties[] = {
        {" identity_generated=\"", COLUMN_TEXT(c, get_IdentityGenerated)},
        {" identity_cycl=\"", COLUMN_TEXT(c, get_IdentityCycl)},
        {" nestedName=\"", COLUMN_TEXT(c, get_NestedName)},
        {" timeDimension=\"", COLUMN_TEXT(c, get_TimeDimension)},
        {" virtual=\"", COLUMN_TEXT(c, get_Virtual)},
        {" collation=\"", COLUMN_TEXT(c, get_Collation)},
        {" generated_type=\"", COLUMN_TEXT(c, get_GenType)},
        {" generated_expression=\"", COLUMN_TEXT(c, get_GenExpression)},
    };
    for (const auto& [opening, value] : properties)
        if (!value.IsEmpty()) {
            element += opening;
            element += Esc(value);
            element += "\"";
        }
    // Both start at 0, which writes no attribute, so a getter that fails without touching its
    // variable leaves the attribute out.
    long extent = 0, computed = 0;
    c->get_ArrayExtent(&extent);
    c->get_Computed(&computed);
    if (extent != 0)
        element.AppendFormat(" array_extent=\"%ld\"", extent);
    if (computed != 0)
        element.AppendFormat(" computed=\"%ld\"", computed);
    // The words COMPUTED BY and the blank before them are part of the attribute's value: an
    // expression (A+B) is written as " COMPUTED BY (A+B)".
    Vqe::U8CString computedColumn = COLUMN_TEXT(c, get_ComputedColumn);
    if (!computedColumn.IsEmpty())
        element.AppendFormat(" computed_column=\" COMPUTED BY %s\"", Esc(computedColumn));
    Vqe::U8CString generatedAlways = COLUMN_TEXT(c, get_GeneratedAlways);
    if (!generatedAlways.IsEmpty() && generatedAlways.CollateNoCase("NOT_APPLICABLE") != 0)
        element.AppendFormat(" generated_always=\"%s\"", Esc(generatedAlways));
    // Only ALWAYS, in any case, is written; any other generation text leaves the attribute out.
    if (COLUMN_TEXT(c, get_IdentityGeneration).CollateNoCase("ALWAYS") == 0)
        element += " identity_generation=\"ALWAYS\"";
    std::shared_ptr<IVQDBDataTypeInfo> type;
    // Decides two things: whether a character set may be written in the start tag and whether a
    // DataType child follows it. A type whose user type is 1 gets the child but no character set.
    bool typeRead = c->get_DataType(type) >= 0 && type;
    if (typeRead && type->GetUserType() != 1) {
        Vqe::U8CString characterSet = COLUMN_TEXT(c, get_CharacterSet);
        if (!characterSet.IsEmpty() && characterSet.CollateNoCase("NONE") != 0)
            element.AppendFormat(" character_set=\"%s\"", Esc(characterSet));
    }
    // The texts carry escaped double quotes inside the attribute, so a reader gets the value
    // already quoted. MaxWidth, Decimals and Order go without them.
    if (m_Version.dbmsType == VQDB_DB_PROGRESS) {
        Vqe::U8CString description = COLUMN_TEXT(c, get_Description);
        Vqe::U8CString format = COLUMN_TEXT(c, get_Format);
        Vqe::U8CString maxWidth = COLUMN_TEXT(c, get_MaxWidth);
        Vqe::U8CString decimals = COLUMN_TEXT(c, get_Decimals);
        Vqe::U8CString order = COLUMN_TEXT(c, get_DisplayOrder);
        if (!description.IsEmpty())
            element.AppendFormat(" Description=\"&quot;%s&quot;\"", ProgressValue(description));
        if (!format.IsEmpty())
            element.AppendFormat(" Format=\"&quot;%s&quot;\"", ProgressValue(format));
        // Written even when the default is empty, as a pair of escaped quotes, unlike the fields
        // around it.
        element.AppendFormat(" Initial=\"&quot;%s&quot;\"", ProgressValue(defaultValue));
        if (!maxWidth.IsEmpty())
            element.AppendFormat(" MaxWidth=\"%s\"", ProgressValue(maxWidth));
        if (!decimals.IsEmpty())
            element.AppendFormat(" Decimals=\"%s\"", ProgressValue(decimals));
        if (!order.IsEmpty())
            element.AppendFormat(" Order=\"%s\"", ProgressValue(order));
    }
    element += ">";
    out += element;
    if (typeRead) {
        // GetDataTypeInfo leaves this empty when it fails, and the Column element then closes
        // without a child.
        Vqe::U8CString typeElement;
        GetDataTypeInfo(type, typeElement, true);
        // The MySQL family's type name is the bare word ("bigint"): an ENUM's
        // or a SET's members and the UNSIGNED (and ZEROFILL) of a number are
        // only in the column's declared type; without them a BIGINT UNSIGNED
        // would become a target type its upper half does not fit, and a SET
        // a bare "set", which no server takes.
        Vqe::U8CString upperType = defaultValueType;
        // The upper-case copy serves the searches only; the declared type is written in its own
        // case. "bigint(20) unsigned" and "enum('a','b')" need the declared type, "varchar(20)"
        // does not.
        upperType.MakeUpper();
        // (A quote is an ENUM's or SET's label, never a number's word.)
        const bool declaredTypeNeeded =
            upperType.Find("ENUM") >= 0 || upperType.Find("SET(") == 0 ||
            (upperType.Find("'") < 0 && (upperType.Find(" UNSIGNED") >= 0 || upperType.Find(" ZEROFILL") >= 0));
        if (m_Version.dbmsType == VQDB_DB_MySQL && !defaultValueType.IsEmpty() && declaredTypeNeeded) {
            // The lazy match ends at the first closing quote; a greedy one would run on over the
            // attributes that follow. The word boundary keeps a longer name with the same ending
            // from matching.
            static const Vqe::Rules::PcreRegex pattern("\\bcompleteName=\".*?\"");
            // The pieces are joined by hand, so a backslash or dollar sign in an ENUM label is
            // plain text and not a reference to a group.
            Vqe::U8CString replacement = Vqe::U8CString("completeName=\"") + Esc(defaultValueType) + "\"";
            Vqe::U8CString fixed;
            std::size_t position = 0;
            Vqe::Rules::PcreMatch match;
            // A view into typeElement, which must not change until the pieces have been copied
            // out; it is assigned only after the loop.
            std::string_view text = typeElement.bytes();
            while (position <= text.size() && pattern.Search(text, position, match)) {
                fixed += Vqe::U8CString(text.substr(position, match.begin(0) - position));
                fixed += replacement;
                // The next search starts right behind the match. An empty match would step one
                // further, so the loop gets ahead in either case.
                position = match.end(0) > match.begin(0) ? match.end(0) : match.end(0) + 1;
            }
            // The position can end at or past the end of the text, where substr would give nothing
            // or throw.
            if (position < text.size())
                fixed += Vqe::U8CString(text.substr(position));
            typeElement = fixed;
        }
        if (!typeElement.IsEmpty())
            out += typeElement;
    }
    out += "</Column>";
    return 0;
}

// Writes the table's attributes, schema and name, each behind its marker. A null table gives an
// empty text and still answers 0.
int CXMLDatabaseInfoBuilder::GetTableStr(std::shared_ptr<IVQDBObjectInfo> table, Vqe::U8CString& out, bool)
{
    out.Empty();
    if (!table)
        return 0;
    out = "__VQ_DELIM_TABLE_ID__";
    out += AttrBuilder(*table->get_XMLAttributes());
    out += "__VQ_DELIM_SCHEMA__";
    out += Esc(table->get_SchemaName());
    out += "__VQ_DELIM_TABLE_NAME__";
    out += Esc(table->get_ObjectName());
    return 0;
}

// Walks the table's objects of one type and joins the texts the writer gives for them. It answers
// 0 at the list's end or for a null table, 300 when there is no such list, and a negative status
// on failure, which also adds an error entry.
int CXMLDatabaseInfoBuilder::BuildTableStr(std::shared_ptr<IVQDBObjectInfo> table, Vqe::U8CString& out,
                                           Vqe::U8CString& errors, std::int64_t objectType, StrItemWriter writer)
{
    errors = "ERRORS";
    out.Empty();
    if (!table)
        return 0;
    Vqe::U8CString database, schema, name;
    GetObjectName(table, database, schema, name);
    // Looked up with find because the index operator would add an empty entry for an unknown type;
    // such a type just leaves the group name empty in the message.
    auto groupEntry = m_GroupNames.find(objectType);
    Vqe::U8CString group = groupEntry == m_GroupNames.end() ? Vqe::U8CString() : groupEntry->second;
    Vqe::U8CString message;
    // Made before the try so that the catch below can use it too.
    message.Format("Cannot retrieve list of %s for table %s.%s.", group, schema, name);
    try {
        auto tableInfo = table->cast<IVQDBTableInfo>();
        if (!tableInfo)
            return 300;
        std::shared_ptr<VQDBObjectList> list;
        int status = tableInfo->get_Objects(static_cast<long>(objectType), list, "%");
        // A failing status with no list does not stop here; it goes on to the error entry below.
        if (status == 300 || (status >= 0 && !list))
            return 300;
        if (status < 0) {
            AddError(message.c_str(), m_Errors);
            return status;
        }
        list->Reset();
        std::shared_ptr<IVQDBObject> item;
        for (;;) {
            // Cleared before each step so that a step which gives no object cannot hand the
            // previous one to the writer again.
            item.reset();
            status = list->get_Next(item);
            if (status == 100)
                return 0;
            if (status < 0) {
                AddError(message.c_str(), m_Errors);
                return status;
            }
            // Without a writer the list is still walked to its end, so that a failure in it is
            // recorded, but no text is added.
            if (writer && item) {
                Vqe::U8CString text;
                (this->*writer)(item, text);
                if (!text.IsEmpty())
                    out += text;
            }
        }
    } catch (...) {
        // The exception ends here as an error entry and -1. Texts added before it stay in out.
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        AddError(message.c_str(), m_Errors);
        return -1;
    }
}

// The list forms run the group of their kind and answer 0 whatever it
// met; a failure is in the builder's error list, not in the answer.
int CXMLDatabaseInfoBuilder::TablePartStr(std::shared_ptr<IVQDBObjectInfo> table, Vqe::U8CString& out,
                                          std::int64_t objectType, StrItemWriter writer)
{
    Vqe::U8CString scratch;
    BuildTableStr(table, out, scratch, objectType, writer);
    return 0;
}

int CXMLDatabaseInfoBuilder::GetColumnsStr(std::shared_ptr<IVQDBObjectInfo> table, Vqe::U8CString& out)
{
    return TablePartStr(table, out, 17, &CXMLDatabaseInfoBuilder::GetTableColumnStr);
}

// With no writer, this and the next three forms leave out empty. They still walk their list, so a
// list that fails shows up in m_Errors.
int CXMLDatabaseInfoBuilder::PrimaryKeysStr(std::shared_ptr<IVQDBObjectInfo> table, Vqe::U8CString& out)
{
    return TablePartStr(table, out, 21, nullptr);
}

int CXMLDatabaseInfoBuilder::ForigenKeysStr(std::shared_ptr<IVQDBObjectInfo> table, Vqe::U8CString& out)
{
    return TablePartStr(table, out, 22, nullptr);
}

int CXMLDatabaseInfoBuilder::IndexesStr(std::shared_ptr<IVQDBObjectInfo> table, Vqe::U8CString& out)
{
    return TablePartStr(table, out, 33, nullptr);
}

int CXMLDatabaseInfoBuilder::GetUniqueConstrainsStr(std::shared_ptr<IVQDBObjectInfo> table, Vqe::U8CString& out)
{
    return TablePartStr(table, out, 24, nullptr);
}

// The marker form of GetTableColumn, with fewer fields. It does not work out the identity start,
// so IdentityStart holds the computed value only if GetTableColumn has run on the same column
// before.
int CXMLDatabaseInfoBuilder::GetTableColumnStr(std::shared_ptr<IVQDBObject> item, Vqe::U8CString& out)
{
    std::optional<OpenedColumn> opened = OpenColumn(item, out);
    if (!opened)
        return -1;
    auto& [column, c, options, name, defaultValue] = *opened;
    Vqe::U8CString generated = COLUMN_TEXT(c, get_IdentityGenerated);
    Vqe::U8CString nullableText;
    int nullable = 2;
    if (CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(options, "Nullable", nullableText))
        nullable = static_cast<int>(std::strtol(nullableText.c_str(), nullptr, 10));
    bool identity = TextFlag(options, "IsIdentity", false);
    CLogWrapper::WriteTraceF("GetStrParam OPT_IsIdentity value: %d", identity ? 1 : 0);

    out = "__VQ_DELIM_COLUMN__";
    out += AttrBuilderStr(*c->get_XMLAttributes());
    out += "__VQ_DELIMETR_COLUMN_NAME__";
    out += Esc(name);
    // A marker has no closing part: a value runs up to the next marker, as in
    // __NULLABLE__1__DEFAULT__0.
    if (nullable != 2)
        out.AppendFormat("__NULLABLE__%s", Esc(FormatWhole(static_cast<std::int64_t>(nullable))));
    if (!defaultValue.IsEmpty())
        out.AppendFormat("__DEFAULT__%s", Esc(defaultValue));
    if (identity)
        out.AppendFormat("__IDENTITY_START__%s__IDENTITY_INC__%s__IDENTITY_MAX__%s",
                         Esc(TextOption(options, "IdentityStart")), Esc(TextOption(options, "IdentityInc")),
                         Esc(TextOption(options, "IdentityMax")));
    if (!generated.IsEmpty())
        out.AppendFormat("__IDENTITY_GENERATED__%s", Esc(generated));
    std::shared_ptr<IVQDBDataTypeInfo> type;
    if (c->get_DataType(type) >= 0 && type) {
        Vqe::U8CString text;
        // The last argument asks for the marker spelling of the type, which follows the column's
        // own fields directly.
        GetDataTypeInfo(type, text, false);
        if (!text.IsEmpty())
            out += text;
    }
    return 0;
}
