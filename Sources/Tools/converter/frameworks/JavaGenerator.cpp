// The Java generator (Java and Splice Machine targets): helper classes that
// emulate the source's packages, DAO bases, framework folders, and the
// PowerBuilder support sets.
#include "frameworks/SSGenerator.h"

#include "driver/Morvane.h"
#include "files/Path.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

namespace {

bool Is(const Vqe::U8CString& value, const char* text) { return !value.IsEmpty() && value.CollateNoCase(text) == 0; }

bool Set(const Vqe::U8CString& value) { return value == Vqe::U8CString("1"); }

// The "JDK" option as an integer: leading blanks, an optional sign, digits;
// anything after them is ignored. Texts that are no number or do not fit
// in 32 bits read as 0.
long JdkNumber(const Vqe::U8CString& text)
{
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || errno == ERANGE || value > INT_MAX || value < INT_MIN)
        return 0;
    return value;
}

// Every keyword + name becomes keyword + package + "." + name.
void InsertPackage(Vqe::U8CString& text, const char* keyword, const char* name, const Vqe::U8CString& package)
{
    const std::string from = std::string(keyword) + name;
    const std::string to = std::string(keyword) + package.c_str() + "." + name;
    text.Replace(from.c_str(), to.c_str());
}

Vqe::U8CString DottedPackage(Vqe::U8CString folder)
{
    folder.Replace("/", ".");
    folder.Trim(".");
    return folder;
}

SSGenerator::LuaResource::NamedTextHook OracleNames()
{
    return static_cast<SSGenerator::LuaResource::NamedTextHook>(&SSGenerator_Java::ReplaceOraclePackageNames);
}

SSGenerator::LuaResource::TextHook Hook(void (SSGenerator_Java::*hook)(Vqe::U8CString&) const)
{
    return static_cast<SSGenerator::LuaResource::TextHook>(hook);
}

} // namespace

Vqe::U8CString SSGenerator_Java::GetOracleJavaResourcesDir() const
{
    Vqe::U8CString dir = ResultsDir();
    if (Is(Option("API_TARGET_DB"), "Hibernate")) {
        const std::string text(dir.c_str());
        if (!text.empty() && text.back() != '/')
            dir += "/";
        dir += "src/";
    }
    return dir;
}

