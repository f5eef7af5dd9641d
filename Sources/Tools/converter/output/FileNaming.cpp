// The file item of a converted object (its output path without extension,
// relative to the output folder) by object type, names and direction: the
// base name, the application conversions' sub-folders and suffixes, the
// extension of objects without a source script, and the Java class names
// of NonStop SQL stored code.
#include "driver/Morvane.h"
#include "extraction/ScriptTextsAside.h"

#include "output/OutputOptions.h"

#include "dbms/DbInfoAccessors.h"
#include "dbms/NameSplitting.h"
#include "dbms/VQDBObjectTypes.h"
#include "files/Path.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "names/converter/NormalizeName.h"
#include "output/OutputPaths.h"
#include "report/manager/ReportManager.h"
#include "runtime/logging/LogWrapper.h"
#include "texthelpers/StringHelpers.h"

#include <cctype>

namespace {

// Changes the text only when its first byte is ASCII. The lead byte of a multi-byte UTF-8
// character is 0x80 or more and stays as it is, since altering that one byte would break the
// character. Empty text comes back empty.
std::string UpperFirstByte(std::string text)
{
    // The cast matters on platforms where char is signed: a byte above 0x7F would otherwise
    // compare as negative and pass the test, and std::toupper is undefined for negative values
    // other than EOF.
    if (!text.empty() && static_cast<unsigned char>(text[0]) < 0x80)
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

} // namespace

using output::Extension;
using output::HasExtension;
using output::Last;
using output::OneOf;

// Takes both names from the object and leaves the work to the longer overload. Without an object
// both names stay empty and that overload still runs, so it has to cope with a null object itself.
Vqe::U8CString Morvane::GetObjectFileName(unsigned long type, std::shared_ptr<IVQDBObjectInfo> object)
{
    Vqe::U8CString schema;
    Vqe::U8CString name;
    if (object) {
        schema = object->get_SchemaName();
        name = object->get_ObjectName();
    }
    return GetObjectFileName(schema, name, type, object);
}

// Two routes lead to a name. Scripts take theirs from the DDLFile option or the source file and
// return early; other objects go through the steps G1 to G8, where schema and name are prepared,
// translated, cased, made unique and finally adjusted for the direction.
Vqe::U8CString Morvane::GetObjectFileName(Vqe::U8CString schema, Vqe::U8CString name, unsigned long type,
                                          std::shared_ptr<IVQDBObjectInfo> object)
{
    const DB_VERSION_INFO source = GetInSourceDB();
    const DB_VERSION_INFO target = GetOutTargetDB();
    const std::int64_t s = source.dbmsType;
    const std::int64_t t = target.dbmsType;
    const bool convertedToJava = output::Flag(object, "CONVERTED_TO_JAVA");
    // Read from the object, while the script branch reads the option of the same name from the
    // session. Setting it in one place does not switch on the other.
    const Vqe::U8CString camelCase = output::Text(object, "ENABLE_CAMEL_CASE");
    // The preset value counts when the object carries no FORMAT_FILE: Java file names are then
    // formatted, and it takes an explicit 0 to stop that.
    Vqe::U8CString formatFile = "1";
    CVQDBOptionWrapper::GetParam(object, "FORMAT_FILE", formatFile);
    // With hibernate as the target API, Oracle procedures, functions and packages going to Java
    // are treated like scripts, so a DDLFile on the object decides their path instead of the
    // catalogue name.
    const bool hibernate = s == VQDB_DB_ORA && t == VQDB_DB_JAVA &&
                           output::EqualsNoCase(output::Text(m_spDatabaseSession, "API_TARGET_DB"), "hibernate") &&
                           (type == VQDB_DBO_STOREDPROCEDURE || type == VQDB_DBO_FUNCTION || type == VQDB_DBO_PACKAGE);
    const bool script = type == VQDB_DBO_SCRIPT || hibernate;

    if (script) {
        Vqe::U8CString item = output::Text(object, "DDLFile");
        if (item.IsEmpty()) {
            if (s == t) {
                // C and C++ sources are named after the file they came from, not after the object:
                // the file attribute src/main.pc gives main. Without that attribute the item is
                // empty, whatever the object is called.
                if (s == VQDB_DB_CPP || s == VQDB_DB_C) {
                    item = Vqe::Path::GetFileName(Vqe::U8CString(output::XmlAttribute(object, "file")), true);
                } else {
                    item = Vqe::PathRemoveExtension(
                        TrimDelimited(GetObjectFullName(static_cast<int>(type), schema.c_str(), name.c_str())));
                }
            } else {
                item = GetObjectFileName(schema, name, VQDB_DBO_PACKAGE, object);
            }
        } else if (t == VQDB_DB_JAVA) {
            // Reached only when the object has a DDLFile; the steps from here on refine that path
            // for Java.
            if (s == VQDB_DB_4GL_PROGRESS) {
                item.Replace("(", "");
                item.Replace(")", "");
            }
            if (formatFile != "0") {
                // The path is split so that the case changes touch the last part only. Folder
                // names keep their spelling, and a path without a folder is not joined with an
                // empty one.
                const Vqe::U8CString folder = Vqe::PathGetDirectory(item);
                Vqe::U8CString file = Vqe::PathGetFileName(item);
                // Lowering has to come before the capital: PAYROLL becomes payroll and then
                // Payroll. The other way round the capital would be lost again.
                if (s == VQDB_DB_IBM_RPG)
                    file.MakeLower();
                // The test looks at the object's name, because the DDLFile may already lack its
                // extension: app.properties with the path cfg/app stays cfg/app.
                if (!output::EndsWithNoCase(name.str(), "properties"))
                    file = VQDB::ChangeFirstLetterCase(file, true);
                item = folder.IsEmpty() ? file : Vqe::PathCombine(folder, file);
            }
            // Stands outside the FORMAT_FILE test, so the ending goes in both cases. The four
            // characters cut are those of _per: forms/Orders_per becomes forms/Orders. With
            // UI_TYPE JSF on the object, in whatever case, the ending stays.
            if (s == VQDB_DB_4GL_INFORMIX && source.dbmsSubType == 1 && output::EndsWith(item.str(), "_per") &&
                !output::EqualsNoCase(output::Text(object, "UI_TYPE"), "JSF"))
                item = item.Left(item.GetLength() - 4);
        }
        // Applies to whichever way the item was found above, so a name taken from the source file
        // is normalized like one from DDLFile.
        if ((s == VQDB_DB_PASCAL || s == VQDB_DB_PASCAL_FRM || s == VQDB_DB_4GL_PROGRESS) && t == VQDB_DB_JAVA &&
            output::Text(m_spDatabaseSession, "ENABLE_CAMEL_CASE") == "1")
            NormalizeJavaFileName(item);
        CLogWrapper::WriteTraceF("\nINFO Object File Name is %s for (%s, %s)", item.c_str(), schema.c_str(),
                                 name.c_str());
        CLogWrapper::WriteTrace("\n");
        return item;
    }

    // G1-G2: the names as the target carries them.
    CNormalizeName* names = m_spDatabaseSession ? m_spDatabaseSession->GetIdentifierConverter() : nullptr;
    const std::shared_ptr<IVQDBDatabaseInfo2> database = m_spDatabaseSession;
    // Without a session there is no identifier converter, and the text passes through unchanged.
    // Empty text is not handed to the converter either, so an empty schema stays empty for the
    // test that follows.
    auto prepare = [&](const Vqe::U8CString& text) {
        if (text.IsEmpty() || !names)
            return text;
        return names->PrepareSingleObjectName(text, type, database, 1);
    };
    const Vqe::U8CString preparedSchema = prepare(schema);
    const Vqe::U8CString preparedName = prepare(name);
    // The dot is put in only when there is a schema. It has to stay a dot until after the
    // translation, which gets the qualified name; G5 turns it into an underscore.
    Vqe::U8CString working =
        preparedSchema.IsEmpty() ? preparedName : Vqe::U8CString(preparedSchema.str() + "." + preparedName.str());
    // G3: the translator's renaming.
    const bool neverTranslated = type == VQDB_DBO_STOREDPROCEDURE &&
                                 (s == VQDB_DB_INTERBASE || s == VQDB_DB_FIREBIRD) &&
                                 (t == VQDB_DB_DB2 || t == VQDB_DB_HIRDB || t == VQDB_DB_SAP_HANA);
    // Objects created from a package skip the renaming, as do InterBase and Firebird procedures
    // bound for DB2, HiRDB or SAP HANA. Their prepared name goes straight on to the case step.
    if (!output::Flag(object, "CREATED_FROM_PACKAGE") && !neverTranslated)
        working = TranslateScript(GetTranslatedObjectName(working.c_str(), type));
    // G4: letter case and names the conversion chose.
    bool keep = false;
    // The branches that set keep leave the letter case alone and pass that choice on to the
    // normalization. The order counts: code converted to Java in these directions is settled here,
    // before OBJECT_NAME could replace its name.
    if (convertedToJava && ((s == VQDB_DB_ORA && t == VQDB_DB_HPNonStop) ||
                            (source.dbmsSubType == 3 && t == VQDB_DB_VERTICA_ANALYTIC_DATABASE))) {
        keep = true;
    } else if (t == VQDB_DB_JAVA && camelCase == "1") {
        // Returned at once, so neither the dot replacement nor the unique naming nor the capital
        // of the later steps touches it: src/CalcTax stays src/CalcTax.
        const Vqe::U8CString ddlFile = output::Text(object, "DDLFile");
        if (!ddlFile.IsEmpty())
            return ddlFile;
        // Replaces the whole working name, schema included, but still passes through the steps
        // from G5 on.
        const Vqe::U8CString chosen = output::Text(object, "OBJECT_NAME");
        if (!chosen.IsEmpty())
            working = chosen;
        keep = true;
    } else if (t == VQDB_DB_JUPYTER_NOTEBOOKS) {
        const Vqe::U8CString chosen = output::Text(object, "OBJECT_NAME");
        if (!chosen.IsEmpty())
            working = chosen;
        keep = true;
    } else {
        // The usual case: HR and Emp.View make HR.Emp.View, then hr.emp.view, and the dot
        // replacement below gives hr_emp_view.
        working.MakeLower();
    }
    // G5: a safe, unique file name.
    working.Replace(".", "_");
    // Cached by kind and catalogue name: a trigger and a function of the
    // same name must not share a file, nor two triggers of one name on two
    // tables.
    const Vqe::U8CString table = type == VQDB_DBO_TRIGGER ? output::Text(object, "TRIGGER_TABLE") : Vqe::U8CString();
    // Filled by the normalization when there is something to report about the name; left empty, no
    // warning is written.
    std::string renamed;
    // Receives the catalogue names next to the working name, because two objects can arrive at the
    // same working name and still need different files.
    Vqe::U8CString item = NormalizeObjectFileName(type, schema, name, working, keep, table, &renamed);
    // A warning needs an object to hang on, and the report manager may be absent; the file name is
    // the same either way.
    if (!renamed.empty() && object)
        if (auto reports = ReportManager::GetObj())
            reports->AddWarnings_ToMFAO(object, Vqe::U8CString(renamed.c_str()));
    // G6-G8.
    if (s == VQDB_DB_ORA) {
        const Vqe::U8CString connection = output::Text(object, "CONNECTION");
        // The CONNECTION value MAP holds back the capital for Java, Android and JPL only. NonStop
        // and Vertica get it regardless. Coming after the lower-casing, it turns calc_tax into
        // Calc_tax.
        if (((t == VQDB_DB_JAVA || t == VQDB_DB_ANDROID || t == VQDB_DB_JPL) &&
             !output::EqualsNoCase(connection, "MAP")) ||
            t == VQDB_DB_HPNonStop || t == VQDB_DB_VERTICA_ANALYTIC_DATABASE)
            item = VQDB::ChangeFirstLetterCase(item, true);
    }
    bool schemaToDatabase = false;
    if (m_spDatabaseSession)
        CVQDBOptionWrapper::GetStrParam(m_spDatabaseSession, "SCHEMA_TO_DATABASE", schemaToDatabase);
    else
        CLogWrapper::WriteTraceF("\nFAILED to get str param. Unsupported object type (type: %s)",
                                 "IVQDBDatabaseSession");
    // Works on the finished item and needs the object, whose own schema name is used rather than
    // the schema argument.
    if (schemaToDatabase && s == VQDB_DB_ORA && t == VQDB_DB_MSSQL && object) {
        Vqe::U8CString objectSchema = object->get_SchemaName();
        // What stands before the first underscore gives way to the object's schema in lower case.
        // For SALES and sales_orders the underscore is at 5, so sales is joined with _orders. An
        // item without an underscore, such as items, has no part to replace and stays.
        const int underscore = item.Find('_');
        if (!objectSchema.IsEmpty() && underscore >= 0)
            item = Vqe::U8CString(objectSchema.MakeLower().str() + item.Mid(underscore).str());
    }
    CLogWrapper::WriteTraceF("\nINFO Object File Name is %s for (%s, %s), normalized (%s, %s)", item.c_str(),
                             schema.c_str(), name.c_str(), preparedSchema.c_str(), working.c_str());
    CLogWrapper::WriteTrace("\n");
    return item;
}

// The lettered rules are tried from top to bottom. Rule A only extends the item and lets the later
// rules work on the result; from B on, a rule whose direction matches returns. A direction without
// a rule gets its item back unchanged.
Vqe::U8CString Morvane::GetObjectFileItemBasedOnDirection(std::shared_ptr<IVQDBObjectInfo> object,
                                                          const Vqe::U8CString& fileItem, const Vqe::U8CString& name)
{
    std::string item = fileItem.str();
    const std::string objectName = name.str();
    const std::int64_t s = GetInSourceDB().dbmsType;
    const std::int64_t t = GetOutTargetDB().dbmsType;
    const std::string uiType = output::Lower(output::Text(m_spDatabaseSession, "UI_TYPE").str());
    // Kept in its original case for the rules G to I, which compare exactly: REACT selects the
    // React layout and react does not. The earlier rules use the lowered copy.
    const std::string uiTypeExact = output::Text(m_spDatabaseSession, "UI_TYPE").str();
    const std::string designPattern = output::Lower(output::Text(m_spDatabaseSession, "DESIGN_PATTERN").str());
    const std::string webTechnology = output::Lower(output::Text(m_spDatabaseSession, "WEBTECHNOLOGY").str());
    const bool sortByExtension = output::Text(m_spDatabaseSession, "SORT_BY_EXTENSION") == "1";
    const std::string server = output::Text(m_spDatabaseSession, "SERVER").str();
    const std::string targetExt = output::Text(object, "TargetExt").str();
    static const std::initializer_list<const char*> kPowerBuilderKinds = {"srw", "srd", "srm", "srs", "srf", "sra", "sru"};

    if (s == VQDB_DB_PBScripts) {
        // A: the object's own extension joins the file item.
        if (uiType != "console" && t != VQDB_DB_PBScripts && t != VQDB_DB_JAVA && t != VQDB_DB_JAVASCRIPT) {
            // Comes from the member that holds the current object's full name, not from the name
            // argument, so that member must be set before the call. The text includes the dot,
            // which substr(1) drops: w with w.srw becomes w_srw.
            const std::string extension = Vqe::Path::GetExtension(m_currentObjectFullName, false).str();
            if (!extension.empty() &&
                !(t == VQDB_DB_CS && output::Lower(extension) == ".srs" && sortByExtension))
                item += "_" + extension.substr(1);
        }
        if (t == VQDB_DB_CS) {  // B
            const std::string e = Extension(objectName, 3);
            if (e.empty())
                return Vqe::U8CString(item);
            // The lowered copy is for comparing; the value as written goes into the file name, so
            // ViewModel keeps its capitals.
            const std::string suffixOption = output::Lower(output::Text(object, "FILE_NAME_SUFFIX").str());
            const std::string suffixValue = output::Text(object, "FILE_NAME_SUFFIX").str();
            std::string suffix;
            // Shared by several kinds under WPF. A view model suffix is added without a dot,
            // giving w_srwViewModel; otherwise the item gets .xaml.
            auto ruleW = [&] {
                suffix = designPattern == "mvvm" && suffixOption == "viewmodel" ? suffixValue : ".xaml";
            };
            // True for an empty UI_TYPE as well, so an unset option leads to the web suffixes. It
            // is also true for wpf, which is why the branches below test wpf first.
            const bool otherUi = uiType != "winforms" && uiType != "console";
            // Sorting replaces the suffixes: a listed kind moves into a folder and gets nothing
            // added. A structure becomes Structures/point, while a kind outside the list, such as
            // srq, stays where it is.
            if (sortByExtension) {
                const std::string folder = e == "srf" ? "Functions" : e == "srs" ? "Structures" : e;
                if (OneOf(e, kPowerBuilderKinds))
                    item = Vqe::CreatePath(Vqe::U8CString(folder), Vqe::U8CString(item)).str();
            } else if (e == "srd") {
                if (uiType == "wpf")
                    ruleW();
                else if (uiType == "aspnet") {
                    // Leading dots are stripped and one is put back, so the option works with or
                    // without its dot.
                    std::string ext = targetExt;
                    while (!ext.empty() && ext[0] == '.')
                        ext.erase(0, 1);
                    suffix = !targetExt.empty() ? "." + ext : webTechnology != "webforms" ? ".aspx" : ".ascx";
                } else if (otherUi)
                    suffix = ".aspx.designer";
            } else if (e == "sra" || e == "srw") {
                // Under MVVM a window may get the view model suffix, but an application object
                // keeps .xaml.
                if (uiType == "wpf") {
                    if (designPattern == "mvvm" && e == "srw")
                        ruleW();
                    else
                        suffix = ".xaml";
                } else if (otherUi) {
                    // .Master needs four things together: an application object, ASP.NET, web
                    // forms and no TargetExt. If one is missing the suffix is .aspx.
                    suffix = e == "sra" && uiType == "aspnet" && targetExt.empty() && webTechnology == "webforms"
                                 ? ".Master"
                                 : ".aspx";
                }
            } else if (e == "srm") {
                if (uiType == "wpf")
                    ruleW();
                else if (otherUi)
                    suffix = ".ascx";
            } else if (e == "sru") {
                if (uiType == "wpf")
                    ruleW();
            }
            // Clears only what rule B chose; the part added by rule A remains, so w.srw ends as
            // w_srw.
            if (output::Lower(targetExt) == "remxamlcs")
                suffix.clear();
            return Vqe::U8CString(item + suffix);
        }
    }
    // Has to stand before rule E, which matches the same source and target without looking at the
    // UI type.
    if (s == VQDB_DB_4GL_PROGRESS && t == VQDB_DB_CS && uiType == "aspnet") {  // C
        const std::string e = Extension(objectName, 1);
        if (e == "w" || e == "p")
            item += targetExt.empty() ? ".aspx" : "." + targetExt;
        return Vqe::U8CString(item);
    }
    // The search keeps the ending from being doubled when the item already contains _wsm.
    if (s == VQDB_DB_ProgressWSM && t == VQDB_DB_PHP) {  // D
        if (Extension(objectName, 3) == "wsm" && item.find("_wsm") == std::string::npos)
            item += "_wsm";
        return Vqe::U8CString(item);
    }
    if (s == VQDB_DB_4GL_PROGRESS && t == VQDB_DB_CS) {  // E
        if (Extension(objectName, 1) == "i" && item.find('i') == std::string::npos)
            item += "_i";
        return Vqe::U8CString(item);
    }
    if (s == VQDB_DB_PBScripts && t == VQDB_DB_ASPNET) {  // F
        if (OneOf(Extension(objectName, 3), kPowerBuilderKinds) && webTechnology == "webapi")
            item = Vqe::CreatePath(Vqe::U8CString("Scripts"), Vqe::U8CString(item)).str();
        return Vqe::U8CString(item);
    }
    if (s == VQDB_DB_PBScripts && t == VQDB_DB_JAVASCRIPT) {  // G
        if (uiTypeExact != "REACT")
            return Vqe::U8CString(item);
        std::string kebab = item;
        for (char& c : kebab)
            if (c == '_')
                c = '-';
        // The class name is built from the item with its underscores, apart from the kebab form
        // used for folders: main_win gives main-win and MainWin, and together
        // pages/main-win/MainWinStore.
        Vqe::U8CString className(item);
        NormalizeJavaFileName(className);
        std::string klass = UpperFirstByte(className.str());
        // Takes the last three characters of the name, so these tests do not depend on a dot.
        const std::string last = output::Lower(Last(objectName, 3));
        std::string folder;
        if (last == "sra" || last == "srw") {
            folder = Vqe::CreatePath(Vqe::U8CString("pages"), Vqe::U8CString(kebab)).str();
            klass += "Store";
        } else if (last == "srd") {
            folder = Vqe::CreatePath(Vqe::U8CString("data-windows"), Vqe::U8CString(kebab)).str();
            klass += "Store";
        } else if (last == "srf")
            folder = "functions";
        else if (last == "sru")
            folder = "user-objects";
        else if (last == "srm")
            folder = "menus";
        else if (last == "srs")
            folder = "structures";
        return Vqe::CreatePath(Vqe::U8CString(folder), Vqe::U8CString(klass));
    }
    // Both options must match in exact case. A project file is then named app whatever it was
    // called, and a form keeps its item and gains .html.
    if (s == VQDB_DB_PASCAL && t == VQDB_DB_JAVASCRIPT) {  // H
        if (uiTypeExact != "ANGULARJS" || server != "JAVA_WEB_SERVICES")
            return Vqe::U8CString(item);
        const std::string last = output::Lower(Last(objectName, 3));
        if (last == "dpr")
            item = "app";
        else if (last == "dfm")
            item += ".html";
        return Vqe::U8CString(item);
    }
    if (s == VQDB_DB_4GL_INFORMIX && t == VQDB_DB_JAVASCRIPT) {  // I
        if (uiTypeExact == "REACT" && server == "ASPNET") {
            // Uses the current object's full name, as rule A does. Forms get a leading capital,
            // order_form becoming OrderForm; for .4gl the result of the normalization is taken as
            // it comes.
            const std::string extension = output::Lower(Vqe::Path::GetExtension(m_currentObjectFullName, false).str());
            if (extension == ".4gl" || extension == ".per") {
                Vqe::U8CString className(item);
                NormalizeJavaFileName(className);
                item = extension == ".per" ? UpperFirstByte(className.str()) : className.str();
            }
        }
        return Vqe::U8CString(item);
    }
    return Vqe::U8CString(item);
}

// Both references serve as input and output. They are left alone when the object holds a source
// script or when the name ends in none of the listed extensions.
void Morvane::ModifyObjectFileItemAndExtensionForEmptyScripts(std::shared_ptr<IVQDBObjectInfo> object,
                                                              const Vqe::U8CString& name, Vqe::U8CString& extension,
                                                              Vqe::U8CString& fileItem)
{
    if (extraction::HoldsText(object, "SourceScript"))
        return;
    const std::string objectName = name.str();
    const std::string item = fileItem.str();
    // The rules differ in two points: whether an underscore form such as _txt is cut from the
    // item, and what happens when there is nothing to cut. FromName then takes the object's name
    // without its extension; the other two keep the item.
    enum class Rule { KeepOtherwise, FromName, CutDotOnly };
    struct Entry {
        const char* extension;
        Rule rule;
    };
    static const Entry kEntries[] = {
        {".fmt", Rule::KeepOtherwise},  {".ctl", Rule::FromName},    {".java", Rule::KeepOtherwise},
        {".csproj", Rule::KeepOtherwise}, {".sln", Rule::KeepOtherwise}, {".xaml", Rule::KeepOtherwise},
        {".bmp", Rule::CutDotOnly},     {".log", Rule::FromName},    {".txt", Rule::FromName},
        {".bat", Rule::FromName},       {".sql", Rule::FromName},    {".xml", Rule::FromName},
        {".cs", Rule::FromName},        {".resx", Rule::FromName},   {".aspx", Rule::FromName},
        {".ascx", Rule::FromName},      {".xhtml", Rule::FromName},  {".html", Rule::FromName},
        {".jrxml", Rule::FromName},     {".jasper", Rule::FromName}, {".css", Rule::FromName},
        {".jsp", Rule::FromName},       {".js", Rule::FromName},
    };
    // The entries all start with a dot and contain no second one, so a name can match one of them
    // at most and their order does not matter.
    for (const Entry& entry : kEntries) {
        const std::string dotted = entry.extension;
        if (!output::EndsWithNoCase(objectName, dotted))
            continue;
        const std::string underscored = "_" + dotted.substr(1);
        // Taken from the table and not from the name, so Page.ASPX yields aspx in lower case.
        extension = dotted.substr(1);
        // The dotted and the underscored ending have the same length, so one cut serves both:
        // Page_aspx loses five characters and leaves Page. For .bmp the underscored form is not
        // accepted, and logo_bmp stays whole.
        const bool itemEnds = output::EndsWithNoCase(item, dotted) ||
                              (entry.rule != Rule::CutDotOnly && output::EndsWithNoCase(item, underscored));
        if (itemEnds)
            fileItem = item.substr(0, item.size() - dotted.size());
        else if (entry.rule == Rule::FromName)
            fileItem = objectName.substr(0, objectName.size() - dotted.size());
        return;
    }
}

// Builds a class name by dropping underscores, raising the letter after each and adding the
// object's kind. Outside Oracle to NonStop the name is returned untouched.
Vqe::U8CString Morvane::GetJavaFileNameDependsOnClass(std::shared_ptr<IVQDBObjectInfo> object, Vqe::U8CString name)
{
    if (!(GetInSourceDB().dbmsType == VQDB_DB_ORA && GetOutTargetDB().dbmsType == VQDB_DB_HPNonStop))
        return name;
    std::string klass;
    bool upperNext = false;
    // Repeated and trailing underscores vanish without a trace: a__b_ becomes aB here, then AB.
    for (char c : name.str()) {
        if (c == '_') {
            upperNext = true;
            continue;
        }
        if (upperNext && static_cast<unsigned char>(c) < 0x80)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        upperNext = false;
        klass += c;
    }
    klass = UpperFirstByte(klass);
    // The suffix keeps a function and a procedure of one name apart. Kinds not listed get none,
    // and an empty name leaves the bare suffix, such as Trigger.
    switch (VQDBIdentifierStringToType(output::Text(object, "XMLName"))) {
    case VQDB_DBO_FUNCTION: klass += "Function"; break;
    case VQDB_DBO_TRIGGER: klass += "Trigger"; break;
    case VQDB_DBO_STOREDPROCEDURE: klass += "Procedure"; break;
    default: break;
    }
    return Vqe::U8CString(klass);
}
