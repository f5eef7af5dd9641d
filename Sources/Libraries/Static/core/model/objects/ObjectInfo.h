// The one implementation of the named model object, from which every object
// class derives (generic objects, columns, data types, plain objects and the
// access plug-in's classes), over its kind N and its interface I.
//
// Ownership: an object owns its children. Its references, weights and back
// references do NOT own the objects they name: an object graph is kept
// alive by its database's registry, its parents and its users, never by a
// reference cycle. To keep the sets free of dangling entries an object
// takes itself out of its partners' sets when it is destroyed.
#pragma once

#include "dbms/VQDBObjectTypes.h"
#include "interfaces/IVQDBObjectInfo.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "objects/StrValue.h"
#include "optionhost/ModelOptions.h"
#include "optionhost/OptionsHost.h"
#include "strings/U8CString.h"
#include "texthelpers/ObjectId.h"
#include "texthelpers/StringHelpers.h"

#include <map>
#include <memory>
#include <string>
#include <type_traits>

namespace VQDB {

// A shared pointer that names an object without owning it.
template <class T>
std::shared_ptr<T> NonOwning(T* object)
{
    return std::shared_ptr<T>(std::shared_ptr<void>(), object);
}

// The look-alike letter replacement that the object's option
// "REPLACE_NON_EN_SYMBOLS" asks for.
Vqe::U8CString CleanObjectName(IVQDBOptionSet* options, const char* name);

} // namespace VQDB

template <long N, class I>
class CObjectInfoBaseT : public OptionsHost<I> {
public:
    using RefWeights = std::map<std::shared_ptr<IVQDBObjectInfo>, int>;

    CObjectInfoBaseT()
        : m_attributes(new VQDBAttributeMap), m_children(new VQDBObjectInfoList), m_references(new VQDBObjectInfoSet),
          m_weights(new RefWeights), m_backReferences(new VQDBObjectInfoSet)
    {
        const int id = VQDBGetNextObjectID();
        VQDBModelOptions::SetInt(AsOptions(), "ObjectID", id);
        CObjectInfoBaseT::Set_XMLAttributes_attrib("id", std::to_string(id).c_str());
        VQDBModelOptions::SetText(AsOptions(), "XMLName", VQDBIdentifierTypeToString(static_cast<std::uint64_t>(N)));
    }

    ~CObjectInfoBaseT() override
    {
        IVQDBObjectInfo* self = Self();
        const auto key = VQDB::NonOwning(self);
        // Targets outlive this object's entry in their back-reference sets
        // (each removes itself from here when it goes first), and so do the
        // referrers.
        for (const auto& target : *m_references)
            if (target)
                target->get_BackRefObjects()->erase(key);
        // A referrer's erase takes it out of this object's own back-reference
        // set, so walk a copy.
        const VQDBObjectInfoSet referrers = *m_backReferences;
        for (const auto& referrer : referrers)
            if (referrer)
                referrer->RefObjects_erase(key);
        delete m_backReferences;
        delete m_weights;
        delete m_references;
        delete m_children;
        delete m_attributes;
    }

