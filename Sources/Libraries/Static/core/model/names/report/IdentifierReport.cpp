// The identifier report (every identifier whose name the converters of this
// module changed, with the reasons) and identifiers written in the shape of
// the XML parse tree.
#include "names/converter/NormalizeName.h"

#include "dbms/NameSplitting.h"
#include "texthelpers/TextFileHelpers.h"

#include <utility>
#include <vector>

namespace {

// GetNormalizeNameReport turns the recorded conversions into XML rows, dropping entries that show
// no real change to the reader. The record it walks is reached through a free function and not
// held by the converter, so entries made through other converters appear as well. The two Build
// methods write names as token elements, the qualified one by joining up to three results of the
// single one. Names pass through escaped before they enter the markup.
struct ReasonText {
    std::uint64_t bit;
    const char* text;
};

// Texts are joined in this order with nothing put between them, so the blank at the end of a text
// is the separator. Too long plus made unique gives "Identifier too long Made unique ", with the
// last blank kept in the attribute.
const ReasonText kReasonTexts[] = {
    {kReasonOmitSchema, "Omit schema option "},
    {kReasonFirstPosition, "Not allowed character at the first position "},
    {kReasonNotAllowedChars, "Not allowed characters "},
    {kReasonTooLong, "Identifier too long "},
    {kReasonMadeUnique, "Made unique "},
    {kReasonUserTarget, "Changed by User "},
    {kReasonOmitSchema2, "Omit schema option "},
    {kReasonTemporaryTable, "Temporary table "},
    {kReasonQuoted, "Quoted by Morvane"},
};

Vqe::U8CString escaped(const Vqe::U8CString& text)
{
    return VQDBEscapeXML(text.c_str());
}

// dbo.T.C gives C; a text without a dot comes back whole.
Vqe::U8CString afterLastDot(const Vqe::U8CString& text)
{
    const std::size_t dot = text.str().rfind('.');
    return dot == std::string::npos ? text : Vqe::U8CString(text.str().substr(dot + 1));
}

} // namespace

// What is listed depends on this converter's target and on m_keepSpelling, so the same record can
// give different reports. With no rows the enclosing element is still written.
Vqe::U8CString CNormalizeName::GetNormalizeNameReport()
{
    Vqe::U8CString report("<IdentifierNames>");
    // The comparison below prepares names, and preparing a quoted column
    // records it: walk a copy so that the record may grow meanwhile.
    const std::vector<std::pair<CObjects, CConvertedName>> entries = NormalizeNameReport().Entries();
    for (const auto& [key, value] : entries) {
        Vqe::U8CString source = key.name;
        Vqe::U8CString target = value.name;
        const std::uint64_t reasons = value.reasons;
        Vqe::U8CString reasonText;
        for (const ReasonText& r : kReasonTexts)
            if (reasons & r.bit)
                reasonText += r.text;
        const Vqe::U8CString type = TypeToString(key.kind);
        Vqe::U8CString table;
        if (key.kind == kNameKindColumn) {
            // The path before the last dot becomes the table attribute: dbo.Orders.Total gives
            // table dbo.Orders and source Total.
            const std::size_t dot = source.str().rfind('.');
            if (dot != std::string::npos) {
                table = " table=\"" + escaped(Vqe::U8CString(source.str().substr(0, dot))) + "\"";
                source = Vqe::U8CString(source.str().substr(dot + 1));
            }
            target = afterLastDot(target);
        } else if (key.kind == 33 && !key.context.IsEmpty()) {
            // An index takes its table from the key's context, and its own name stays uncut.
            table = " table=\"" + escaped(key.context) + "\"";
        }
        // Columns are compared after the cut, so a column whose table alone was renamed gets no
        // row.
        if (source == target)
            continue;
        // An entry whose one reason is quoting skips these filters, since both sides prepare to
        // the same text and the comparison would drop it.
        if (reasons != kReasonQuoted) {
            // A name too long for the target is prepared into its cut form.
            if (!(reasons & kReasonTooLong) && PrepareSingleObjectName(target, key.kind, m_target, 0) ==
                                                   PrepareSingleObjectName(source, key.kind, m_target, 0))
                continue;
            if (reasons == 0)
                continue;
            // Made unique on its own is listed just while the spelling is kept; together with
            // another reason it stays in either case.
            if (reasons == kReasonMadeUnique && !m_keepSpelling)
                continue;
        }
        Vqe::U8CString reason;
        if (!reasonText.IsEmpty())
            reason = " reason=\"" + escaped(reasonText) + "\"";
        Vqe::U8CString row;
        row.Format("<Identifier type=\"%s\" source=\"%s\" target=\"%s\" %s%s/>", escaped(type), escaped(source),
                   escaped(target), reason, table);
        report += row;
    }
    report += "</IdentifierNames>";
    return report;
}

// An empty name gives an empty result, which the qualified form relies on to skip a level.
// Delimiters are taken off the table but stay on the name.
Vqe::U8CString CNormalizeName::BuildXMLIdentifier(const Vqe::U8CString& name, std::uint64_t kind,
                                                  const Vqe::U8CString& table)
{
    if (name.IsEmpty())
        return {};
    const Vqe::U8CString type = TypeToString(kind);
    Vqe::U8CString out("<sql_identifier");
    if (!type.IsEmpty())
        out += " identifier_type=\"" + type + "\"";
    if (kind == kNameKindColumn && !table.IsEmpty())
        out += " table=\"" + escaped(TrimDelimited(table)) + "\"";
    out += ">";
    out += "<T__REGULAR_SQL_IDENTIFIER type=\"TOKEN\">" + escaped(name) + "</T__REGULAR_SQL_IDENTIFIER>";
    out += "</sql_identifier>";
    return out;
}

// Each level present is followed by a dot and the last dot is cut off, so a missing level leaves
// no stray dot. A single name is still wrapped in the qualified element.
Vqe::U8CString CNormalizeName::BuildXMLQualifiedIdentifier(const Vqe::U8CString& name1, std::uint64_t kind1,
                                                           const Vqe::U8CString& name2, std::uint64_t kind2,
                                                           const Vqe::U8CString& name3, std::uint64_t kind3)
{
    static const char kDot[] = "<T__DOT type=\"TOKEN\">.</T__DOT>";
    Vqe::U8CString parts;
    for (const Vqe::U8CString& x : {BuildXMLIdentifier(name1, kind1, {}), BuildXMLIdentifier(name2, kind2, {}),
                                    BuildXMLIdentifier(name3, kind3, {})})
        if (!x.IsEmpty())
            parts += x + kDot;
    // Without this return, the resize below would subtract from a length of 0 and wrap around.
    if (parts.IsEmpty())
        return {};
    std::string text = parts.str();
    // sizeof counts the closing zero of kDot, hence the minus one.
    text.resize(text.size() - (sizeof(kDot) - 1));
    return Vqe::U8CString("<qualified_sql_identifier>" + text + "</qualified_sql_identifier>");
}
