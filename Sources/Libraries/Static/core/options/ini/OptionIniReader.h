// The options ini file of a run (morvane.ini, the wizard's morvane_db.ini):
// single look-ups of values by section and key, loading every value into
// the option table of this deliverable, and copying the options that apply
// to the target into the option set of a database info.
//
// Sections and keys compare without regard to case. The file is UTF-8; a
// byte order mark is not removed by parsing (CheckIniForUnicode does that).
#pragma once

#include <boost/property_tree/ptree.hpp>

#include <cstdint>
#include <memory>
#include <string>

#include "dbms/DBMSTypes.h"
#include "reader/OptionInfo.h"
#include "strings/U8CString.h"

class IVQDBDatabaseInfo2;

class OptionIniReader {
 public:
  // Wide keys and values, keys compared without regard to case.
  using Tree = boost::property_tree::wiptree;

  // True when the file was parsed and holds at least one entry. A failed
  // parse keeps the previous tree; the reason goes to the log. An empty
  // file is worth a warning only where the user named it (warnIfEmpty): an
  // empty default file is the usual start. `unreadable`, when given, tells a
  // file that is there but cannot be read as an options file (no access,
  // not UTF-8 text, a syntax error) from a missing or empty one.
  bool ParseIniFile(const Vqe::U8CString& path, bool warnIfEmpty = true, bool* unreadable = nullptr);

  // The value after quote processing, or the empty text. A password or
  // secret loses only a pair of quotes around the whole value: quotes inside
  // it are part of it.
  Vqe::U8CString GetIniValue(const Vqe::U8CString& section, const Vqe::U8CString& key) const;
  bool GetIniValueIfExists(const char* section, const char* key, Vqe::U8CString& value) const;
  // Parses `path` afresh on every call; for a few keys only.
  static Vqe::U8CString GetIniValue(const Vqe::U8CString& path, const Vqe::U8CString& section,
                                    const Vqe::U8CString& key);

  static Vqe::U8CString PrepareOption(const Vqe::U8CString& section, const Vqe::U8CString& key);
  static Vqe::U8CString PrepareOptionValue(const Vqe::U8CString& key, const Vqe::U8CString& value);

  // Removes a UTF-8 byte order mark from the file in place.
  static void CheckIniForUnicode(const char* path);

  // Loads every value of the parsed file into the option table, converted by
  // each option's value type. Fills the table for the target first when it
  // is still empty.
  void ReadINIOptions(DB_VERSION_INFO target);
  void Read(DB_VERSION_INFO target);
  void SetParam(Vqe::U8CString section, const Vqe::U8CString& key, const Vqe::U8CString& value);

  static bool FindOption(const Vqe::U8CString& section, const Vqe::U8CString& key);
  static bool FindOptionName(const Vqe::U8CString& key);

  // The "TargetDB" record of the database info, or the unidentified record.
  DB_VERSION_INFO GetTargetDatabaseVersion(std::shared_ptr<IVQDBDatabaseInfo2> info);
  // Copies the option table's options that apply to the target into the
  // database info. `dbms`, when given, is the target's type and subtype.
  void Compute(std::shared_ptr<IVQDBDatabaseInfo2> info, const std::uint64_t* dbms);

  const Tree& GetTree() const { return m_tree; }

 private:
  Tree m_tree;
};

// False for the keys whose values are passed on with their quotes.
bool IsAllowedValuePreprocessing(const Vqe::U8CString& upperKey);

// Reads one option's value from an ini file through the platform's profile
// functions (which this platform does not have: they throw their
// "not implemented" text).
void ReadOption(VQOptionInfo* record, Vqe::U8CString& value, const Vqe::U8CString& path);
