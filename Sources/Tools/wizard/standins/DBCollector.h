// The wizard's metadata collector as the object model sees it: the column
// list of one table, read through the access plug-in. The wizard's database
// information tools replace it; until then the columns come from whatever
// source was set (tests hand in canned column texts).
#pragma once

#include <QString>

#include <functional>

namespace MorvaneDMWzd {

class DBCollector {
public:
    static DBCollector& GetInstance();
    // A "Columns" element with one "Column" per column; empty on failure.
    QString GetTableColumns(QString table, QString schema);

    std::function<QString(const QString& table, const QString& schema)> columnSource;
};

} // namespace MorvaneDMWzd