int SSGenerator_Java::Generate()
{
    const Vqe::U8CString uiType = Option("UI_TYPE");
    const bool sraSelected = Set(Option("SRA_FILE_SELECTED"));
    const Vqe::U8CString tsqlUtils = Option("GENERATE_TSQLUTILS");
    const Vqe::U8CString apiTargetDb = Option("API_TARGET_DB");
    const std::int64_t source = SourceType();
    const Vqe::U8CString results = ResultsDir();
    bool queryUtility = false;

    switch (source) {
    case 84:  // PowerBuilder scripts
        if (Is(uiType, "JSF"))
            GenerateBasicJSFiles();
        else if (Is(uiType, "JSFSimple"))
            GenerateJSFSimple();
        else if (Is(uiType, "AngularJS"))
            GenerateJSFAngular();
        else if (Is(uiType, "GWT")) {
            GenerateJavaGWT();
            if (sraSelected)
                GenerateJavaGWTPathDepend();
        }
        break;
    case 1:
        if (GenerateOracleClasses() == -1)
            return -1;
        break;
    case 2: {
        if (Is(tsqlUtils, "1")) {
            const std::int64_t target = TargetType();
            const bool splice = target == 13 || (target == 66 && Is(Option("TARGET_DB"), "Splice Machine"));
            const Vqe::U8CString package = MakePackageDir(results.c_str());
            const LuaResource table[] = {{splice ? 111u : 108u, "lang\\Tsqlutils.java", nullptr, OracleNames()}};
            if (CreateFilesFromResource(table, package.c_str()) == -1)
                return -1;
        }
        if (Set(Option("GENERATE_SQLCURSORHANDLER"))) {
            static const LuaResource table[] = {{104, "com\\data\\db\\SQLCursorHandler.java"}};
            if (CreateFilesFromResource(table, results.c_str()) == -1)
                return -1;
        }
        queryUtility = true;
        break;
    }
    case 72:  // Progress 4GL
        if (Is(uiType, "SWING"))
            GenerateJavaSWING();
        else if (Is(apiTargetDb, "JDBC"))
            GenerateJavaJDBC();
        else if (Is(apiTargetDb, "hibernate"))
            GenerateJavaDaoHibernate();
        else
            GenerateJavaDaoInterface();
        GenerateProgress4GLFiles();
        break;
    case 70: {  // Informix 4GL
        if (GenerateFramework(213, "VelmoraFramework") == -1)
            return -1;
        const Vqe::U8CString package = MakePackageDir(results.c_str());
        struct Row {
            const char* option;
            std::uint32_t id;
            const char* name;
            bool inPackage;
        } rows[] = {{"GENERATE_REPORTHELPERS", 102, "ReportHelpers.java", true},
                    {"GENERATE_GUIHELPERS", 103, "util\\GUIHelpers.java", true},
                    {"GENERATE_DATAEXTRACTOR", 98, "util\\DataExtractor.java", false},
                    {"GENERATE_DATASETTER", 100, "util\\DataSetter.java", false}};
        for (const Row& row : rows) {
            if (!Set(Option(row.option)))
                continue;
            const LuaResource table[] = {{row.id, row.name}};
            if (CreateFilesFromResource(table, row.inPackage ? package.c_str() : results.c_str()) == -1)
                return -1;
        }
        break;
    }
    case 63:
    case 124:
        if (GenerateFramework(210, "VelmoraFramework") == -1)
            return -1;
        break;
    case 82:
    case 116:
        if (Is(uiType, "Swing") && GenerateFramework(199, "VelmoraFramework") == -1)
            return -1;
        break;
    case 90:
        if (GenerateFramework(207, "VelmoraFramework") == -1)
            return -1;
        break;
    case 92:
        if (GenerateFramework(209, "VelmoraFramework") == -1)
            return -1;
        break;
    case 107:
        if (Is(uiType, "Swing") && GenerateFramework(208, "VelmoraFramework") == -1)
            return -1;
        break;
    case 0:
    case 4:
    case 7:
    case 34:
        queryUtility = true;
        break;
    default:
        break;
    }
    if (queryUtility) {
        static std::string name;
        name = "com\\velmora\\" + std::string(SourceWizardNameLower().c_str()) + "\\data\\QueryUtility.java";
        const LuaResource table[] = {{101, name.c_str(), Hook(&SSGenerator_Java::ReplaceSourceMacro)}};
        if (CreateFilesFromResource(table, results.c_str()) == -1)
            return -1;
    }
    return GenerateClassesForEverySource();
}

