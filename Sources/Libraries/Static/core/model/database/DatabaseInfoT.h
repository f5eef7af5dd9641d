// The connection-independent half of every database description: the
// registry of model objects by id, column reference pairs, the object
// factory, selections from the registry, the driving of the dependency
// stylesheet, identifier-case rules with their per-DBMS defaults, the cache
// of ad-hoc query results and the embedded identifier converter.
//
// Instantiated over IVQDBDatabaseInfo2 (the offline description) and over
// IVQDBDatabaseSession (the session base). Operations that need a
// connection are left to the derived classes.
#pragma once

#include "access/CVQDBOptionWrapper.h"
#include "names/converter/NormalizeName.h"
#include "dbms/IdentifierRules.h"
#include "dbms/VQDBObjectTypes.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBObjectInfo.h"
#include "interfaces/XMLTransform.h"
#include "cache/CachedLists.h"
#include "lists/VQDBList.h"
#include "objects/ColumnInfo.h"
#include "objects/ObjectInfo.h"
#include "optionhost/ModelOptions.h"
#include "optionhost/OptionsHost.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"

#include <cstdio>
#include <map>
#include <memory>
#include <shared_mutex>
#include <string>
#include <type_traits>
#include <vector>

// The options of a database description take a reader-writer lock: in a
// parallel export every download thread reads the session's options (name
// preparation, export settings) while the DDL thread's conversions write
// some. Model objects keep the lock-free host.
template <class I, class PlainObject, class ColumnObject>
class CDatabaseInfoT : public OptionsHost<I, std::shared_mutex> {
public:
    CDatabaseInfoT() = default;
    CDatabaseInfoT(const CDatabaseInfoT&) = delete;
    CDatabaseInfoT& operator=(const CDatabaseInfoT&) = delete;

    // ---- identifier cases -------------------------------------------------
    int get_IdentifierCase(long* code) override { return ReadCase(code, "IdentifierCase", false); }
    int get_QuotedIdentifierCase(long* code) override { return ReadCase(code, "QuotedIdentifierCase", true); }

    // ---- queries ----------------------------------------------------------
    // Only results of queries that ran are kept: a failure is asked again
    // next time rather than handed out later as a success.
    int ExecuteQuery(const char* query, Vqe::U8CString& result, bool cache) override
    {
        const Vqe::U8CString key(query);
        if (auto found = m_queryCache.find(key); found != m_queryCache.end()) {
            result = found->second;
            return 0;
        }
        const int rc = ExecuteDatabaseQuery(query, result, true);
        if (cache && rc >= 0)
            m_queryCache[key] = result;
        return rc;
    }
    int TryExecuteQuery(const char* query, Vqe::U8CString& result) override
    {
        return ExecuteDatabaseQuery(query, result, false);
    }
    int GetProcedureCallObject(PROCEDURE_CALL_OBJECT&) override { return -3; }
    int CallProcedure(PROCEDURE_CALL_OBJECT, Vqe::U8CString& result) override
    {
        result = Vqe::U8CString();
        return -3;
    }

    // ---- object factory and registry -------------------------------------
    int create_new_object(std::shared_ptr<IVQDBObjectInfo>& object, int objectType) override
    {
        if (objectType == VQDB_DBO_COLUMN)
            object = std::make_shared<ColumnObject>(this->template cast<IVQDBDatabaseInfo2>());
        else if (objectType == VQDB_DBO_TABLE)
            object = std::make_shared<CObjectInfoT<VQDB_DBO_TABLE, IVQDBObjectInfo> >();
        else
            object = std::make_shared<PlainObject>();

        int id = 0;
        VQDBModelOptions::GetInt(object.get(), "ObjectID", id);
        this->set_ObjectId(id, object);

        // The link never owns the database: the database owns its objects.
        VQDBModelOptions::SetSessionLink(object.get(), "DatabaseInfo", VQDB::NonOwning(SelfAsSession()));
        return 0;
    }

    int set_ObjectId(int id, std::shared_ptr<IVQDBObjectInfo> object) override
    {
        if (!object)
            return -1;
        m_registry[id] = std::move(object);
        return 0;
    }
    int get_ObjectId(int id, std::shared_ptr<IVQDBObjectInfo>& object) override
    {
        object.reset();
        const auto found = m_registry.find(id);
        if (found == m_registry.end())
            return 100;
        object = found->second;
        return 0;
    }

    // ---- reference pairs ---------------------------------------------------
    int addObjectRefID(double referringId, double referencedId) override
    {
        m_referring.push_back(referringId);
        m_referenced.push_back(referencedId);
        return 0;
    }
    int clearReferObjectsID() override
    {
        m_referring.clear();
        m_referenced.clear();
        return 0;
    }
    std::vector<double> getReferObjectsID() override { return m_referring; }
    std::vector<double> getFkObjectsID() override { return m_referenced; }

