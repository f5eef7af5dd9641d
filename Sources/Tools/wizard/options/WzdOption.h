// One option of the wizard's option catalogue with its current value. The
// option manager owns every record; pages and groups only point at them.
#pragma once

#include <QString>

namespace MorvaneDMWzd {

struct WzdOption {
    QString nameWzd;          // the wizard's name: key of every look-up by name
    QString type;             // "BOOL", "UINT" or "BSTR"
    QString defaultValue;     // "default", or "defaultLinux" when that is set
    QString value;            // current value, in the form the editors show
    QString commandLineName;  // converter switch without the slash, or "NULL"
    QString sectionName;      // options-file section, or "NULL": never stored
    QString name;             // options-file key
    QString validValues;      // name of a valid-value list, or "NULL": free text
    bool inFile = false;      // the value was taken from the options file
    bool changed = false;     // changed since the options file was last written
};

} // namespace MorvaneDMWzd