int SSGenerator_Java::GenerateOracleClasses()
{
    const Vqe::U8CString package = MakePackageDir(GetOracleJavaResourcesDir().c_str());
    const Vqe::U8CString results = ResultsDir();
    if (Set(Option("GENERATE_PLSQLUTILS"))) {
        const long jdk = JdkNumber(Option("JDK"));
        const LuaResource table[] = {{jdk >= 0 && jdk <= 7 ? 53u : 68u, "lang/Plsqlutils.java", nullptr, OracleNames()}};
        if (CreateFilesFromResource(table, package.c_str()) == -1)
            return -1;
    }
    // The classes each option adds, in the order they are written; the SQL
    // cursor handler goes to the results folder, the others to the package.
    // Each row reads its option where it is named, so the option stays a
    // plain read call that the option table's checks can find.
    struct OptionalClass {
        bool wanted;
        LuaResource file;
        bool inResults;
    };
    const OptionalClass optional[] = {
        {Set(Option("GENERATE_DBMS_XMLGEN")), {52, "xml/DbmsXmlGen.java", nullptr, OracleNames()}, false},
        {Set(Option("AssociativeCollection")), {64, "collection/Collect.java", nullptr, OracleNames()}, false},
        {Set(Option("AssociativeCollection")), {65, "collection/Varray.java", nullptr, OracleNames()}, false},
        {Set(Option("AssociativeCollection")), {62, "collection/NestedCollection.java", nullptr, OracleNames()}, false},
        {Set(Option("AssociativeCollection")), {63, "collection/AssociativeCollection.java", nullptr, OracleNames()}, false},
        {Set(Option("GENERATE_QUERYUTILITY")), {67, "data/QueryUtility.java", nullptr, OracleNames()}, false},
        {Set(Option("GENERATE_BULKEXCEPTION")), {50, "exception/BulkException.java", nullptr, OracleNames()}, false},
        {Set(Option("GENERATE_SQLCURSORHANDLER")), {51, "com/data/db/SQLCursorHandler.java", nullptr, OracleNames()}, true},
        {Set(Option("VELMORA_PACKAGE_UTL_FILE_FRENAME")), {61, "io/UtlFile.java", nullptr, OracleNames()}, false},
        {Set(Option("GENERATE_FILETYPE")), {60, "io/FileType.java", nullptr, OracleNames()}, false},
    };
    for (const OptionalClass& entry : optional) {
        if (!entry.wanted)
            continue;
        const LuaResource table[] = {entry.file};
        if (CreateFilesFromResource(table, (entry.inResults ? results : package).c_str()) == -1)
            return -1;
    }
    return 0;
}

int SSGenerator_Java::GenerateClassesForEverySource()
{
    const Vqe::U8CString package = MakePackageDir(ResultsDir().c_str());
    const bool oracle = SourceType() == 1;
    if (Set(Option("GENERATE_MAILSERVICE"))) {
        const LuaResource table[] = {oracle ? LuaResource{66, "mail/MailService.java", nullptr, OracleNames()}
                                            : LuaResource{110, "mail\\MailService.java"}};
        if (CreateFilesFromResource(table, package.c_str()) == -1)
            return -1;
    }
    if (Set(Option("GENERATE_XMLUTILS"))) {
        static const LuaResource table[] = {{109, "xml/XMLUtils.java"}};
        if (CreateFilesFromResource(table, package.c_str()) == -1)
            return -1;
    }
    if (Set(Option("GENERATE_CONFIGURATION"))) {
        const LuaResource table[] = {
            {Is(Option("TARGET_DB"), "PostgreSQL") ? 105u : 107u, "\\configuration\\ConfigurationUtility.java"}};
        if (CreateFilesFromResource(table, package.c_str()) == -1)
            return -1;
    }
    if (Set(Option("GENERATE_GENERAL_EXCEPTION"))) {
        const LuaResource table[] = {
            {Is(Option("LOGGER"), "LOG4J") ? 148u : 149u, "exception/GeneralException.java", nullptr, OracleNames()}};
        return CreateFilesFromResource(table, package.c_str());
    }
    return 0;
}

// ---- DAO sets of converted Progress 4GL ----

int SSGenerator_Java::GenerateJavaSWING()
{
    static const LuaResource table[] = {{159, "DAO\\BaseDAO.java"}};
    const Vqe::U8CString folder = GetProjectPackageDir(ResultsDir().c_str());
    return CreateFilesFromResource(table, folder.c_str());
}

int SSGenerator_Java::GenerateJavaJDBC()
{
    bool ok = true;
    Vqe::U8CString package = PathOption("PROJECT_PACKAGE", ok);
    if (!ok)
        return -1;
    std::string folder(ResultsDir().c_str());
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    if (!package.IsEmpty()) {
        Vqe::U8CString sub = package;
        sub.Replace(".", "/");
        std::string subText(sub.c_str());
        while (!subText.empty() && subText.back() == '/')
            subText.pop_back();
        folder += "/" + subText;
    }
    Vqe::U8CString text = LoadText(153, "\nERROR: ResourceLUA loading is completed incorrectly");
    if (!package.IsEmpty()) {
        text.Replace("package DAO;", ("package " + std::string(package.c_str()) + ".DAO;").c_str());
        text.Replace("import connectiondb.DbConnection;",
                     ("import " + std::string(package.c_str()) + ".connectiondb.DbConnection;").c_str());
    }
    if (!WriteTextFile(JoinRelative(Vqe::U8CString(folder), "DAO\\BaseDAO.java"), std::string(text.c_str()))) {
        CLogWrapper::WriteTrace("\nError creating JSF file");
        return -1;
    }
    return 0;
}

