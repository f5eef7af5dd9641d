// A database info for the tests: the model's option bag (OptionsHost) with a
// body text of its own; every other operation answers "not supported".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/ProcedureCallObject.h"
#include "optionhost/OptionsHost.h"


namespace morvane::testing {

class TestDatabaseInfo : public OptionsHost<IVQDBDatabaseInfo2> {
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
  int get_DbmsVersion(DB_VERSION_INFO* v) override {
    if (!v) return -1;
    *v = DB_VERSION_INFO{};
    return 0;
  }
  void GetDatabaseName(char*, std::size_t, std::size_t*) override {}
  void GetDbmsName(char*, std::size_t, std::size_t*) override {}
  int get_DataSourceName(char*, std::size_t, std::size_t*) override { return -3; }
  int get_DataDriverName(char*, std::size_t, std::size_t*) override { return -3; }
  int get_DriverVersion(char*, std::size_t, std::size_t*) override { return -3; }
  int get_OdbcVersion(char*, std::size_t, std::size_t*) override { return -3; }
  int get_DatabaseName(char*, std::size_t, std::size_t*) override { return -3; }
  int get_CatalogName(char*, std::size_t, std::size_t*) override { return -3; }
  int get_DbmsName(char*, std::size_t, std::size_t*) override { return -3; }
  int get_DbmsVersionString(char*, std::size_t, std::size_t*) override { return -3; }
  int get_DataTypes(VQDBObjectListPtr&) override { return -3; }
  int get_IdentifierCase(long*) override { return -3; }
  int get_IdentifierQuoteChar(char*, std::size_t, std::size_t*) override { return -3; }
  int ExecuteQuery(const char*, Vqe::U8CString&, bool) override { return -3; }
  int TryExecuteQuery(const char*, Vqe::U8CString&) override { return -3; }
  int GetProcedureCallObject(PROCEDURE_CALL_OBJECT&) override { return -3; }
  int CallProcedure(PROCEDURE_CALL_OBJECT, Vqe::U8CString&) override { return -3; }
  int get_QuotedIdentifierCase(long*) override { return -3; }
  int get_DefaultSchema(char*, std::size_t, std::size_t*) override { return -3; }
  std::shared_ptr<xsltwrap::XMLTransform> GetTransformer(unsigned) override { return {}; }
  std::shared_ptr<xsltwrap::XMLTransform> CreateMakeDependTransformer() override { return {}; }
  std::shared_ptr<xsltwrap::XMLTransform> CreateObjectTransformer() override { return {}; }
  void ReleaseTransformers() override {}
  int create_new_object(std::shared_ptr<IVQDBObjectInfo>&, int) override { return -3; }
  int CreateObject(const char*, const char*, const char*, unsigned short) override { return -3; }
  void SetInputStream(Vqe::VQInputStream*) override {}
  void GetInputStream(Vqe::VQInputStream**) override {}
  void SetOutputStream(Vqe::VQOutputStream*) override {}
  void GetOutputStream(Vqe::VQOutputStream**) override {}
  void SetSimulateType(Vqe::U8CString) override {}
  int set_ObjectId(int, std::shared_ptr<IVQDBObjectInfo>) override { return -3; }
  int get_ObjectId(int, std::shared_ptr<IVQDBObjectInfo>&) override { return -3; }
  int addObjectRefID(double, double) override { return -3; }
  int clearReferObjectsID() override { return -3; }
  std::vector<double> getReferObjectsID() override { return {}; }
  std::vector<double> getFkObjectsID() override { return {}; }
  int MakeDepend(const char*, int) override { return -3; }
  int AddObjectsToCache(long, const char*, const char*, const char*, VQDBObjectListPtr) override { return -3; }
  int get_Objects(int, const char*, const char*, const char*, VQDBObjectInfoListPtr&, unsigned long, const char*) override { return -3; }
  int get_Objects(int, const char*, VQDBObjectInfoListPtr&, unsigned long) override { return -3; }
  int GetObjectsFromCache(long, const char*, const char*, const char*, VQDBObjectInfoListPtr&, unsigned long) override { return -3; }
  void GetObjectsFromCache(VQDBObjectInfoListPtr&, long, bool) override {}
  void GetObjectsFromCache(VQDBObjectInfoListPtr&, long) override {}
  int AddIdentifierTarget(long, const char*, const char*, const char*, const char*, const char*) override { return -3; }
  int AddTableTarget(const char*, const char*, const char*) override { return -3; }
  Vqe::U8CString GetTableTarget(const char*) override { return Vqe::U8CString(""); }
  bool MapFromManyTables(const char*) override { return false; }
  int GetIdentifierTarget(long, const char*, const char*, const char*, const char*, Vqe::U8CString&) override { return -3; }
  int AddIdentifierType(const char*, const char*) override { return -3; }
  int GetIdentifierType(const char*, Vqe::U8CString&) override { return -3; }
  CNormalizeName* GetIdentifierConverter() override { return nullptr; }
  int getDataModelForAnOutside(std::weak_ptr<IDataModelForAnOutside>&) override { return -3; }
};

}  // namespace morvane::testing
