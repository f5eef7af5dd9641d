#include "accessories/Accessories.h"
#include "catalogues/XmlApiReader.h"
#include "catalogues/XmlTargetReader.h"
#include "resources/WizardResources.h"
#include "support/TempDir.h"

#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

using namespace MorvaneDMWzd;

namespace {

QString flags(const TargetControlSet& c)
{
    QStringList on;
    const std::pair<const char*, bool> all[] = {
        {"server", c.server},       {"host", c.host},     {"port", c.port},   {"database", c.database},
        {"service", c.service},     {"odbcAlias", c.odbcAlias}, {"instance", c.instance},
        {"trustedConnect", c.trustedConnect}, {"dbApi", c.dbApi}, {"db", c.db},
        {"testConnection", c.testConnection}};
    for (const auto& [name, value] : all) {
        if (value)
            on << name;
    }
    return on.join(",");
}

QString dump()
{
    QString text;
    QTextStream out(&text);
    XmlTargetReader targets(":/options/targetdirections.xml");
    int row = 0;
    for (const TargetDirectionInfo& t : targets.getTargetList()) {
        out << ++row << " [" << t.dbmsName << "] ini=" << t.iniDbmsName << " synonym=" << t.synonym
            << " product=" << t.productName << "/" << t.productParamValue << " default=" << t.defaultVersion
            << "\n   versions:";
        for (const TargetVersion& v : t.versions)
            out << " " << v.wzdName << "/" << v.paramValue;
        out << "\n   controls: " << flags(t.controls) << " attributes=" << (t.controls.hasAttributes ? "yes" : "no")
            << " option=" << t.controls.optionName << " tool=" << t.controls.toolName << "\n";
    }
    const auto bin = targets.getBinOptions();
    out << "bin options: " << bin.size() << "\n";
    for (const auto& [name, option] : bin)
        out << "  " << name << " -> " << option.first << " " << option.second << "\n";
    XmlApiReader apis(":/options/api_db.xml");
    for (const DbApi& api : apis.getApiList())
        out << "api " << api.iniName << " [" << api.displayName << "] " << api.databases.join("|") << "\n";
    return text;
}

QString readGolden()
{
    QFile file(MORVANE_FIXTURES_DIR "/catalogues/catalogues.golden");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    return QString::fromUtf8(file.readAll());
}

} // namespace

TEST(Catalogues, EmbeddedCataloguesAsGolden)
{
    initWizardResources();
    const QString text = dump();
    if (qEnvironmentVariableIsSet("MORVANE_WRITE_GOLDEN")) {
        QFile out(MORVANE_FIXTURES_DIR "/catalogues/catalogues.golden");
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Text));
        out.write(text.toUtf8());
    }
    EXPECT_EQ(text, readGolden());
}

TEST(Catalogues, CountsAndInheritance)
{
    initWizardResources();
    XmlTargetReader reader(":/options/targetdirections.xml");
    const QList<TargetDirectionInfo>& list = reader.getTargetList();
    ASSERT_EQ(list.size(), 47);
    const auto bin = reader.getBinOptions();
    EXPECT_EQ(bin.size(), 40u);
    for (const char* absent : {"Odbc", "CACHE", "NuoDB", "GBase", "Snowflake", "Java", "Jupyter Notebooks"})
        EXPECT_EQ(bin.count(absent), 0u) << absent;
    EXPECT_EQ(bin.at("ADABAS").second, "");
    // Every tool has a name this platform can find (no ".exe").
    for (const auto& [name, option] : bin)
        EXPECT_FALSE(option.second.endsWith(".exe")) << name.toStdString();

    auto find = [&](const QString& name) {
        for (const TargetDirectionInfo& t : list) {
            if (t.dbmsName == name)
                return t;
        }
        return TargetDirectionInfo();
    };
    const TargetDirectionInfo gcp = find("Google Cloud SQL for PostgreSQL");
    EXPECT_EQ(flags(gcp.controls), "host,port,database,trustedConnect,testConnection");
    EXPECT_EQ(gcp.controls.optionName, "TDB_POSTGRESQL_ADV_BIN");
    EXPECT_EQ(gcp.controls.toolName, "psql");
    EXPECT_EQ(flags(find("Sybase IQ").controls), "host,port,database");
    const TargetDirectionInfo jupyter = find("Jupyter Notebooks");
    EXPECT_TRUE(jupyter.controls.hasAttributes);
    EXPECT_EQ(flags(jupyter.controls), "");
    EXPECT_EQ(flags(find("Java").controls), "dbApi,db");
    EXPECT_EQ(find("Microsoft SQL Server").controls.toolName, "sqlcmd");
}

