// What a parse run reads of the source database description: its DBMS
// version, its options and the warning counters kept with it.
//
// The plug-in reads the database info through this view so that the parse
// run does not depend on how the info stores its options.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "dbms/DBMSTypes.h"

class ParserSettings {
public:
    virtual ~ParserSettings() = default;
    virtual DB_VERSION_INFO GetDbmsVersion() const = 0;
    // True and value set when the option has a value (own or run default).
    virtual bool GetText(const std::string& name, std::string& value) const = 0;
    virtual bool GetBool(const std::string& name, bool& value) const = 0;
    virtual bool GetInt(const std::string& name, int32_t& value) const = 0;
    virtual std::map<int32_t, uint64_t> GetWarningsCount() const = 0;
    virtual void SetWarningsCount(const std::map<int32_t, uint64_t>& counts) = 0;
    virtual std::map<std::string, int32_t> GetWarningsTypes() const = 0;
    virtual void SetWarningsTypes(const std::map<std::string, int32_t>& counts) = 0;
};

// The error record of the last parse run.
struct ParserErrorRecord {
    int64_t code = 0;
    std::string description;
    std::string nativeInfo;
    std::string failedQuery;
    std::map<std::string, int32_t> errors;
};
