// Views are created on the target in the order of what they read: a view
// over another view of the run comes after it, whatever their names. What a
// view reads comes from the source's catalogue where its query set lists it
// (PostgreSQL), else from the names its definition references among the
// run's views (the MySQL family, SQLite, the ODBC catalogue). A view that
// reads an object the run does not carry is named with it.
#pragma once

#include "interfaces/IVQDBDatabaseInfo.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace reading {

using QualifiedName = std::pair<std::string, std::string>;  // schema, name

// The names of `candidates` that `definition` references as a name of its
// own: bare, quoted ("", ``, []) or qualified, in any letter case, outside
// string literals and comments; never a function of that name (a name
// followed by an opening bracket). Each candidate's index once, in order.
std::vector<std::size_t> ReferencedNames(const std::string& definition, const std::vector<std::string>& candidates);

// The warning on a view that reads objects the run does not carry.
std::string NotCarriedText(const QualifiedName& view, const std::vector<QualifiedName>& missing);

// Links each view of the run's view list to the views of the run it reads,
// so that the dependency ordering puts it after them, and warns on a view
// that reads a table or view the run does not carry. `catalogue`: the
// source's own dependency query may be asked.
void OrderViewsByWhatTheyRead(const std::array<VQDBObjectInfoListPtr, 17>& lists, bool catalogue);

// After the conversion: a converted view that reads a view of the run whose
// conversion failed fails on the target too. Each such view is warned on
// with what it reads, counted with what the run leaves for manual work;
// the warnings' texts, in the order of `views`.
std::vector<std::string> WarnOnViewsReadingFailedViews(const std::vector<std::shared_ptr<IVQDBObjectInfo>>& views);

} // namespace reading