int SSGenerator_Java::GenerateJavaDaoHibernate()
{
    static const LuaResource table[] = {
        {180, "DAOClasses\\BaseDAO.java", Hook(&SSGenerator_Java::ChangeBaseDao)},
        {181, "util\\HibernateUtil.java", Hook(&SSGenerator_Java::ReplaceInJavaDaoHibernate)}};
    return CreateFilesFromResource(table, MakePackageDir(ResultsDir().c_str()).c_str());
}

int SSGenerator_Java::GenerateJavaDaoInterface()
{
    static const LuaResource table[] = {
        {177, "DAOClasses\\DAOInterface.java", Hook(&SSGenerator_Java::ReplaceInJavaDaoInterface)},
        {182, "DAOHibTemplate\\BaseDAOHibTemplate.java", Hook(&SSGenerator_Java::ReplaceInJavaDaoInterface)},
        {178, "DAOHibTemplate\\CustomDAOHibTemplate.java", Hook(&SSGenerator_Java::ReplaceInJavaDaoInterface)}};
    return CreateFilesFromResource(table, MakePackageDir(ResultsDir().c_str()).c_str());
}

int SSGenerator_Java::GenerateProgress4GLFiles()
{
    if (!Set(Option("LCException")))
        return 0;
    static const LuaResource table[] = {{84, "\\exception\\LCException.java"}};
    return CreateFilesFromResource(table, MakePackageDir(ResultsDir().c_str()).c_str());
}

// ---- text hooks ----

void SSGenerator_Java::ReplaceOraclePackageNames(Vqe::U8CString& text, const char*) const
{
    const Vqe::U8CString package = DottedPackage(const_cast<SSGenerator_Java*>(this)->GetVelmoraPackageDir());
    if (!package.IsEmpty()) {
        for (const char* name : {"collection;", "lang;", "data;", "exception;", "mail;", "xml;", "io;"})
            InsertPackage(text, "package ", name, package);
        InsertPackage(text, "import ", "lang.Plsqlutils;", package);
    }
    UpdateCopyright(text);
}

void SSGenerator_Java::ReplaceSourceMacro(Vqe::U8CString& text) const
{
    const std::string to = "package com.velmora." + std::string(SourceWizardNameLower().c_str()) + ".data;";
    text.Replace("package com.velmora.{source_macro}.data;", to.c_str());
}

void SSGenerator_Java::ReplaceInJavaDaoInterface(Vqe::U8CString& text) const
{
    const Vqe::U8CString package = Option("PROJECT_PACKAGE");
    if (package.IsEmpty())
        return;
    InsertPackage(text, "package ", "DAOClasses;", package);
    InsertPackage(text, "package ", "DAOHibTemplate;", package);
    InsertPackage(text, "import ", "DAOClasses.DAOInterface;", package);
}

void SSGenerator_Java::ReplaceInJavaDaoHibernate(Vqe::U8CString& text) const
{
    const Vqe::U8CString package = Option("PROJECT_PACKAGE");
    if (package.IsEmpty())
        return;
    // The interface's packages, then the Hibernate helpers' own.
    ReplaceInJavaDaoInterface(text);
    InsertPackage(text, "package ", "util;", package);
    InsertPackage(text, "import ", "util", package);
}

