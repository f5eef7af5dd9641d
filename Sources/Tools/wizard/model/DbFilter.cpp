#include "model/DbFilter.h"

#include "connector/DbStruct.h"

#include <QRegularExpression>

namespace MorvaneDMWzd {

bool filterPatternMatches(const QString& pattern, const QString& text, bool caseSensitive)
{
    const QString p = caseSensitive ? pattern : pattern.toLower();
    const QString x = caseSensitive ? text : text.toLower();
    if (p == "*")
        return true;
    QString expression = p;
    expression.replace(".", "\\.");
    expression.replace("*", ".*");
    const QRegularExpression re("^" + expression + "$");
    // An expression that does not compile matches nothing.
    return re.isValid() && re.match(x).hasMatch();
}

bool applyFilterSet(DbStruct& read, const QMultiMap<QString, DbFilter>& filters)
{
    const QList<QString> keys = filters.uniqueKeys();
    if (keys.isEmpty())
        return false;
    if (!keys.contains("All")) {
        for (auto it = read.begin(); it != read.end();)
            it = keys.contains(it.key()) ? std::next(it) : read.erase(it);
    }
    for (auto type = read.begin(); type != read.end(); ++type) {
        const QList<DbFilter> rows = filters.values("All") + filters.values(type.key());
        auto& schemas = type.value().schemas;
        for (auto schema = schemas.begin(); schema != schemas.end();) {
            const DbFilter* deciding = nullptr;
            for (const DbFilter& row : rows) {
                if (filterPatternMatches(row.schema, schema.key(), row.caseSensitive)) {
                    deciding = &row;
                    break;
                }
            }
            if (!deciding) {
                schema = schemas.erase(schema);
                continue;
            }
            QList<DbObject>& objects = schema.value().objects;
            objects.removeIf([&](const DbObject& object) {
                for (const DbFilter& row : rows) {
                    if (row.schema == deciding->schema &&
                        filterPatternMatches(row.name, object.name, row.caseSensitive))
                        return false;
                }
                return true;
            });
            // A schema left without objects goes too; its type stays.
            schema = objects.isEmpty() ? schemas.erase(schema) : std::next(schema);
        }
    }
    return true;
}

} // namespace MorvaneDMWzd
