// The preprocessor's options as a database info holds them: the info's own
// values over the run-wide defaults, through the option system's typed
// access.
#pragma once

#include <memory>
#include <string>

#include "interfaces/IVQDBDatabaseInfo.h"
#include "Preprocessor.h"

class DatabaseInfoOptions : public PreprocessorOptionSource {
public:
    explicit DatabaseInfoOptions(std::shared_ptr<IVQDBDatabaseInfo2> info) : info(std::move(info)) {}

    // Numbers are read through their text form: the run-wide defaults hold
    // every option as text, and an ini file's value may be held as text or
    // as another whole-number type, which the typed int reader refuses.
    bool GetIntOption(const std::string& name, int32_t& value) const override;
    bool GetTextOption(const std::string& name, std::string& value) const override;

private:
    std::shared_ptr<IVQDBDatabaseInfo2> info;
};
