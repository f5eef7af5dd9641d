// Identifier splitting and qualified names: a dotted identifier taken apart
// into a parse-tree fragment with the kind of each part, the objects of the
// source that match a type and a name, the schema and name of a model
// object by id, and the parts of a dotted source name normalised.
#include <string>

#include "dbms/NameSplitting.h"
#include "extensions/Extensions.h"
#include "extensions/operations/names/NameSupport.h"
#include "names/converter/NormalizeName.h"
#include "texthelpers/TextFileHelpers.h"
#include "xml/ObjectLists.h"
#include "runtime/errors/MorvaneError.h"

namespace xsltwrap {

namespace {

constexpr const char kErrorText[] = "<Error/>";

// The fragment of the split, "" when no part is written, "<Error/>" when the
// kind rules refuse the split.
std::string SplitText(TransformContext& context, const Vqe::U8CString& kindName, const Vqe::U8CString& identifier)
{
    try {
        auto source = database::Source(context);
        CNormalizeName* converter = source ? source->GetIdentifierConverter() : nullptr;
        std::pair<std::vector<Vqe::U8CString>, std::vector<int>> split;
        if (converter) {
            split = converter->SplitIdentifier(static_cast<int>(VQDBIdentifierStringToType(kindName)), identifier, source);
        } else {
            // Without a converter the parts are cut the same way for the
            // source's DBMS; the kind rules are the converter's own.
            CNormalizeName plain;
            split = plain.SplitIdentifier(static_cast<int>(VQDBIdentifierStringToType(kindName)), identifier, source);
        }
        std::string text;
        bool written = false;
        for (size_t i = 0; i < split.first.size() && i < 3; ++i) {
            const Vqe::U8CString& part = split.first[i];
            if (part.IsEmpty())
                continue;
            if (written)
                text += "<T__DOT type=\"TOKEN\">.</T__DOT>";
            written = true;
            text += "<sql_identifier";
            const Vqe::U8CString kind = CNormalizeName::TypeToString(static_cast<uint64_t>(static_cast<int64_t>(split.second[i])));
            if (!kind.IsEmpty())
                text += " identifier_type=\"" + kind.str() + "\"";
            text += "><T__REGULAR_SQL_IDENTIFIER type=\"TOKEN\">" + VQDBEscapeXML(part.c_str()).str() +
                    "</T__REGULAR_SQL_IDENTIFIER></sql_identifier>";
        }
        if (!written)
            return std::string();
        return "<qualified_sql_identifier>" + text + "</qualified_sql_identifier>";
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        return kErrorText;
    }
}

} // namespace

Vqe::XmlNode Extensions::SplitIdentifier(const Vqe::U8CString& kindName, const Vqe::U8CString& identifier)
{
    const std::string text = SplitText(m_context, kindName, identifier);
    if (text == kErrorText || text.empty())
        return m_context.GetErrorNode();
    const Vqe::U8CString fragment(text.c_str());
    Vqe::XmlNode node = m_context.ParseXML(fragment);
    if (node.isNull())
        return m_context.GetErrorNode();
    CLogWrapper::WriteTraceF("\nTranslator> SplitIdentifier, %d symbols nodeset", fragment.GetLength());
    return node;
}

// The fragment goes to a file of the run folder, written whole and readable
// by its owner alone, and is removed with the folder when the run ends.
Vqe::XmlNode Extensions::SplitIdentifierEx(const Vqe::U8CString& kindName, const Vqe::U8CString& identifier)
{
    if (m_context.m_bOptimizationByPerformance)
        return SplitIdentifier(kindName, identifier);
    const std::string text = SplitText(m_context, kindName, identifier);
    if (text == kErrorText)
        return m_context.GetErrorNode();
    const Vqe::U8CString folder = CreateDirInResultFolder();
    if (folder.IsEmpty())
        return m_context.GetErrorNode();
    const Vqe::U8CString path((folder.str() + "/SplitIdentifier.xml").c_str());
    if (!WriteToFile(path, Vqe::U8CString(text.c_str())))
        return m_context.GetErrorNode();
    m_context.SetVariable(Vqe::U8CString("SplitIdentifier"), path, Vqe::U8CString("SplitIdentifier"));
    return m_context.GetInfoUseExternalXmlNode();
}

Vqe::XmlNode Extensions::GetFullQualifiedIdentifier(const Vqe::U8CString& typeName, const Vqe::U8CString& name)
{
    const Vqe::U8CString text = GetExtendedObjectsInfo(typeName, name, database::Source(m_context));
    Vqe::XmlNode node = m_context.ParseXML(text);
    return node.isNull() ? m_context.GetErrorNode() : node;
}

Vqe::U8CString Extensions::GetSchemaName(const Vqe::U8CString& id)
{
    auto object = database::ObjectById(m_context, static_cast<int>(names::LeadingInteger(id)));
    return object ? object->get_SchemaName() : Vqe::U8CString();
}

Vqe::U8CString Extensions::GetObjectName(const Vqe::U8CString& id)
{
    auto object = database::ObjectById(m_context, static_cast<int>(names::LeadingInteger(id)));
    return object ? object->get_ObjectName() : Vqe::U8CString();
}

Vqe::U8CString Extensions::GetSchemaFromDotNameSource(const Vqe::U8CString& qualified)
{
    Vqe::U8CString schema, name;
    SplitTableName(qualified, schema, name, names::SourceVersion(m_context));
    return NormalizeIdentifier(schema);
}

Vqe::U8CString Extensions::GetObjectFromDotNameSource(const Vqe::U8CString& qualified)
{
    Vqe::U8CString schema, name;
    SplitTableName(qualified, schema, name, names::SourceVersion(m_context));
    return NormalizeIdentifier(name);
}

} // namespace xsltwrap