    // ---- names ----
    int get_DatabaseName(char* buffer, unsigned long size, unsigned long* length) override
    {
        return VQDBGetStrValue(m_databaseName.c_str(), buffer, size, length);
    }
    int get_SchemaName(char* buffer, unsigned long size, unsigned long* length) override
    {
        return VQDBGetStrValue(m_schemaName.c_str(), buffer, size, length);
    }
    int get_ObjectName(char* buffer, unsigned long size, unsigned long* length) override
    {
        return VQDBGetStrValue(m_objectName.c_str(), buffer, size, length);
    }
    int get_TypeName(char* buffer, unsigned long size, unsigned long* length) override
    {
        return VQDBGetStrValue(m_typeName.c_str(), buffer, size, length);
    }
    Vqe::U8CString get_DatabaseName() override
    {
        return VQDB::ReadTextOut([this](char* b, unsigned long s, unsigned long* l) { return get_DatabaseName(b, s, l); });
    }
    Vqe::U8CString get_SchemaName() override
    {
        return VQDB::ReadTextOut([this](char* b, unsigned long s, unsigned long* l) { return get_SchemaName(b, s, l); });
    }
    Vqe::U8CString get_ObjectName() override
    {
        return VQDB::ReadTextOut([this](char* b, unsigned long s, unsigned long* l) { return get_ObjectName(b, s, l); });
    }
    Vqe::U8CString get_TypeName() override
    {
        return VQDB::ReadTextOut([this](char* b, unsigned long s, unsigned long* l) { return get_TypeName(b, s, l); });
    }
    int set_DatabaseName(const char* name) override
    {
        if (name)
            m_databaseName = name;
        return 0;
    }
    int set_SchemaName(const char* name) override
    {
        if (name)
            m_schemaName = name;
        return 0;
    }
    int set_ObjectName(const char* name) override
    {
        if (name)
            m_objectName = VQDB::CleanObjectName(AsOptions(), name);
        return 0;
    }
    int set_TypeName(const char* name) override
    {
        if (name)
            m_typeName = VQDB::CleanObjectName(AsOptions(), name);
        return 0;
    }

    // ---- XML attributes ----
    int Set_XMLAttributes_attrib(const char* name, const char* value) override
    {
        VQDBModelOptions::SetFlagText(AsOptions(), "NeedDepend", true);
        Vqe::U8CString& held = (*m_attributes)[Vqe::U8CString(name ? name : "")];
        if (value)
            held = value;
        (*m_attributes)[Vqe::U8CString("NeedDepend")] = "1";
        return 0;
    }
    int Get_XMLAttributes_attrib(const char* name, char* buffer, unsigned long size, unsigned long* length) override
    {
        auto a = m_attributes->find(Vqe::U8CString(name ? name : ""));
        if (a == m_attributes->end())
            return 100;
        return VQDBGetStrValue(a->second.c_str(), buffer, size, length);
    }

    IVQDBDatabaseSession* GetDatabaseInfo() override
    {
        std::shared_ptr<IVQDBDatabaseSession> link;
        if (!VQDBModelOptions::GetSessionLink(AsOptions(), "DatabaseInfo", link))
            return nullptr;
        return link.get();
    }

    VQDBAttributeMap* get_XMLAttributes() override { return m_attributes; }
    VQDBObjectInfoSet* get_RefObjects() override { return m_references; }
    VQDBObjectInfoSet* get_BackRefObjects() override { return m_backReferences; }

    // ---- weighted references ----
    int RefObjects_erase(std::shared_ptr<IVQDBObjectInfo> target) override
    {
        if (!target)
            return -1;
        m_weights->erase(target);
        m_references->erase(target);
        target->get_BackRefObjects()->erase(VQDB::NonOwning(Self()));
        return 0;
    }

    int RefObjects_insert(std::shared_ptr<IVQDBObjectInfo> target, int weight) override
    {
        if (!target)
            return -1;
        const auto self = VQDB::NonOwning(Self());
        if (target.get() == self.get())
            return 0;
        int reverse = 0;
        if (target->RefObjects_GetWeight(self, &reverse) == 0) {
            if (reverse < weight)
                return 0;
            target->RefObjects_erase(self);
        }
        const auto key = VQDB::NonOwning(target.get());
        m_references->insert(key);
        int current = 0;
        int stored = weight;
        if (RefObjects_GetWeight(target, &current) == 0 && current > weight)
            stored = current;
        (*m_weights)[key] = stored;
        target->get_BackRefObjects()->insert(self);
        return 0;
    }

    int RefObjects_GetWeight(std::shared_ptr<IVQDBObjectInfo> target, int* weight) override
    {
        if (!target)
            return 100;
        if (!weight)
            return -4;
        bool excluded = false;
        VQDBModelOptions::GetFlagFromText(static_cast<IVQDBOptionSet*>(target.get()), "Exclude", excluded);
        auto w = m_weights->find(target);
        if (w == m_weights->end() || excluded)
            return 100;
        *weight = w->second;
        return 0;
    }

