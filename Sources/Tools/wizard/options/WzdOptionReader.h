// Reads the option-definition table (":/options/options.xml", the core's
// own table compiled into the wizard) into option records. The manager
// takes over what one read builds and destroys the reader; the records are
// never freed here.
#pragma once

#include "WzdOption.h"

#include <QDomDocument>
#include <QHash>
#include <QList>
#include <QMultiMap>
#include <QStringList>

class QFile;

namespace MorvaneDMWzd {

class WzdOptionReader {
public:
    // Opens and parses the document at once. A path that cannot be opened
    // or a document that is not XML leaves the document empty: the catalogue
    // then holds only the wizard's own options.
    explicit WzdOptionReader(const QString& path);
    ~WzdOptionReader();
    WzdOptionReader(const WzdOptionReader&) = delete;
    WzdOptionReader& operator=(const WzdOptionReader&) = delete;

    // The visible options in catalogue order, the wizard's own ones last.
    QList<WzdOption*> parse();
    void parseOptionsElement(const QDomElement& page);
    void parseOptionElement(const QDomElement& option);
    void insertOptions();
    void initializeOptions();

    QList<WzdOption*> options;
    // nameWzd to record; of two records with one name the later one.
    QHash<QString, WzdOption*> optionsByName;
    // Per-target variants ("Hidden"): their keys once each, in first order,
    // and key to records, equal keys in reverse catalogue order.
    QStringList hiddenNames;
    QMultiMap<QString, WzdOption*> hiddenOptions;

private:
    QFile* m_file = nullptr;
    QDomDocument* m_document = nullptr;
};

} // namespace MorvaneDMWzd
