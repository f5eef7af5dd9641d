// The name-normalisation options of an options document, as the transform
// context hands them to the source database's name normaliser.
#pragma once

#include <cstdint>
#include <string>

namespace xsltwrap {

struct TranslateRuleOptions {
    // Texts as the document gives them (empty when absent).
    std::string replaceNotAllowed, replaceNotAllowedFpos, outSchema, replaceReservedWords;
    std::string columnNameCase, changeColumnNameCase;
    bool removeNotAllowed = true, removeNotAllowedFpos = true, trimNamesExceedingMaxLen = true;
    bool trimAlphanumOnly = true, trimConsonantsOnly = true, trimLeftTrim = true;
    bool trimAlphanumStop = true, trimConsonantsStop = true, emptySchema = true;

    // COLUMN_NAME_CASE + 1 when CHANGE_COLUMNNAMECASE is above 0, else 0.
    std::uint64_t CaseChange() const;
};

// False when the text is not well-formed or its root has no Options child.
bool ReadTranslateRuleOptions(const std::string& optionsXml, TranslateRuleOptions& out);

// "0" as the first character is false; everything else, empty included, true.
bool OptionFlag(const std::string& value);

} // namespace xsltwrap
