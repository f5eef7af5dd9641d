// The process-wide defaults: the option set that every typed read of an
// option falls back to when the object it asks does not hold the option.
//
// It holds every option of the table that applies to the run's target (by
// name, without section) and the object-level options that model objects
// carry. Each deliverable holds its own; it is filled once, on the thread
// that starts a run, before other threads read options.
#pragma once

#include "dbms/DBMSTypes.h"

class IVQDBOptionSet;

// The defaults set; never null.
IVQDBOptionSet* GetDefaultsValues();

// Empties the defaults set, so that what fills it next starts afresh. Only
// while no other thread reads options (between runs, between tests).
void ForgetDefaults();

// Reads the option table for the target, fills the defaults set from it and
// applies the target's override rows to the table.
void ReadDefaultOptions(DB_VERSION_INFO target);
void FillDefaults();
void FillTargetDefaults(DB_VERSION_INFO target);
