// The database manager of the access plug-in: it makes ODBC sessions.
#pragma once

#include "interfaces/IVQDBManager.h"

class VQDBOdbc : public IVQDBManager2 {
public:
    VQDBOdbc() = default;
    ~VQDBOdbc() override = default;

    long Initialize() override { return 0; }
    long UnInitialize() override { return 0; }
    // Errors live in the sessions; the manager keeps none.
    long GetError() override { return 0; }
    long Initialize(bool multiExport) override;
    std::shared_ptr<IVQDBDatabaseSession> CreateDatabaseSession() override;

    bool IsMultiExport() const { return m_multiExport; }

private:
    bool m_multiExport = false;
};