    // ---- dependency analysis ---------------------------------------------
    int MakeDepend(const char* dependencyXml, int selectedObjectId) override
    {
        std::shared_ptr<xsltwrap::XMLTransform> transform;
        try {
            transform = this->CreateMakeDependTransformer();
        } catch (...) {
            CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
            return -1;
        }
        if (!transform)
            return -1;

        // Several objects of one document are analysed one after the other:
        // the document is parsed once and kept in the transformer.
        const bool empty = dependencyXml == nullptr || *dependencyXml == '\0';
        const bool same = empty ? m_loadedDocument.IsEmpty() : m_loadedDocument == dependencyXml;
        if (!same) {
            const std::string text = dependencyXml ? dependencyXml : "";
            if (!transform->SetSource(text, std::string()))
                return -1;
            m_loadedDocument = Vqe::U8CString(text.c_str());
        }
        if (!transform->SetParam("selected_object", std::to_string(selectedObjectId)))
            return -1;
        return transform->Transform(nullptr) ? 0 : -1;
    }

    // ---- selections from the registry -------------------------------------
    void GetObjectsFromCache(VQDBObjectInfoListPtr& list, long objectType, bool all) override
    {
        SelectRegistered(list, [&](IVQDBObjectInfo* object) {
            if (all)
                return true;
            if (TypeOf(object) != objectType)
                return false;
            Vqe::U8CString needDDL;
            VQDBModelOptions::GetText(object, "NeedCreateDDL", needDDL);
            bool needConvert = false;
            CVQDBOptionWrapper::GetOptSetParam<bool>(object, "NeedConvert", needConvert);
            return needDDL == "1" || needConvert;
        });
    }
    void GetObjectsFromCache(VQDBObjectInfoListPtr& list, long objectType) override
    {
        SelectRegistered(list, [&](IVQDBObjectInfo* object) { return TypeOf(object) == objectType; });
    }
    using I::GetObjectsFromCache;

    CNormalizeName* GetIdentifierConverter() override { return &m_converter; }

    // ---- the template's own operations ------------------------------------
    virtual int ExecuteDatabaseQuery(const char*, Vqe::U8CString&, bool) { return -3; }
    virtual void SetIdentifierCase(long code)
    {
        CVQDBOptionWrapper::SetOptSetParam<long>(this, "IdentifierCase", code);
    }
    virtual void SetQuotedIdentifierCase(long code)
    {
        CVQDBOptionWrapper::SetOptSetParam<long>(this, "QuotedIdentifierCase", code);
    }
    // 0 when the id was registered and is removed, 100 when it was not.
    virtual int unset_ObjectId(int id) { return m_registry.erase(id) ? 0 : 100; }

protected:
    // The opaque connection handle of a derived session.
    void* m_connectionHandle = nullptr;

private:
    IVQDBDatabaseSession* SelfAsSession()
    {
        if constexpr (std::is_base_of_v<IVQDBDatabaseSession, I>)
            return this;
        else
            return dynamic_cast<IVQDBDatabaseSession*>(this);
    }

    static long TypeOf(IVQDBObjectInfo* object)
    {
        Vqe::U8CString name;
        VQDBModelOptions::GetText(object, "XMLName", name);
        return static_cast<long>(VQDBIdentifierStringToType(name));
    }

    template <class Choose>
    void SelectRegistered(VQDBObjectInfoListPtr& out, Choose choose)
    {
        auto list = std::make_shared<CVQDBObjectInfoVectorList>();
        for (const auto& [id, object] : m_registry)
            if (object && choose(object.get()))
                list->Append(object);
        list->Reset();
        out = list;
    }

    int ReadCase(long* code, const char* option, bool quoted)
    {
        if (!code)
            return -4;
        long value = 0;
        if (CVQDBOptionWrapper::GetOptSetParam<long>(this, option, value)) {
            *code = value;
            return 0;
        }
        const DB_VERSION_INFO version = GetDbInfo(this->template cast<IVQDBDatabaseInfo>());
        *code = quoted ? VQDBGetQuotedIdentifierCaseGuess(version) : VQDBGetIdentifierCaseGuess(version);
        return 0;
    }

    CNormalizeName m_converter;
    std::map<int, std::shared_ptr<IVQDBObjectInfo> > m_registry;
    std::map<Vqe::U8CString, Vqe::U8CString> m_queryCache;
    std::vector<double> m_referring;
    std::vector<double> m_referenced;
    Vqe::U8CString m_loadedDocument;
};
