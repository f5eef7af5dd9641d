#include "extraction/testing/LoopDriver.h"

#include "access/CVQDBOptionWrapper.h"

#include <cstring>

namespace looptest {

void LoopDriver::SetStatementDelimiter(const char* text)
{
    std::strncpy(m_stmtDelimiter.data(), text, m_stmtDelimiter.size() - 1);
}

Vqe::U8CString LoopDriver::GetOutTableName(std::shared_ptr<IVQDBObjectInfo> object, bool, bool) const
{
    if (!object)
        return {};
    std::shared_ptr<IVQDBObjectInfo> parent;
    if (CVQDBOptionWrapper::GetParam(object, "Parent", parent) && parent)
        return GetOutTableName(parent, false, true);
    const std::string schema = object->get_SchemaName().str();
    return Vqe::U8CString((schema.empty() ? "" : schema + ".") + object->get_ObjectName().str());
}

Vqe::U8CString LoopDriver::TranslateScript(const Vqe::U8CString& text) const
{
    // Tags out, the identifier texts and dot tokens stay.
    std::string out;
    bool inTag = false;
    for (char c : text.str()) {
        if (c == '<')
            inTag = true;
        else if (c == '>')
            inTag = false;
        else if (!inTag)
            out += c;
    }
    return Vqe::U8CString(out);
}

ObjectPtr MakeObject(const std::string& xmlName, const std::string& schema, const std::string& name)
{
    auto object = std::make_shared<CPlainObjectInfo>();
    object->set_SchemaName(schema.c_str());
    object->set_ObjectName(name.c_str());
    ObjectPtr shared = object;
    CVQDBOptionWrapper::SetParam(shared, "XMLName", Vqe::U8CString(xmlName));
    return shared;
}

void Refer(const ObjectPtr& from, const ObjectPtr& to, int weight)
{
    from->RefObjects_insert(to, weight);
}

std::string Names(const VQDBObjectInfoList& list)
{
    std::string out;
    for (const auto& object : list) {
        if (!out.empty())
            out += " ";
        out += object->get_ObjectName().str();
    }
    return out;
}

} // namespace looptest
