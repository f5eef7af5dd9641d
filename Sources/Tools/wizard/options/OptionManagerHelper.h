// The option system's valid-value lists as the wizard uses them (combo
// boxes, value conversion), cached per list name, and the numbers of the
// symbolic constants the option table uses as defaults.
#pragma once

#include "values/OptionValueLists.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace MorvaneDMWzd {

// A list's first entry and its number of entries; the entries are the
// option system's static tables, never copied or freed.
struct _VALID_VALUES {
    const _OPTION_VALID_VALUE* entries = nullptr;
    int count = 0;
};

class OptionManagerHelper {
public:
    _VALID_VALUES getOptionValidValues(const QString& listName);
    // The display texts of the list in entry order.
    QStringList getOptionValidValuesAsStringList(const QString& listName);
    // The position of a symbolic constant in its list, -1 when unknown.
    static int defaultValueINT(const QString& constant);

    // How many times a list was asked of the option system (not cached).
    int lookUps() const { return m_lookUps; }

private:
    QHash<QString, _VALID_VALUES> m_cache;
    int m_lookUps = 0;
};

} // namespace MorvaneDMWzd
