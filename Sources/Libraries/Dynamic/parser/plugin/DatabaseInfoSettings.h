// The parse run's view (ParserSettings) of a database description: its
// version, and its options read from its option set under the type keys of
// the model.
#pragma once

#include <memory>

#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBErrorInfo.h"
#include "plugin/ParserSettings.h"

class DatabaseInfoSettings : public ParserSettings {
public:
    explicit DatabaseInfoSettings(std::shared_ptr<IVQDBDatabaseInfo2> info) : m_info(std::move(info)) {}

    DB_VERSION_INFO GetDbmsVersion() const override;
    bool GetText(const std::string& name, std::string& value) const override;
    bool GetBool(const std::string& name, bool& value) const override;
    bool GetInt(const std::string& name, int32_t& value) const override;
    std::map<int32_t, uint64_t> GetWarningsCount() const override;
    void SetWarningsCount(const std::map<int32_t, uint64_t>& counts) override;
    std::map<std::string, int32_t> GetWarningsTypes() const override;
    void SetWarningsTypes(const std::map<std::string, int32_t>& counts) override;

private:
    template <class T>
    bool Get(const std::string& name, T& value) const;
    template <class T>
    bool GetFlagOrNumber(const std::string& name, T& value) const;
    template <class T>
    void Set(const std::string& name, const T& value);

    std::shared_ptr<IVQDBDatabaseInfo2> m_info;
};

// The error record of a parse run as the model's error interface.
class ParserErrorInfo : public IVQDBErrorInfo {
public:
    explicit ParserErrorInfo(ParserErrorRecord record) : m_record(std::move(record)) {}
    int get_ErrorList(void** list) override;
    int get_Code(long* code) override;
    int get_Description(char* buffer, unsigned long size, unsigned long* length) override;
    int get_NativeInfo(char* buffer, unsigned long size, unsigned long* length) override;
    int get_FailedQuery(char* buffer, unsigned long size, unsigned long* length) override;

private:
    ParserErrorRecord m_record;
};
