// The process-wide option table: every option record of the option table in
// the order they were read, searched by INI section and key (or wizard
// name), or by the option index of the INI option map.
//
// Each deliverable holds its own table. It is filled on the thread that
// starts a run, before other threads read it; nothing here locks.
#pragma once

#include <deque>

#include "inimap/IniOptionIndex.h"
#include "reader/OptionInfo.h"
#include "strings/U8CString.h"

class VQDBOptionDefaultValues {
 public:
  VQDBOptionDefaultValues() = default;
  VQDBOptionDefaultValues(const VQDBOptionDefaultValues&) = delete;
  VQDBOptionDefaultValues& operator=(const VQDBOptionDefaultValues&) = delete;

  // The first record whose key or wizard name is `name` and whose section is
  // `section` (an empty argument matches an empty field); null when none.
  VQOptionInfo* GetOption(const Vqe::U8CString& section, const Vqe::U8CString& name);
  VQOptionInfo* GetOption(enKRVFOWZDOPTIONS index);

  // The record's default, or the empty text when there is no record.
  Vqe::U8CString GetValue(const Vqe::U8CString& section, const Vqe::U8CString& name);
  Vqe::U8CString GetValue(enKRVFOWZDOPTIONS index);

  // Changes the record's default, or appends a text record for a pair the
  // table lacks. Returns the record that holds the value.
  VQOptionInfo& SetValue(const Vqe::U8CString& section, const Vqe::U8CString& name, const Vqe::U8CString& value);
  VQOptionInfo& SetValue(enKRVFOWZDOPTIONS index, const Vqe::U8CString& value);

  // Records in insertion order. A deque, so that a record keeps its address
  // while others are appended (callers hold on to the record they found).
  std::deque<VQOptionInfo> options;
};

// The option table of this deliverable.
extern VQDBOptionDefaultValues g_INIOptionsDefaultMap;
