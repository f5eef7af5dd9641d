// CODBCObjectInfoT<N, I>: the access plug-in's layer of every catalogue item
// of kinds 0 to 16 (tables, views, routines, triggers, synonyms, sequences,
// users, types, packages, macros, exceptions, events), over the model's
// object-info base. It adds the dirty flag and the link to the session the
// item was read from.
//
// The link does not own the session: sessions cache lists of their items,
// so an owning link would keep every session, its connection and its ODBC
// environment alive for ever. The layers above lock it for each call that
// needs the session; the option "DatabaseInfo" names the same session
// without owning it either, and once the session has ended the item answers
// GetDatabaseInfo with null instead of a dangling pointer.
#pragma once

#include "session/ODBCDatabaseSession.h"

#include "dbms/VQDBObjectTypes.h"
#include "objects/ObjectInfo.h"
#include "optionhost/ModelOptions.h"

#include <cstdint>
#include <memory>

template <long N, class I>
class CODBCObjectInfoT : public CObjectInfoT<N, I> {
public:
    using SessionLink = std::weak_ptr<CODBCDatabaseSession>;

    // An empty link is accepted: the item then has no session, and
    // "DatabaseInfo" holds an empty pointer.
    explicit CODBCObjectInfoT(SessionLink session) : m_pDatabaseSession(std::move(session))
    {
        IVQDBOptionSet* options = this->AsOptions();
        VQDBModelOptions::SetText(options, "XMLName", VQDBIdentifierTypeToString(static_cast<std::uint64_t>(N)));
        const std::shared_ptr<CODBCDatabaseSession> held = m_pDatabaseSession.lock();
        VQDBModelOptions::SetSessionLink(options, "DatabaseInfo",
                                         VQDB::NonOwning<IVQDBDatabaseSession>(held.get()));
    }

    IVQDBDatabaseSession* GetDatabaseInfo() override
    {
        if (HadSession() && m_pDatabaseSession.expired())
            return nullptr;
        return CObjectInfoT<N, I>::GetDatabaseInfo();
    }

    // After the interface's operations and the body accessors of the base.
    virtual int set_Dirty(bool dirty)
    {
        m_bDirty = dirty;
        return 0;
    }
    virtual bool IsDirty() { return m_bDirty; }

    // The session for the length of one call; empty when it has ended or
    // the item never had one.
    std::shared_ptr<CODBCDatabaseSession> GetSession() const { return m_pDatabaseSession.lock(); }
    const SessionLink& GetSessionLink() const { return m_pDatabaseSession; }

protected:
    // Whether the item was made on a session at all (an expired link and an
    // empty one both fail to lock; only the first means the session ended).
    bool HadSession() const
    {
        const SessionLink none;
        return m_pDatabaseSession.owner_before(none) || none.owner_before(m_pDatabaseSession);
    }

    bool m_bDirty = true;
    SessionLink m_pDatabaseSession;
};
