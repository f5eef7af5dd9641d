// A database description for the converter's tests: a version record, an
// option bag that owns its values, an optional session (itself) that carries
// the session options, and a set of tables that the user's mapping fills
// from many source tables. Every other operation answers "not supported".
#pragma once

#include "dbms/IdentifierRules.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/ProcedureCallObject.h"
#include "names/converter/NamingOptions.h"
#include "optionhost/OptionsHost.h"
#include "testing/FakeSession.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>

namespace names::testing {

class TestDatabase : public VQDBTesting::FakeSession {
public:
    static std::shared_ptr<TestDatabase> make(DB_VERSION_INFO version)
    {
        auto database = std::make_shared<TestDatabase>();
        database->version = version;
        return database;
    }
    static std::shared_ptr<TestDatabase> make(std::int64_t type, std::int64_t subType = -1)
    {
        DB_VERSION_INFO v;
        v.dbmsType = type;
        v.dbmsSubType = subType;
        return make(v);
    }

    template <class T>
    TestDatabase& set(const char* name, T value)
    {
        auto held = std::make_shared<T>(std::move(value));
        owned[name] = held;
        this->SetOptValue(name, typeid(T).name(), held.get());
        return *this;
    }
    TestDatabase& setText(const char* name, const char* value) { return set(name, Vqe::U8CString(value)); }

    bool hasSession = false;
    std::set<std::string> manyTableTargets;

    std::shared_ptr<IVQDBDatabaseSession> get_DatabaseSession() override
    {
        return hasSession ? cast<IVQDBDatabaseSession>() : nullptr;
    }
    int get_IdentifierCase(long* code) override
    {
        long v = VQDBGetIdentifierCaseGuess(version);
        Vqe::U8CString text;
        if (names::ReadOption(static_cast<IVQDBOptionSet*>(this), "IdentifierCase", text))
            v = std::strtol(text.c_str(), nullptr, 10);
        *code = v;
        return 0;
    }
    int get_QuotedIdentifierCase(long* code) override
    {
        long v = VQDBGetQuotedIdentifierCaseGuess(version);
        Vqe::U8CString text;
        if (names::ReadOption(static_cast<IVQDBOptionSet*>(this), "QuotedIdentifierCase", text))
            v = std::strtol(text.c_str(), nullptr, 10);
        *code = v;
        return 0;
    }
    bool MapFromManyTables(const char* name) override { return manyTableTargets.count(name ? name : "") > 0; }


private:
    std::map<std::string, std::shared_ptr<void>> owned;
};

} // namespace names::testing
