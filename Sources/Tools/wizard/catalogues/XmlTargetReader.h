// The target direction catalogue: every DBMS or language a migration can
// convert to, with the connection controls the target page shows for it.
#pragma once

#include <QFile>
#include <QList>
#include <QString>
#include <QXmlStreamReader>

#include <map>
#include <utility>

namespace MorvaneDMWzd {

struct TargetVersion {
    QString wzdName;
    QString paramValue;
};

struct TargetControlSet {
    bool server = false;
    bool host = false;
    bool port = false;
    bool database = false;
    bool service = false;
    bool odbcAlias = false;
    bool instance = false;
    bool trustedConnect = false;
    bool dbApi = false;
    bool db = false;
    // Whether the Controls element carried any attribute: an empty element
    // marks a direction that borrows its synonym's controls.
    bool hasAttributes = false;
    bool testConnection = false;
    QString optionName;
    QString toolName;
};

struct TargetDirectionInfo {
    QString dbmsName;
    QString iniDbmsName;
    QString synonym;
    QString productName;
    QString productParamValue;
    QString defaultVersion;
    QList<TargetVersion> versions;
    TargetControlSet controls;
};

class XmlTargetReader {
public:
    // Reads the whole catalogue; a missing file gives an empty list.
    explicit XmlTargetReader(QString fileName);
    ~XmlTargetReader();
    XmlTargetReader(const XmlTargetReader&) = delete;
    XmlTargetReader& operator=(const XmlTargetReader&) = delete;

    QList<TargetDirectionInfo>& getTargetList();
    // dbmsName -> (client-tool folder option, tool file name) of every
    // direction that has a client-tool folder; the first of a name wins.
    std::map<QString, std::pair<QString, QString>> getBinOptions() const;

private:
    void readTargetList();
    void addTarget();
    void readProducts(TargetDirectionInfo& info);
    void readVersions(TargetDirectionInfo& info);
    void readControls(TargetControlSet& controls);
    void doSynonymTargetProcessing();

    QXmlStreamReader m_reader;
    QFile* m_file;
    QList<TargetDirectionInfo>* m_targets;
};

} // namespace MorvaneDMWzd
