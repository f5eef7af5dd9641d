/*
 * Fills one process-wide option set from the option table and from a fixed list of object-level
 * values. ReadDefaultOptions loads the table for a target, copies its applicable rows into the
 * set, and only then lets the target's hidden rows change the table. The set and the table
 * therefore differ on purpose for overridden options. Both are shared global state, changed here
 * without a lock.
 */
#include "defaults/DefaultValues.h"

#include <cstdint>
#include <memory>

#include "access/CVQDBOptionWrapper.h"
#include "access/SecretOptions.h"
#include "dbms/DbInfoAccessors.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBObjectInfo.h"
#include "optionhost/OptionsHost.h"
#include "reader/OptionDefaultValues.h"
#include "reader/XMLOptionReader.h"
#include "runtime/logging/LogWrapper.h"

namespace {

// The option set with the one operation the process-wide defaults need on
// top: being emptied.
class DefaultsSet : public VQDBOptionSet {
 public:
  // The inherited containers are emptied together, so that none keeps entries from an earlier
  // fill.
  void Clear() {
    m_values.clear();
    m_types.clear();
    m_adopted.clear();
  }
};

// GetDefaultsValues hands out this address, which stays the same when the set is emptied and
// filled again.
DefaultsSet g_DefaultValues;

using Text = Vqe::U8CString;

void SetText(const char* name, const char* value) {
  CVQDBOptionWrapper::SetOptSetParam<Text>(&g_DefaultValues, name, Text(value));
}

// Callers name T because deduction would choose another type: a plain 0 would be stored as int
// where long is wanted.
template <class T>
void SetTyped(const char* name, const T& value) {
  CVQDBOptionWrapper::SetOptSetParam<T>(&g_DefaultValues, name, value);
}

// The options that model objects carry, with the value an object that never
// set them reads.
void FillObjectDefaults() {
  // The stored type differs between similar flags: IsConnected is the text "0", Comparison a bool.
  SetText("ConstraintsForIdentityInCreateTable", "0");
  SetText("CHARSET", "1");
  SetTyped<bool>("Comparison", false);
  SetText("IsConnected", "0");
  SetText("ResolvedDataTypesXML", "");
  SetText("NOT_GENERATE_INDEX", "0");
  SetText("TargetDataType", "");
  SetTyped<bool>("TargetObjectCreatedInTranslator", false);
  SetTyped<bool>("BodyEncrypted", false);
  SetTyped<bool>("MORV_CHILD", false);
  SetText("DependXML", "");
  SetTyped<int>("ConvertStatus", -1);
  SetText("ErrorDescription", "");
  SetTyped<bool>("Dirty", true);
  SetTyped<int>("SortStatus", 0);
  SetText("BodyXML", "");
  SetText("SourceScript", "");
  SetText("TargetScript", "");
  SetTyped<std::shared_ptr<IVQDBObjectInfo>>("Parent", nullptr);
  SetText("Exclude", "0");
  SetTyped<std::shared_ptr<IVQDBDatabaseSession>>("DatabaseInfo", nullptr);
  SetText("TableName", "");
  SetText("SplitElementP", "1");
  SetText("Proc2Func", "");
  SetTyped<bool>("CallProc2Func", false);
  SetTyped<long>("ConvertTime", 0);
  SetTyped<long>("ExportTime", 0);
  SetTyped<unsigned long>("RowsCount", 0);
  SetTyped<unsigned long>("WarningsCount", 0);
  SetText("INDEXES_TABLESPACE", "");
  SetText("DBObjectStatus", "VALID");
  SetText("IsInitImportObject", "0");
  SetText("RowsSearchUsing", "0");
  SetText("IsIdentity", "0");
  SetText("IdentityStart", "1");
  SetText("IdentityInc", "1");
  SetText("IdentityMax", "0");
  SetText("Nullable", "2");
  SetText("ColumnName", "");
  SetText("TypeName", "");
  SetText("DataType", "");
  SetTyped<int>("TypeExtension", 0);
  SetText("DATABASE_PRJ", "");
  SetTyped<bool>("IsAnsi", false);
  SetText("REPLACE_NON_EN_SYMBOLS", "");
  SetText("MULTIPROCESSING", "");
  SetText("CONVERT_CLUSTERED_INDEX_TO", "");
  SetText("GENERATE_IDENTITY_IF_PK", "");
}

}  // namespace

IVQDBOptionSet* GetDefaultsValues() { return &g_DefaultValues; }

// The option table is left alone, so a later FillDefaults can refill the set from it.
void ForgetDefaults() { g_DefaultValues.Clear(); }

void ReadDefaultOptions(DB_VERSION_INFO target) {
  XMLOptionReader reader;
  reader.ReadOptions(target.dbmsType, target.dbmsSubType);
  // Must come before the target's rows are applied. For an MSSQL target the set then keeps ";" for
  // STATEMENT_DELIMITER while the DDL row becomes "GO"; in the reverse order the set could take
  // "GO".
  FillDefaults();
  FillTargetDefaults(target);
}

void FillDefaults() {
  // A table already loaded is used as it stands; only an empty one is read, and then without a
  // target.
  if (g_INIOptionsDefaultMap.options.empty()) XMLOptionReader().ReadOptions();
  // By name only: for a key in several sections the last applicable row wins.
  for (const VQOptionInfo& record : g_INIOptionsDefaultMap.options) {
    // Hidden rows are overrides meant for FillTargetDefaults and must not enter the set as general
    // values.
    if (!record.sectionValid || record.name.IsEmpty() || record.hidden) continue;
    CVQDBOptionWrapper::SetOptSetParam<Text>(&g_DefaultValues, record.name.str(), record.defaultValue);
  }
  // Runs last so that object-level values replace table rows of the same name: DATABASE_PRJ ends
  // as an empty text.
  FillObjectDefaults();
}

void FillTargetDefaults(DB_VERSION_INFO target) {
  const Text& wizardName = GetDbInfo(target).wizardName;
  for (const VQOptionInfo& row : g_INIOptionsDefaultMap.options) {
    // Picks the hidden rows whose section is the target's wizard name, in any case.
    if (!row.hidden || row.iniFileSectionName.CollateNoCase(wizardName.c_str()) != 0) continue;
    for (VQOptionInfo& option : g_INIOptionsDefaultMap.options) {
      // Every visible row of that name takes the value, whatever its section. Hidden rows keep
      // theirs, so the row being applied does not change during the walk.
      if (option.hidden || &option == &row || option.name.Collate(row.name.c_str()) != 0) continue;
      option.defaultValue = row.defaultValue;
      // The defaults set was filled before and keeps the general value;
      // only readers of the option table see the target's one.
      Text general;
      CVQDBOptionWrapper::GetOptSetParam<Text>(&g_DefaultValues, option.name.str(), general);
      // Both values pass through ShownOptionValue, so an overridden password is traced as
      // asterisks.
      CLogWrapper::WriteTraceF(
          "\nDefault of option %s.%s for the target %s: \"%s\" (the process-wide defaults keep \"%s\")",
          option.iniFileSectionName.c_str(), option.name.c_str(), wizardName.c_str(),
          Vqo::ShownOptionValue(option.name.c_str(), row.defaultValue).c_str(),
          Vqo::ShownOptionValue(option.name.c_str(), general).c_str());
    }
  }
}
