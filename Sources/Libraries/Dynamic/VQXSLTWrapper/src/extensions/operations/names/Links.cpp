// Object links, global types and cursor indexes: dependencies and children
// between model objects, the source's referred-object lists emptied, unique
// names of globally defined types with their GLOBALS script, and the index
// of the result sets a routine's branches open.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "extensions/Extensions.h"
#include "extensions/operations/names/NameSupport.h"
#include "texthelpers/TextFileHelpers.h"

namespace xsltwrap {

Vqe::U8CString Extensions::AddDepend(const Vqe::U8CString& id, const Vqe::U8CString& referencedId,
                                     const Vqe::U8CString& weight)
{
    auto object = database::ObjectById(m_context, static_cast<int>(names::LeadingInteger(id)));
    auto referenced = database::ObjectById(m_context, static_cast<int>(names::LeadingInteger(referencedId)));
    if (object && referenced)
        object->RefObjects_insert(referenced, static_cast<int>(names::LeadingInteger(weight)));
    return Vqe::U8CString();
}

Vqe::U8CString Extensions::AddChildObject(int parentId, int childId)
{
    auto parent = database::ObjectById(m_context, parentId);
    auto child = database::ObjectById(m_context, childId);
    if (parent && child)
        parent->ChildObjects_insert(child);
    return Vqe::U8CString();
}

Vqe::U8CString Extensions::ClearRefOjectsInfo()
{
    if (auto source = database::Source(m_context))
        source->clearReferObjectsID();
    return Vqe::U8CString();
}

Vqe::U8CString Extensions::GlobalTypes(const Vqe::U8CString& definition, const Vqe::U8CString& nameIn)
{
    auto& types = m_context.m_globalTypes;
    auto& taken = m_context.m_globalTypeNames;
    Vqe::U8CString result;
    if (auto found = types.find(definition); found != types.end()) {
        result = found->second;
    } else {
        taken.insert(nameIn);
        std::string base = nameIn.str();
        for (const char* prefix : {"g_", "m_", "l_"})
            if (base.rfind(prefix, 0) == 0)
                base.erase(0, 2);
        base.erase(std::remove(base.begin(), base.end(), '_'), base.end());
        // The label maker hands out a new name each time; the bound only
        // guards against one that keeps answering a taken name.
        int attempts = 0;
        do {
            if (++attempts > 10000)
                throw std::runtime_error("GlobalTypes: no unique name for " + nameIn.str());
            Vqe::U8CString label(base.c_str()), scope("GlobalTypes");
            result = PrivMakeUniqueLabel(label, scope);
        } while (taken.count(result) != 0);
        types[definition] = result;
        taken.insert(result);
    }
    auto script = database::Helper(m_context).GetCachedObject(13, "", "g_types");
    if (script) {
        std::string text = "GLOBALS \nDEFINE \n";
        bool first = true;
        for (const auto& [typeDefinition, typeName] : types) {
            if (!first)
                text += ",\n";
            first = false;
            text += typeName.str() + " " + typeDefinition.str();
        }
        text += "\nEND GLOBALS";
        const Vqe::U8CString body(("<Script><Body>" + VQDBEscapeXML(text.c_str()).str() + "</Body></Script>").c_str());
        CVQDBOptionWrapper::SetParam<Vqe::U8CString>(script, "BodyXML", body);
    }
    return result;
}

double Extensions::RefCursorIndex(const Vqe::U8CString& keyword)
{
    auto& stack = m_context.g_refcursorstack;
    int& current = m_context.g_nCurIndex;
    const std::string word = keyword.str();
    if (word == "IF") {
        try {
            stack.emplace_back(current, 0);
        } catch (const std::bad_alloc&) {
            stack.clear();
            current = 0;
        }
    } else if (word == "ELSE" || word == "ELSEIF") {
        // A branch keyword without its IF has no saved index to go back to.
        if (!stack.empty()) {
            stack.back().second = std::max(stack.back().second, current);
            current = stack.back().first;
        }
    } else if (word == "END") {
        if (!stack.empty()) {
            current = std::max(current, stack.back().second);
            stack.pop_back();
        }
    } else if (word == "SELECT") {
        ++current;
    } else if (word == "NULL") {
        current = 0;
        stack.clear();
    }
    return current;
}

} // namespace xsltwrap