    // Forgets the weights with the references, so that a former target is
    // not later refused as if it were still referenced.
    int RefObjects_clear() override
    {
        const auto self = VQDB::NonOwning(Self());
        for (const auto& target : *m_references)
            if (target)
                target->get_BackRefObjects()->erase(self);
        m_references->clear();
        m_weights->clear();
        return 0;
    }

    // ---- children and messages ----
    int ChildObjects_insert(std::shared_ptr<IVQDBObjectInfo> child) override
    {
        m_children->push_back(std::move(child));
        return 0;
    }
    VQDBObjectInfoList* get_ChildObjects() override { return m_children; }

    void clear_ConvErrors() override { m_errors.clear(); }
    void add_ConvError(const char* text) override { m_errors.emplace_back(text ? text : ""); }
    VQDBMessageList* get_ConvErrors() override { return &m_errors; }
    void clear_ConvWarnings() override { m_warnings.clear(); }
    void add_ConvWarning(const char* text) override { m_warnings.emplace_back(text ? text : ""); }
    VQDBMessageList* get_ConvWarnings() override { return &m_warnings; }
    void clear_ConvInfos() override { m_infos.clear(); }
    void add_ConvInfo(const char* text) override { m_infos.emplace_back(text ? text : ""); }
    VQDBMessageList* get_ConvInfos() override { return &m_infos; }

    // Table sub-objects (keys, constraints, comments, bindings, indexes)
    // answer their stored "BodyXML" and 0, also when they hold none: their
    // readers take an empty body for an object without one. Every other
    // kind keeps the option set's own answer.
    int get_BodyXML_Option(Vqe::U8CString& body) override
    {
        if constexpr (std::is_same_v<I, IVQDBExecuteDatabaseInfo>) {
            this->GetStrOptValue("BodyXML", body);
            return 0;
        } else {
            return OptionsHost<I>::get_BodyXML_Option(body);
        }
    }

    // ---- body, after every interface slot ----
    virtual int get_Body(char* buffer, unsigned long size, unsigned long* length)
    {
        return VQDBGetStrValue(m_body.c_str(), buffer, size, length);
    }
    virtual int set_Body(const char* body)
    {
        if (body)
            m_body = body;
        return 0;
    }
    virtual int IsBodyEncrypted(bool* encrypted)
    {
        if (!encrypted)
            return -4;
        *encrypted = m_bodyEncrypted;
        return 0;
    }

protected:
    IVQDBObjectInfo* Self() { return static_cast<IVQDBObjectInfo*>(this); }
    IVQDBOptionSet* AsOptions() { return static_cast<IVQDBOptionSet*>(Self()); }

    VQDBAttributeMap* m_attributes;
    VQDBObjectInfoList* m_children;
    VQDBObjectInfoSet* m_references;
    RefWeights* m_weights;
    VQDBObjectInfoSet* m_backReferences;
    VQDBMessageList m_errors;
    VQDBMessageList m_warnings;
    VQDBMessageList m_infos;
    Vqe::U8CString m_databaseName;
    Vqe::U8CString m_schemaName;
    Vqe::U8CString m_objectName;
    Vqe::U8CString m_body;
    bool m_bodyEncrypted = false;
    Vqe::U8CString m_typeName;
};

template <long N, class I>
class CObjectInfoT : public CObjectInfoBaseT<N, I> {};

class IVQDBDatabaseInfo2;

// The object of every kind that has no class of its own.
class CPlainObjectInfo : public CObjectInfoT<29, IVQDBObjectInfo> {
public:
    CPlainObjectInfo() = default;
    // The database is not kept: the link to it is the option "DatabaseInfo".
    explicit CPlainObjectInfo(IVQDBDatabaseInfo2*) {}

    // The option "BodyXML" when held as text, else the object written as one
    // XML element.
    int get_BodyXML_Option(Vqe::U8CString& body) override;
};

namespace VQDB {
// The object as one XML element: named by its option "XMLName", its
// attribute map as attributes and its children's elements inside.
Vqe::U8CString WriteObjectElement(IVQDBObjectInfo* object);
} // namespace VQDB
