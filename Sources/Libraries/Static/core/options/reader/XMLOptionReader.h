// The option reader: turns every Option row of the built-in option table into
// an option record and appends it to the option table of this deliverable
// (g_INIOptionsDefaultMap).
//
// Read for a target, each record also says whether its section applies to
// that target, so that later copies of the options into a database info can
// leave out the sections of other DBMSs.
#pragma once

#include <cstdint>
#include <functional>

#include "reader/OptionInfo.h"
#include "strings/U8CString.h"
#include "values/OptionValueLists.h"
#include "xml/VQXMLReader.h"

class XMLOptionReader : public VQXMLReader {
 public:
  XMLOptionReader() = default;

  // Appends one record per Option row, in document order. The table is not
  // cleared first: callers read only while it is empty. The built-in
  // document is parsed once in each deliverable; later reads copy its rows.
  void ReadOptions();
  // The same, marking each record with whether its section applies to the
  // target of this type and subtype.
  void ReadOptions(std::int64_t targetType, std::int64_t targetSubType);

  static void GetOption(VQXMLNode* node, void* context);
  // Appends the record of one Option element.
  void ParseOption(VQXMLNode* node);

  // An attribute's value by name; null when the row lacks it.
  using AttributeLookup = std::function<const char*(const char*)>;
  // The record a row's attributes make, its section taken as valid.
  static VQOptionInfo MakeRecord(const AttributeLookup& attribute);
  // Whether a row of this section applies to the target read for (every
  // section does when the table is read for no target).
  bool SectionApplies(const char* section) const;

  static enDefTypes GetType(const char* text);
  // The default in the notation the table stores: "1"/"0" for flags, a
  // number in decimal for known symbolic constants of number rows.
  static Vqe::U8CString GetDefault(const char* text, std::int32_t type);
  static bool GetConstValue(const char* name, Vqe::U8CString& out);
  static int GetDefaultValues(const char* name, const _OPTION_VALID_VALUE*& out);

  bool filterByTarget = false;
  std::int64_t targetType = 0;
  std::int64_t targetSubType = 0;
};
