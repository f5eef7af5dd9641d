// The memory-status trace that the catalogue lists write when they change
// database. This platform has no figures to show: only the heading lines.
#pragma once

#include <string>

void ShowGlobalMemStat(bool enabled, const std::string& label);
// Leaves the text as it is (no statistics on this platform).
void CalcMemoryStat(std::string& text);