TEST(Catalogues, ClientToolTable)
{
    initWizardResources();
    accessories::BinOptions.clear();
    accessories::initBinOptions();
    const std::vector<QString> names = accessories::getWizardOptionNames();
    EXPECT_EQ(names.size(), 40u);
    // Key order: "Google Cloud SQL for SQL Server" before "Microsoft SQL Server".
    std::vector<int> mssql;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == "TDB_MSSQL_ADV_BIN")
            mssql.push_back(static_cast<int>(i));
    }
    ASSERT_EQ(mssql.size(), 2u);
    auto it = accessories::BinOptions.begin();
    std::advance(it, mssql[0]);
    EXPECT_EQ(it->first, "Google Cloud SQL for SQL Server");
    EXPECT_EQ(accessories::getImportToolFilename("MySQL"), "mysql");
    EXPECT_EQ(accessories::getWizardOptionName("Nope"), "");
}

TEST(Catalogues, HandWrittenCatalogues)
{
    morvane::testing::TempDir dir;
    const auto targets = dir.write("t.xml", R"(<Directions>
  <!-- a comment -->
  <Direction dbmsName="A" iniDbmsName="AI">
    <Products><Product wzdName="p1" paramValue="v1"/><Product wzdName="p2" paramValue="v2"/></Products>
    <Versions/>
    <Controls database="NO" host="yes" port="True" toolName="a.exe" toolNameLinux=""/>
  </Direction>
  <Direction dbmsName="B" iniDbmsName="BI" synonym="Missing"><Products/><Versions/><Controls/></Direction>
  <Direction dbmsName="C" iniDbmsName="CI"><Controls host="YES"/></Direction>
  <Direction dbmsName="D" iniDbmsName="DI"><Products/><Versions><Version wzdName="1" paramValue="x"/>)");
    XmlTargetReader reader(QString::fromStdString(targets.string()));
    const QList<TargetDirectionInfo>& list = reader.getTargetList();
    ASSERT_EQ(list.size(), 4);
    EXPECT_EQ(list[0].productName, "p2");
    EXPECT_EQ(flags(list[0].controls), "host,port");
    EXPECT_EQ(list[0].controls.toolName, "a.exe");
    EXPECT_FALSE(list[1].controls.hasAttributes);  // a synonym naming nothing borrows nothing
    // Positional reads: the Controls in the Products position is consumed as such.
    EXPECT_EQ(flags(list[2].controls), "");
    // A cut-off file keeps what was read.
    EXPECT_EQ(list[3].versions.size(), 1);
    EXPECT_TRUE(XmlTargetReader("/nonexistent.xml").getTargetList().isEmpty());

    const auto apis = dir.write("a.xml", R"(<DbApi><DatabaseApis>
  <DatabaseApi IniName="X" DisplayName="Two"><Database>Oracle</Database><Database>MySQL</Database></DatabaseApi>
  <DatabaseApi IniName="Y" DisplayName="Lower"><Database>all</Database></DatabaseApi>
  <DatabaseApi IniName="Z"><Other/></DatabaseApi>
</DatabaseApis></DbApi>)");
    XmlApiReader api(QString::fromStdString(apis.string()));
    const QList<DbApi> list2 = api.getApiList();
    ASSERT_EQ(list2.size(), 3);
    EXPECT_EQ(list2[0].databases, QStringList({"Oracle", "MySQL"}));
    EXPECT_EQ(list2[1].databases, QStringList({"all"}));
    EXPECT_TRUE(list2[2].databases.isEmpty());
    EXPECT_EQ(list2[2].displayName, "");
}
