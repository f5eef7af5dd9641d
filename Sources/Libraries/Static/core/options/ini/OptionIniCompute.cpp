// Copying the option table into the option set of a database info, keeping
// only the options whose section applies to the target.
#include "access/CVQDBOptionWrapper.h"
#include "ini/OptionIniReader.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "reader/OptionDefaultValues.h"
#include "sections/SectionRules.h"

namespace {

// Every field unset: no DBMS, no version.
DB_VERSION_INFO UnidentifiedVersion() { return DB_VERSION_INFO{}; }

}  // namespace

DB_VERSION_INFO OptionIniReader::GetTargetDatabaseVersion(std::shared_ptr<IVQDBDatabaseInfo2> info) {
  DB_VERSION_INFO version = UnidentifiedVersion();
  if (!CVQDBOptionWrapper::GetParam<DB_VERSION_INFO>(info, "TargetDB", version)) return UnidentifiedVersion();
  return version;
}

void OptionIniReader::Compute(std::shared_ptr<IVQDBDatabaseInfo2> info, const std::uint64_t* dbms) {
  std::uint64_t T = 0;
  std::uint64_t S = 0;
  if (dbms != nullptr) {
    T = S = *dbms;
  } else {
    DB_VERSION_INFO target = GetTargetDatabaseVersion(info);
    T = static_cast<std::uint64_t>(target.dbmsType);
    S = static_cast<std::uint64_t>(target.dbmsSubType);
  }
  const bool postgresPro = T == VQDB_DB_PostgresPro || (T == VQDB_DB_POSTGRESQL && S == 2);
  for (const VQOptionInfo& record : g_INIOptionsDefaultMap.options) {
    const Vqe::U8CString& section = record.iniFileSectionName;
    if (!IsSectionValid(section, T, S) || record.hidden) continue;
    const Vqe::U8CString& name = record.name.IsEmpty() ? record.nameWzd : record.name;
    if (!IsSectionCommon(section)) {
      // SingleStore and Postgres Pro take their own section only, not the
      // sections of the DBMSs they descend from.
      if (T == VQDB_DB_SingleStoreDB && section.CollateNoCase("singlestoredb") != 0) continue;
      if (T != VQDB_DB_SingleStoreDB && postgresPro && section.CollateNoCase("postgrespro") != 0) continue;
    }
    // Through the adapter, so that an empty database info is traced.
    CVQDBOptionWrapper::SetParam<Vqe::U8CString>(info, name.str(), record.defaultValue);
  }
}
