// A static check of a query-set file, for the sets of DBMSs that have no
// server here as much as for the others: what the builder would silently
// skip or fill wrongly (an unknown kind, a condition that can never hold, a
// placeholder without its param, a name pasted into part of an identifier or
// into dynamic SQL, a select list narrower than what the kind's list binds)
// is reported with the set, kind and variant it was found in.
#pragma once

#include <string>
#include <vector>

namespace morvane::testing {

struct SetFault {
    std::string set;
    std::string kind;
    int variant = -1;  // position among the kind's Query elements; -1 for the set or the kind
    std::string what;
};

std::string Describe(const SetFault& f);

// The faults of one set; setName is the file's stem ("Oracle", "DB2", ...).
std::vector<SetFault> CheckQuerySet(const std::string& setName, const std::string& text);

// The fewest columns a variant of the kind must select: the highest position
// the kind's list binds. 0 for a kind whose width is not checked here.
int ContractWidth(const std::string& setName, const std::string& kind, bool withBody);

// The width of the narrowest top-level SELECT branch of a SQL text (UNION
// branches each count); -1 when the text has no top-level SELECT.
int NarrowestSelectList(const std::string& sql);

} // namespace morvane::testing
