// One row of the objects page's filter set: the object type it applies to
// ("All" for every type), schema and object-name patterns ("*" any run of
// characters, "." a literal full stop) and whether both compare
// case-sensitively. The set is a QMultiMap keyed by the row's type.
#pragma once

#include <QMultiMap>
#include <QString>

namespace MorvaneDMWzd {

class DbStruct;

struct DbFilter {
    QString type;
    QString schema;
    QString name;
    bool caseSensitive = false;
};

// Whether the pattern matches the whole text under the row's case rule.
bool filterPatternMatches(const QString& pattern, const QString& text, bool caseSensitive);

// Removes from the catalogue read what the filter set does not admit; false
// when the set is empty (nothing filtered).
bool applyFilterSet(DbStruct& read, const QMultiMap<QString, DbFilter>& filters);

} // namespace MorvaneDMWzd
