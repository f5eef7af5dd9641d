// Puts the session's object-kind and data-type registrations back as a test
// found them. The registries are process-wide: a test that puts a kind of
// its own in and then merely removes it leaves the program's real kind
// removed, and every later test in the same process that reads that kind
// fails (ctest hides it by giving each test its own process).
//
//   VQDBTesting::RegistrationScope scope({VQDB_DBO_VIEW});
//   CODBCDatabaseSession::RegisterObjectKind(VQDB_DBO_VIEW, {...});
#pragma once

#include "session/ODBCDatabaseSession.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace VQDBTesting {

class RegistrationScope {
public:
    explicit RegistrationScope(std::initializer_list<int> kinds = {})
        : m_loader(CODBCDatabaseSession::RegisteredDataTypeLoader())
    {
        for (int kind : kinds) {
            Saved saved{kind, {}, false};
            saved.had = CODBCDatabaseSession::FindObjectKind(kind, saved.kind);
            m_kinds.push_back(std::move(saved));
        }
    }
    ~RegistrationScope()
    {
        for (Saved& saved : m_kinds) {
            if (saved.had)
                CODBCDatabaseSession::RegisterObjectKind(saved.type, std::move(saved.kind));
            else
                CODBCDatabaseSession::UnregisterObjectKind(saved.type);
        }
        CODBCDatabaseSession::RegisterDataTypeLoader(std::move(m_loader));
    }
    RegistrationScope(const RegistrationScope&) = delete;
    RegistrationScope& operator=(const RegistrationScope&) = delete;

private:
    struct Saved {
        int type;
        CODBCDatabaseSession::ObjectKind kind;
        bool had;
    };
    std::vector<Saved> m_kinds;
    CODBCDatabaseSession::DataTypeLoader m_loader;
};

} // namespace VQDBTesting