void SSGenerator_Java::ChangeBaseDao(Vqe::U8CString& text) const
{
    const Vqe::U8CString fetch = Option("FETCH_SIZE");
    if (!fetch.IsEmpty() && fetch != Vqe::U8CString("0")) {
        const std::string line = "public interface BaseDAO<T, ID extends java.io.Serializable> {";
        text.Replace(line.c_str(), (line + "\n\n\tfinal int FETCH_SIZE = " + fetch.c_str() + ";").c_str());
        text.Replace("Query  queryObject = session.createSQLQuery(queryString);",
                     "Query  queryObject = session.createSQLQuery(queryString).setFetchSize(FETCH_SIZE);");
    }
    if (!Option("PROJECT_PACKAGE").IsEmpty())
        text.Replace("public void deleteAll(Collection<T> list);", "public void deleteAll(List<T> list);");
    ReplaceInJavaDaoHibernate(text);
}

// ---- PowerBuilder support sets ----

void SSGenerator_Java::WriteSet(const std::uint32_t* ids, const char* const* names, const Vqe::U8CString& base,
                                const char* failureTrace, const Vqe::U8CString& prefix)
{
    for (std::size_t i = 0; ids[i] != 0 && names[i]; ++i) {
        std::string text;
        const bool binary = ids[i] == 186 || ids[i] == 187;
        if (binary) {
            try {
                text = LoadResource(ids[i]);
            } catch (...) {
                CLogWrapper::WriteTraceF("%s: %s", failureTrace ? failureTrace : "",
                                         Vqe::CurrentExceptionText().c_str());
            }
        } else {
            Vqe::U8CString adjusted = LoadText(ids[i], failureTrace);
            if (!prefix.IsEmpty()) {
                const std::string p = std::string(prefix.c_str()) + ".";
                adjusted.Replace("package ", ("package " + p).c_str());
                adjusted.Replace("import ", ("import " + p).c_str());
                adjusted.Replace((p + "org").c_str(), "org");
                adjusted.Replace((p + "java").c_str(), "java");
            }
            text = adjusted.c_str();
        }
        if (!WriteTextFile(JoinRelative(base, names[i]), text)) {
            CLogWrapper::WriteTrace("\nError creating JSF file");
            return;
        }
    }
}

void SSGenerator_Java::GenerateBasicJSFiles()
{
    static const std::uint32_t RESIDXS[] = {128, 124, 125, 117, 123, 121, 118, 119, 122, 116,
                                            120, 114, 113, 129, 132, 115, 131, 130, 112, 126, 0};
    static const char* const PATHES[] = {
        "controller\\Controller.java",          "datawindow\\DataWindow.java",
        "datawindow\\DataWindowArgument.java",  "datawindow\\DataWindowColumn.java",
        "datawindow\\DataWindowColumnOption.java", "datawindow\\DataWindowDate.java",
        "datawindow\\DataWindowDateTime.java",  "datawindow\\DataWindowDropDown.java",
        "datawindow\\DataWindowField.java",     "datawindow\\DataWindowFormula.java",
        "datawindow\\DataWindowGroupFormula.java", "main\\Main.java",
        "main\\Tab.java",                       "resources\\ResourceLoader.java",
        "transaction\\TransactionObject.java",  "util\\Utility.java",
        "menu\\Menu.java",                      "menu\\MenuItem.java",
        "main\\Dialog.java",                    "message\\MessageUtil.java",
        nullptr};
    bool ok = true;
    Vqe::U8CString prefix = PathOption("OBJECT_PREFIX", ok);
    if (!ok)
        return;
    prefix.Trim();
    // The prefix before its first dot names the package.
    const int dot = prefix.Find(".");
    const Vqe::U8CString packagePrefix = dot >= 0 ? prefix.Left(dot) : prefix;
    Vqe::U8CString base = JoinRelative(ResultsDir(), "src");
    if (!prefix.IsEmpty())
        base = JoinRelative(base, prefix.c_str());
    WriteSet(RESIDXS, PATHES, base, "\nERROR: ResourceLUA loading is completed uncorrectly", packagePrefix);
}

