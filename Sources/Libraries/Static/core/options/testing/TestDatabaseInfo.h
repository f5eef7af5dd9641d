// A database info for the tests: the model's option bag (OptionsHost) with a
// body text of its own; every other operation answers "not supported".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/ProcedureCallObject.h"
#include "optionhost/OptionsHost.h"
#include "testing/NeutralDatabaseInfo.h"


namespace morvane::testing {

class TestDatabaseInfo : public VQDBTesting::NeutralDatabaseInfo<OptionsHost<IVQDBDatabaseInfo2>> {
 public:
  // What get_BodyXML_Option delivers, as a model object would its body.
  Vqe::U8CString body;
  int bodyResult = 1;

  int get_BodyXML_Option(Vqe::U8CString& out) override {
    out = bodyResult == 0 ? body : Vqe::U8CString();
    return bodyResult;
  }
  // The names the option bag holds, in no particular order.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : m_values) names.push_back(entry.first.str());
    return names;
  }
};

}  // namespace morvane::testing
