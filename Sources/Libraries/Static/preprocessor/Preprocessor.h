// The one entry point of the source preprocessors: configured once from the
// options of the source database, then runs the embedded-SQL pass (for
// embedded SQL in C) and the layout-keeping macro pass over source texts.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "macro/Checker.h"

class IVQDBDatabaseInfo2;

// Where the facade reads its options. The option system's typed accessors
// over a database info (the info's own values over the run-wide defaults)
// implement it; the facade needs nothing else of the database info.
class PreprocessorOptionSource {
public:
    virtual ~PreprocessorOptionSource() = default;
    // True and `value` set when the option has a value; false leaves it.
    virtual bool GetIntOption(const std::string& name, int32_t& value) const = 0;
    virtual bool GetTextOption(const std::string& name, std::string& value) const = 0;
};

class Preprocessor {
public:
    using UndefinedTokens = std::map<std::string, std::string>;
    // Takes the facade's trace lines in place of the module's trace log.
    using TraceSink = std::function<void(const std::string&)>;

    Preprocessor();
    ~Preprocessor();

    // Reads the options of the source database (its own values over the
    // run-wide defaults); an empty info leaves the facade as it is.
    void Init(std::shared_ptr<IVQDBDatabaseInfo2> info);
    // Reads the options from another view of them; an empty source leaves
    // the facade as it is.
    void Init(std::shared_ptr<const PreprocessorOptionSource> options);
    bool IsEnabled() const { return enabled; }
    std::shared_ptr<UndefinedTokens> GetUndefinesTokens() const { return undefinesTokens; }
    // Result of the macro pass; its diagnostics are appended to `errors`.
    bool Run(std::string text, std::string fileName, std::string& result, std::string& errors);

    void SetTraceSink(TraceSink sink) { trace = std::move(sink); }

    // Read-only views for the callers that hand the configuration on.
    const MacroPreprocessorChecker::DefaultPresetValues& Presets() const { return presets; }
    int32_t Function() const { return function; }
    bool EsqlEnabled() const { return esqlEnabled; }

private:
    std::shared_ptr<const PreprocessorOptionSource> dbInfo;
    bool enabled = false;
    MacroPreprocessorChecker::DefaultPresetValues presets;
    int32_t function = -1;
    bool esqlEnabled = false;
    std::shared_ptr<UndefinedTokens> undefinesTokens;
    TraceSink trace;
};
