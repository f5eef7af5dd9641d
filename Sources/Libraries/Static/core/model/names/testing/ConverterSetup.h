// A converter bound to a test source and target with the naming rules that
// the transform context passes by default, for the converter's tests.
#pragma once

#include "names/converter/NormalizeName.h"
#include "names/testing/TestDatabase.h"

#include <memory>

namespace names::testing {

// Conversion holds two test databases and a converter, and its bind method makes the converter
// ready for a test. NamingRules carries the settings, so a test can change one field and keep the
// other defaults. bind initialises the converter with both databases, reads the identifier case
// from the source and the quoted case from the target, and passes them on with the rules.
struct NamingRules {
    bool removeNotAllowed = true;
    const char* notAllowedReplacement = "";
    bool removeFirstPosition = true;
    const char* firstPositionReplacement = "";
    bool trimLongNames = true;
    bool alphanumericOnly = false;
    const char* targetSchema = "";
    const char* reservedWordPattern = "";
    std::uint64_t columnCase = 0;
    const char* variablePrefix = "v_";
    bool consonantsOnly = false;
    bool leftTrim = false;
    bool alphanumericStop = false;
    bool consonantsStop = false;
};

// The reference from bind points into this object, so a test must keep the Conversion in a
// variable for as long as it uses the converter.
struct Conversion {
    std::shared_ptr<TestDatabase> source;
    std::shared_ptr<TestDatabase> target;
    std::unique_ptr<CNormalizeName> converter = std::make_unique<CNormalizeName>();

    Conversion(std::shared_ptr<TestDatabase> s, std::shared_ptr<TestDatabase> t) : source(std::move(s)), target(std::move(t)) {}
    Conversion(std::int64_t s, std::int64_t t) : Conversion(TestDatabase::make(s), TestDatabase::make(t)) {}

    // Binds the converter and sets its rules, as the stylesheet set-up does.
    CNormalizeName& bind(const NamingRules& rules = {})
    {
        converter->Init(source, target);
        // Both start at 0, the value passed on if a database leaves its variable unset.
        long sourceCase = 0, targetQuotedCase = 0;
        source->get_IdentifierCase(&sourceCase);
        target->get_QuotedIdentifierCase(&targetQuotedCase);
        converter->SetTranslateRules(rules.removeNotAllowed, rules.notAllowedReplacement, rules.removeFirstPosition,
                                     rules.firstPositionReplacement, rules.trimLongNames, rules.alphanumericOnly,
                                     rules.targetSchema, false, "", rules.reservedWordPattern, sourceCase,
                                     targetQuotedCase, rules.columnCase, rules.variablePrefix);
        // These four rules have a setter of their own, so a full set-up takes both calls.
        converter->SetAdditionalTranslateRules(rules.consonantsOnly, rules.leftTrim, rules.alphanumericStop,
                                               rules.consonantsStop);
        return *converter;
    }
};

} // namespace names::testing
