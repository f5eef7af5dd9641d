// A throwaway Firebird 3 server for tests: its own root folder, security
// database and port on 127.0.0.1, a SYSDBA password made up for the run,
// and one empty database; stopped and removed with the test process.
#pragma once

#include "support/DbServers.h"
#include "support/Process.h"

#include <string>

namespace morvane::testing {

class FirebirdServer : public ThrowawayServer {
public:
    static FirebirdServer& instance();

    // Runs SQL through isql-fb on the test database over the network,
    // stopping at the first error.
    ProcessResult isql(const std::string& sql) const;

private:
    FirebirdServer();
    ~FirebirdServer();

    void WriteConfig() const;
    std::string connectStatement(const std::string& database) const;

    std::string password_;
    std::string database_;
};

} // namespace morvane::testing
