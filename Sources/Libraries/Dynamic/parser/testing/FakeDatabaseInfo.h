// A database description for the tests: a version and an option bag that
// owns its values; every other operation answers "not supported".
#pragma once

#include <map>
#include <memory>
#include <string>
#include <typeinfo>

#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBOptionValueOwner.h"
#include "testing/NeutralDatabaseInfo.h"

namespace vqparser::testing {

class FakeDatabaseInfo : public VQDBTesting::NeutralDatabaseInfo<IVQDBDatabaseInfo2>, public IVQDBOptionValueOwner {
public:
    FakeDatabaseInfo() { version.dbmsType = 60; }

    template <class T>
    void SetOption(const std::string& name, const T& value)
    {
        auto stored = std::make_shared<T>(value);
        m_options[name] = {typeid(T).name(), stored};
    }
    void SetText(const std::string& name, const char* text) { SetOption(name, Vqe::U8CString(text)); }
    template <class T>
    const T* Option(const std::string& name) const
    {
        const auto it = m_options.find(name);
        return it == m_options.end() || it->second.key != typeid(T).name() ? nullptr : static_cast<const T*>(it->second.value.get());
    }

    int GetOptValue(const char* name, const char* typeName, void** value) override
    {
        const auto it = m_options.find(name);
        if (it == m_options.end())
            return 1;
        *value = it->second.value.get();
        return it->second.key == typeName ? 0 : -1;
    }
    int SetOptValue(const char* name, const char* typeName, const void* value) override
    {
        auto& o = m_options[name];
        o.key = typeName;
        o.raw = value;
        return 0;
    }
    void AdoptOptValue(const char* name, std::shared_ptr<void> value) override { m_options[name].value = std::move(value); }
    std::shared_ptr<void> GetAdoptedOptValue(const char* name) override { return m_options[name].value; }
    bool IsOptionValid(const char* name) override { return m_options.count(name) != 0; }
    bool GetOptTypeName(const char* name, Vqe::U8CString& typeName) override
    {
        const auto it = m_options.find(name);
        if (it == m_options.end())
            return false;
        typeName = it->second.key.c_str();
        return true;
    }
    bool IsEmpty() override { return m_options.empty(); }
    int get_BodyXML_Option(Vqe::U8CString&) override { return 1; }

private:
    struct Value {
        std::string key;
        std::shared_ptr<void> value;
        const void* raw = nullptr;
    };
    std::map<std::string, Value> m_options;
};

} // namespace vqparser::testing