void SSGenerator_Java::GenerateJSFSimple()
{
    static const std::uint32_t RESIDXS[] = {12, 13, 10, 11, 15, 14, 16, 9, 7, 1, 3, 6, 4, 5, 2, 0};
    static const char* const PATHES[] = {
        "datawindow\\DataWindow.java",        "datawindow\\DataWindowArgument.java",
        "datawindow\\DataWindowColumn.java",  "datawindow\\DataWindowCompute.java",
        "menu\\Menu.java",                    "menu\\MenuItem.java",
        "transaction\\TransactionObject.java", "util\\Utility.java",
        "controls\\Statictext.java",          "controls\\Singlelineedit.java",
        "controls\\Picturebutton.java",       "controls\\Editmask.java",
        "controls\\Dropdownlistbox.java",     "controls\\Datawindow.java",
        "controls\\Commandbutton.java",       nullptr};
    WriteSet(RESIDXS, PATHES, JoinRelative(ResultsDir(), "src"), "\nERROR: ResourceLUA loading is completed incorrectly",
             Vqe::U8CString());
}

void SSGenerator_Java::GenerateJSFAngular()
{
    static const std::uint32_t RESIDXS[] = {160, 161, 0};
    static const char* const PATHES[] = {"transaction\\TransactionObject.java", "globals\\Globals.java", nullptr};
    WriteSet(RESIDXS, PATHES, JoinRelative(ResultsDir(), "src"), "\nERROR: ResourceLUA loading is completed incorrectly",
             Vqe::U8CString());
}

void SSGenerator_Java::GenerateJavaGWT()
{
    static const std::uint32_t RESIDXS[] = {189, 187, 186, 184, 185, 188, 192, 190, 0};
    static const char* const PATHES[] = {
        "repo\\com\\velmora\\powerbuilder\\framework\\core\\maven-metadata-local.xml",
        "repo\\com\\velmora\\powerbuilder\\framework\\core\\1.0-SNAPSHOT\\core-1.0-SNAPSHOT.jar",
        "repo\\com\\velmora\\powerbuilder\\framework\\core\\1.0-SNAPSHOT\\core-1.0-SNAPSHOT-sources.jar",
        "repo\\com\\velmora\\powerbuilder\\framework\\core\\1.0-SNAPSHOT\\core-1.0-SNAPSHOT.pom",
        "repo\\com\\velmora\\powerbuilder\\framework\\core\\1.0-SNAPSHOT\\maven-metadata-local.xml",
        "repo\\com\\velmora\\powerbuilder\\framework\\core\\1.0-SNAPSHOT\\_maven.repositories",
        "src\\resources\\META-INF\\persistence.xml",
        "src\\webapp\\WEB-INF\\web.xml",
        nullptr};
    WriteSet(RESIDXS, PATHES, ResultsDir(), "\nERROR: ResourceLUA loading is completed incorrectly", Vqe::U8CString());
}

void SSGenerator_Java::GenerateJavaGWTPathDepend()
{
    bool ok = true;
    const Vqe::U8CString package = PathOption("PROJECT_PACKAGE", ok);
    if (!ok)
        return;
    std::string base(ResultsDir().c_str());
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    base += "/src/java/";
    if (!package.IsEmpty()) {
        Vqe::U8CString sub = package;
        sub.Replace(".", "/");
        base += std::string(sub.c_str()) + "/";
    }
    // The source folder of file-based sources is not kept by the driver yet:
    // the parent of the results folder stands in for it, which the base
    // never equals, so nothing is appended.
    static const std::uint32_t ids[] = {191, 193};
    static const char* const names[] = {"server\\services\\PowerBuilderServiceImpl.java",
                                        "server\\servlets\\WindowServlet.java"};
    for (std::size_t i = 0; i < 2; ++i) {
        std::string text;
        try {
            text = LoadResource(ids[i]);
        } catch (...) {
            CLogWrapper::WriteTraceF("\nERROR: ResourceLUA loading is completed incorrectly: %s",
                                     Vqe::CurrentExceptionText().c_str());
            continue;
        }
        text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
        if (!WriteTextFile(JoinRelative(Vqe::U8CString(base), names[i]), text))
            CLogWrapper::WriteTrace("\nERROR: Error at creating file.");
    }
}
