// CODBCTemplateList<N, Info>: the objects of kind N that the user named, as
// a "|"-separated list of names or patterns. It runs no query of its own:
// each name is either looked up through the session's catalogue request
// (the catalogue lists and the object cache), or becomes a placeholder item
// of class Info that carries only its normalised schema and name and is
// registered with the session. The items collected are handed out in
// order; a placeholder that could not be made stands as an empty entry,
// reported with the error kept from the failed lookup.
//
// Flags that Init itself tests (all are passed on to the lookup):
//   1   qualified names are looked up too (as with 4);
//   2   an unqualified name or a pattern is looked up with 1 added;
//   4   a qualified name is looked up before a placeholder is made;
//   8   added whenever a name is handled as qualified;
//   64  a qualified name the lookup does not find gets no placeholder.
// Flags added for one name stay for the names after it.
#pragma once

#include "session/ODBCDatabaseSession.h"

#include "dbms/IdentifierRules.h"
#include "dbms/NameSplitting.h"
#include "database/NormalizeIdentifier.h"
#include "interfaces/IVQDBErrorInfo.h"
#include "lists/VQDBList.h"
#include "optionhost/ModelOptions.h"

#include <memory>
#include <string>
#include <vector>

namespace VQDBLists {

struct TemplateName {
    Vqe::U8CString whole;      // after the "*" replacement
    Vqe::U8CString schema;
    Vqe::U8CString object;
    Vqe::U8CString qualifier;
    bool pattern = false;
};

// The names of the list: split at "|", empty names skipped, leading blanks
// removed from every name but the first.
std::vector<Vqe::U8CString> SplitTemplateNames(const char* names);

// One name as the list reads it for kind N on the session's DBMS.
TemplateName ReadTemplateName(CODBCDatabaseSession& session, long kind, const Vqe::U8CString& name);

// Whether the DBMS has schemas (names are looked up when a schema is
// missing).
bool HasSchemas(const DB_VERSION_INFO& version);

} // namespace VQDBLists

template <long N, class Info>
class CODBCTemplateList : public CVQDBListT<IVQDBList<std::shared_ptr<IVQDBObjectInfo> > > {
public:
    using SessionLink = std::weak_ptr<CODBCDatabaseSession>;

    explicit CODBCTemplateList(SessionLink session) : m_session(std::move(session)) {}

    int get_Count(unsigned long& count, unsigned long&) override
    {
        count = static_cast<unsigned long>(m_length);
        return 0;
    }

    int Init(const char* names, unsigned long flags)
    {
        std::shared_ptr<CODBCDatabaseSession> session = m_session.lock();
        if (!session) {
            m_initialized = true;
            return -1;
        }
        if (!names) {
            m_initialized = true;
            return -1;
        }
        const std::vector<Vqe::U8CString> list = VQDBLists::SplitTemplateNames(names);
        int result = -1;
        const DB_VERSION_INFO version = *session->get_DbmsVersion();
        for (const Vqe::U8CString& text : list) {
            const VQDBLists::TemplateName name = VQDBLists::ReadTemplateName(*session, N, text);
            const bool unqualified = VQDBLists::HasSchemas(version) && name.schema.IsEmpty();
            if (unqualified || name.pattern) {
                if (flags & 2)
                    flags |= 1;
                result = Lookup(*session, name, flags);
            } else if (flags & (4 | 1)) {
                flags |= 8;
                bool found = false;
                result = Lookup(*session, name, flags, &found);
                if (!found && !(flags & 64))
                    result = Placeholder(*session, name);
            } else {
                flags |= 8;
                result = Placeholder(*session, name);
            }
        }
        m_initialized = true;
        m_position = 0;
        return result;
    }

    int get_Next(std::shared_ptr<IVQDBObjectInfo>& item) override
    {
        if (!m_initialized)
            return -1;
        if (m_position >= m_items.size())
            return 100;
        const std::shared_ptr<IVQDBObject>& entry = m_items[m_position++];
        if (entry) {
            std::shared_ptr<IVQDBObjectInfo> info = entry->cast<IVQDBObjectInfo>();
            item = info;
            return info ? 0 : -1;
        }
        if (std::shared_ptr<CODBCDatabaseSession> session = m_session.lock())
            session->set_LastError(m_error);
        return static_cast<int>(m_errorCode);
    }

    int Reset() override
    {
        m_initialized = true;
        m_position = 0;
        return 0;
    }

private:
    void Store(std::shared_ptr<IVQDBObject> object)
    {
        if (object)
            for (const auto& held : m_items)
                if (held == object)
                    return;
        m_items.push_back(std::move(object));
        m_length = static_cast<std::int64_t>(m_items.size());
    }

    int Lookup(CODBCDatabaseSession& session, const VQDBLists::TemplateName& name, unsigned long flags,
               bool* found = nullptr)
    {
        VQDBObjectInfoListPtr list;
        int rc = 0;
        if (N == 13)
            rc = session.GetObjectsFromCache(13, "", "", name.whole.c_str(), list, 0);
        else
            rc = session.get_Objects(static_cast<int>(N), "", name.schema.c_str(), name.object.c_str(), list,
                                     flags, name.qualifier.c_str());
        if (!list)
            return rc;
        bool taken = false;
        for (;;) {
            std::shared_ptr<IVQDBObjectInfo> item;
            const int next = list->get_Next(item);
            if (next < 0 && !taken) {
                std::shared_ptr<IVQDBErrorInfo> error;
                session.get_LastError(error);
                m_error = error;
                m_errorCode = next;
            }
            if (next != 0)
                break;
            if (!item)
                continue;
            taken = true;
            Store(item);
        }
        if (found)
            *found = taken;
        return rc;
    }

    int Placeholder(CODBCDatabaseSession& session, const VQDBLists::TemplateName& name)
    {
        std::shared_ptr<Info> item = std::make_shared<Info>(m_session);
        int id = 0;
        VQDBModelOptions::GetInt(item.get(), "ObjectID", id);
        std::shared_ptr<IVQDBDatabaseInfo2> source = session.template cast<IVQDBDatabaseInfo2>();
        item->set_SchemaName(NormalizeIdentifier(name.schema.c_str(), source, nullptr).c_str());
        item->set_ObjectName(NormalizeIdentifier(name.object.c_str(), source, nullptr).c_str());
        std::shared_ptr<IVQDBObjectInfo> info = item->template cast<IVQDBObjectInfo>();
        session.set_ObjectId(id, info);
        const int result = info ? 0 : -1;
        Store(info);
        auto cached = std::make_shared<CVQDBUnknownList>();
        cached->Add(info);
        Vqe::U8CString cacheName = name.object;
        const DB_VERSION_INFO version = *session.get_DbmsVersion();
        if (N == 8 && version.dbmsType == VQDB_DB_SYBASE && version.dbmsSubType == 2 && !name.qualifier.IsEmpty()) {
            cacheName += "_";
            cacheName += name.qualifier;
        }
        session.AddObjectsToCache(N, "", name.schema.c_str(), cacheName.c_str(), cached);
        return result;
    }

    SessionLink m_session;
    std::vector<std::shared_ptr<IVQDBObject> > m_items;
    std::size_t m_position = 0;
    bool m_initialized = false;
    std::shared_ptr<IVQDBErrorInfo> m_error;
    std::int32_t m_errorCode = 0;
};
