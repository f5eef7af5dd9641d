// The environment variables through which a password reaches a converter
// run that another program starts (the wizard, a nested conversion), in
// place of a /P or /TP switch that every local user could read in
// /proc/<pid>/cmdline. The converter reads them when the switch is absent.
#pragma once

inline constexpr const char* kSourcePasswordVariable = "MORVANE_SOURCE_PASSWORD";
inline constexpr const char* kTargetPasswordVariable = "MORVANE_TARGET_PASSWORD";
