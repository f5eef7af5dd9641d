/*
 * Cleans object names and produces the XML body of plain objects. A stored "BodyXML" text comes
 * first, then the script builder, and a direct recursive writer serves objects that no shared
 * pointer owns.
 */
#include "objects/ObjectInfo.h"

#include "dbinfoxml/XMLDatabaseInfoBuilder.h"
#include "texthelpers/TextFileHelpers.h"

#include <string>

namespace VQDB {

// The name must not be null; the setters test it before calling. The option is compared without
// regard to case, so "Yes" works.
Vqe::U8CString CleanObjectName(IVQDBOptionSet* options, const char* name)
{
    Vqe::U8CString replace;
    VQDBModelOptions::GetText(options, "REPLACE_NON_EN_SYMBOLS", replace);
    if (replace.MakeLower() != "yes")
        return Vqe::U8CString(name);
    std::string text(name);
    ReplaceRussSym(text);
    return Vqe::U8CString(text.c_str());
}

namespace {

void AppendElement(IVQDBObjectInfo* object, std::string& out)
{
    Vqe::U8CString name;
    VQDBModelOptions::GetText(static_cast<IVQDBOptionSet*>(object), "XMLName", name);
    out += '<';
    out += name.c_str();
    for (const auto& [attribute, value] : *object->get_XMLAttributes()) {
        const Vqe::U8CString escaped = EscapeAttributeValue(value.c_str());
        out += ' ';
        out += attribute.c_str();
        out += "=\"";
        out += escaped.c_str();
        out += '"';
    }
    out += '>';
    // Null entries are skipped; the others nest inside this element in list order.
    for (const auto& child : *object->get_ChildObjects())
        if (child)
            AppendElement(child.get(), out);
    out += "</";
    out += name.c_str();
    out += '>';
}

} // namespace

Vqe::U8CString WriteObjectElement(IVQDBObjectInfo* object)
{
    std::string out;
    if (object)
        AppendElement(object, out);
    return Vqe::U8CString(out.c_str());
}

} // namespace VQDB

int CPlainObjectInfo::get_BodyXML_Option(Vqe::U8CString& body)
{
    body = Vqe::U8CString();
    void* held = nullptr;
    // The value is cast below, so it is taken only when held under the text type key.
    if (GetOptValue("BodyXML", kVQDBTextTypeKey, &held) == 0 && held) {
        body = *static_cast<const Vqe::U8CString*>(held);
        return 0;
    }
    // The body is the object's script element, written as the database-info
    // builder writes it everywhere else, so readers see one form.
    std::shared_ptr<IVQDBObject> self = weak_from_this().lock();
    // Empty when no shared pointer manages the object, and the builder needs one.
    if (self) {
        CXMLDatabaseInfoBuilder builder;
        builder.GetSQLScript(self, nullptr, body);
    } else {
        body = VQDB::WriteObjectElement(this);
    }
    return 0;
}
