#include "standins/DBCollector.h"

namespace MorvaneDMWzd {

DBCollector& DBCollector::GetInstance()
{
    static DBCollector collector;
    return collector;
}

QString DBCollector::GetTableColumns(QString table, QString schema)
{
    return columnSource ? columnSource(table, schema) : QString();
}

} // namespace MorvaneDMWzd
