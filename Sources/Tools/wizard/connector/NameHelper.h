// The source's identifier quoting, as the catalogue readers apply it to the
// names and schema keys they list.
#pragma once

#include <QString>

namespace MorvaneDMWzd {

struct NameHelper {
    char encloseOpen = 0;
    char encloseClose = 0;
    bool trim = false;  // names lose surrounding blanks

    // A name holding a full stop anywhere is put between the enclose
    // characters (as 8-bit values); any other name stays as it is. Enclose
    // characters already in the name are not doubled.
    void enclose(QString& name) const
    {
        if (!name.contains(QLatin1Char('.')))
            return;
        name = QChar(static_cast<unsigned char>(encloseOpen)) + name + QChar(static_cast<unsigned char>(encloseClose));
    }
};

} // namespace MorvaneDMWzd
