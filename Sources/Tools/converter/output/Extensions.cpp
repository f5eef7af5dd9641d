// The extension of a file written in the source-file mode: the target's
// default, the conversion's own choice, or what the source file's
// extension maps to in the conversion's direction.
#include "driver/Morvane.h"

#include "output/OutputOptions.h"

#include "dbms/DbInfoAccessors.h"
#include "interfaces/IVQDBDatabaseInfo.h"

using output::Extension;
using output::HasExtension;
using output::Last;
using output::OneOf;

// Works out a general answer in `result` first, then goes through the numbered rules, where the
// first match decides. Most rules for a pair of source and target end by returning `result`
// themselves, so later, wider rules do not see that pair; moving a rule can change the answer for
// others.
Vqe::U8CString Morvane::GetTargetExtBasedOnSourceExt(std::shared_ptr<IVQDBObjectInfo> object,
                                                     const Vqe::U8CString& objectName)
{
    const DB_VERSION_INFO sourceInfo = GetInSourceDB();
    const std::int64_t s = sourceInfo.dbmsType;
    const std::int64_t t = GetOutTargetDB().dbmsType;
    const std::string name = objectName.str();
    auto session = [&](const char* option) { return output::Text(m_spDatabaseSession, option); };
    auto sessionIs = [&](const char* option, const char* value) { return output::EqualsNoCase(session(option), value); };
    // Put in upper case once, because the rules below compare these two with plain equality.
    const std::string apiTarget = Vqe::U8CString(session("API_TARGET_DB")).MakeUpper().str();
    const std::string apiSource = Vqe::U8CString(session("API_SOURCE_DB")).MakeUpper().str();
    const std::string targetExt = output::Text(object, "TargetExt").str();
    const bool hasTargetExt = !targetExt.empty();

    std::string result;
    if (output::Text(object, "CONVERTED_TO_JAVA") == "1") {
        // "TargetExt" counts here only for an Oracle source; any other object converted to Java
        // starts from "java".
        result = s == VQDB_DB_ORA && hasTargetExt ? targetExt : "java";
    } else {
        const std::string file = output::XmlAttribute(object, "file");
        // A script that stays on the same system and the same API keeps the extension of its
        // source file: "load.prc" gives "prc", and a file without a dot gives none.
        if (t == s && output::Text(object, "XMLName") == "Script" && apiTarget == apiSource && !file.empty()) {
            const std::size_t dot = file.rfind('.');
            result = dot == std::string::npos ? std::string() : file.substr(dot + 1);
        } else {
            result = GetDbDefaultExtension(GetOutTargetDB()).str();
        }
    }
    const std::string e3 = Extension(name, 3);
    const bool vbLike = s == VQDB_DB_VB || s == VQDB_DB_VBFORCRYSTAL;

    // WinForms gives the designer file only when PARENT_SOURCE is empty; with a parent the answer
    // is "xaml", as for every other UI type. The VB.NET rule below does not look at the parent.
    if (s == VQDB_DB_PASCAL_FRM && t == VQDB_DB_CS)  // 1
        return sessionIs("UI_TYPE", "WINFORMS") && session("PARENT_SOURCE").IsEmpty() ? "designer.cs" : "xaml";
    if (s == VQDB_DB_PASCAL_FRM && t == VQDB_DB_VBNET)  // 2
        return sessionIs("UI_TYPE", "WINFORMS") ? "designer.vb" : "xaml";
    if (vbLike && t == s)  // 3
        return OneOf(e3, {"cls", "bas", "frm"}) ? e3 : result;
    if (vbLike && t == VQDB_DB_VBNET)  // 4
        return e3 == "vbp" ? "vbproj" : result;
    if (vbLike && t == VQDB_DB_CS) {  // 5
        if (e3 == "vbp")
            return "csproj";
        if (e3 == "frm" && sessionIs("UI_TYPE", "WPF"))
            return "xaml.cs";
        return result;
    }
    if (s == VQDB_DB_ASP && t == VQDB_DB_ASPNET) {  // 6
        // A "TargetExt" set on the object goes before the mapping by name. Only without one do
        // names ending in "_asp" or "_inc" become "aspx".
        if (HasExtension(name, 3)) {
            if (hasTargetExt)
                return targetExt;
            const std::string right4 = Last(name, 4);
            if (right4 == "_asp" || right4 == "_inc")
                return "aspx";
        }
        return result;
    }
    if (s == VQDB_DB_ASPNET && t == VQDB_DB_ASPNET)  // 7
        return e3 == "asp" ? "asp" : result;
    if (s == VQDB_DB_PASCAL && t == VQDB_DB_CS)  // 8
        return sessionIs("UI_TYPE", "ASPNET") && e3 == "dpr" ? "aspx.cs" : result;
    if (s == VQDB_DB_ORACLE_FORMS && t == VQDB_DB_CS) {
        if (sessionIs("UI_TYPE", "ASPNET")) {  // 9
            if (HasExtension(name, 3)) {
                if (hasTargetExt)
                    return targetExt + ".cs";
                if (e3 == "xml")
                    return "aspx.cs";
            }
            return result;
        }
        const std::string right4 = output::Lower(Last(name, 4));  // 10
        return (right4 == "_xml" || right4 == ".xml") && sessionIs("REPORT_TYPE", "RDL") ? "rdl" : result;
    }
    // Takes all remaining targets of Oracle Forms, so it has to stay behind the C# rules above. It
    // also keeps this source away from the general Java rule 26.
    if (s == VQDB_DB_ORACLE_FORMS)  // 11
        return t == VQDB_DB_JAVA && hasTargetExt ? targetExt : result;
    // Subtype 1 has to be tested before the general Informix rule that follows, which would
    // otherwise take it. The two differ: this one asks for a three-letter extension and can map
    // "per" without a "TargetExt".
    if (s == VQDB_DB_4GL_INFORMIX && sourceInfo.dbmsSubType == 1 && t == VQDB_DB_CS) {  // 12
        if (sessionIs("UI_TYPE", "ASPNET") && HasExtension(name, 3)) {
            if (hasTargetExt)
                return targetExt + ".cs";
            if (e3 == "per")
                return "aspx.cs";
        }
        return result;
    }
    if (s == VQDB_DB_4GL_INFORMIX && t == VQDB_DB_CS)  // 13
        return sessionIs("UI_TYPE", "ASPNET") && hasTargetExt ? targetExt + ".cs" : result;
    // Decides these sources ahead of rule 26, so the check for "properties" does not apply to
    // them.
    if ((s == VQDB_DB_VB || s == VQDB_DB_VBNET || s == VQDB_DB_PBScripts) && t == VQDB_DB_JAVA)  // 14
        return hasTargetExt ? targetExt : result;
    if (s == VQDB_DB_PBScripts && t == VQDB_DB_ASPNET) {  // 15
        if (!HasExtension(name, 3))
            return result;
        // Under WebAPI "sru" becomes "js" with the rest of the group, and "pbw" keeps the general
        // answer. Without it "sru" gives "cs" and "pbw" gives "csproj".
        if (sessionIs("WEBTECHNOLOGY", "WebAPI")) {
            if (OneOf(e3, {"srw", "srd", "srm", "srs", "srf", "sra", "sru"}))
                return "js";
        } else if (e3 == "sru")
            return "cs";
        else if (e3 == "pbw")
            return "csproj";
        return result;
    }
    if (s == VQDB_DB_PBScripts && t == VQDB_DB_CS) {  // 16
        if (!HasExtension(name, 3))
            return result;
        // Sorting by extension comes first and lets the source extension win over "TargetExt": an
        // "srw" gives "aspx.cs" even if the object names something else. Outside this mode the
        // source extension is looked at only when "TargetExt" is empty.
        if (session("SORT_BY_EXTENSION").CollateNoCase("1") == 0) {
            if (e3 == "sra")
                return "Master.cs";
            if (e3 == "srw")
                return "aspx.cs";
            if (e3 == "srd" || e3 == "srm")
                return "ascx.cs";
            return hasTargetExt ? targetExt + ".cs" : "cs";
        }
        if (!hasTargetExt) {
            if (e3 == "pbw")
                return "csproj";
            if (e3 == "srs" || e3 == "srf")
                return "cs";
            return result;
        }
        // This one value is not used as an extension and gives plain "cs"; others get ".cs" added,
        // so "xaml" becomes "xaml.cs".
        return output::Lower(targetExt) == "remxamlcs" ? "cs" : targetExt + ".cs";
    }
    if (s == VQDB_DB_ORACLE_SQL_FORMS && t == VQDB_DB_CS)  // 17
        return e3 == "inp" ? "xaml" : result;
    // COBOL needs the Oracle to HiRDB direction as well, while the other three languages match on
    // staying the same. COBOL in another direction goes on to rule 23, which keeps copybook
    // extensions.
    if ((s == VQDB_DB_COBOL || s == VQDB_DB_ABAP4 || s == VQDB_DB_JCL || s == VQDB_DB_IBM_CL) && t == s &&
        (s != VQDB_DB_COBOL || (sessionIs("SOURCE_DB", "ORACLE") && sessionIs("TARGET_DB", "HIRDB"))))  // 18
        return e3 == "pco" ? "ecb" : result;
    if (s == VQDB_DB_PBScripts && t == VQDB_DB_PBScripts && HasExtension(name, 3))  // 19
        return OneOf(e3, {"sra", "srd", "srf", "srq", "srm", "srp", "srj", "srs", "sru", "srx", "srw"}) ? e3 : result;
    if (s == VQDB_DB_CPP && t == VQDB_DB_CPP && (HasExtension(name, 1) || HasExtension(name, 2) || HasExtension(name, 3))) {
        if (sessionIs("TARGET_PROGRAMMING_LANGUAGE", "C"))  // 20
            return "c";
        if (HasExtension(name, 1))
            return Last(name, 1);
        if (HasExtension(name, 2)) {
            // The "pc" extension follows the API aimed at: "pgc" for ECPG, "ec" for HIRDB, "cpp"
            // for ODBC. With another API the file stays "pc".
            if (Extension(name, 2) == "pc") {
                if (apiTarget == "ECPG")
                    return "pgc";
                if (apiTarget == "HIRDB")
                    return "ec";
                if (apiTarget == "ODBC")
                    return "cpp";
            }
            return Last(name, 2);
        }
        // Here both ends count: "sqc" turns into "pgc" only from CPRE to ECPG. Any other
        // three-letter extension is kept.
        return e3 == "sqc" && apiTarget == "ECPG" && apiSource == "CPRE" ? "pgc" : Last(name, 3);
    }
    if (s == VQDB_DB_COBOL && t == VQDB_DB_CPP)  // 21
        return apiTarget == "PROC" ? "pc" : result;
    if (s == VQDB_DB_PASCAL_FRM && t == VQDB_DB_JAVA)  // 22
        return hasTargetExt ? targetExt : result;
    // Covers COBOL and Telon COBOL in all four combinations, except the COBOL direction already
    // settled by rule 18.
    if ((s == VQDB_DB_COBOL || s == VQDB_DB_TELON_COBOL) && (t == VQDB_DB_COBOL || t == VQDB_DB_TELON_COBOL))  // 23
        return OneOf(e3, {"dcl", "cpy", "cbl"}) ? e3 : result;
    if (s == VQDB_DB_4GL_PROGRESS && t == VQDB_DB_4GL_PROGRESS && HasExtension(name, 1))  // 24
        return Last(name, 1);
    // "properties" has ten letters, hence the length asked for here and in the rule below.
    if (t == VQDB_DB_HPNonStop && HasExtension(name, 10))  // 25
        return Extension(name, 10) == "properties" ? "" : result;
    // Takes every Java target that no rule for a particular source has settled, so source rules
    // for Java have to stand above it.
    if (t == VQDB_DB_JAVA)  // 26
        return output::Lower(Last(name, 10)) == "properties" ? "properties" : result;
    // Has to come before the next two rules: under this UI type an "srm" or a Pascal form also
    // gives "ts", not "jsx" or "html".
    if (t == VQDB_DB_JAVASCRIPT && sessionIs("UI_TYPE", "Reactandmobx"))  // 27
        return "ts";
    if (t == VQDB_DB_JAVASCRIPT && Last(name, 3) == "srm")  // 28
        return "jsx";
    if (s == VQDB_DB_PASCAL_FRM && t == VQDB_DB_JAVASCRIPT)  // 29
        return "html";
    // Serves C to C, and those C++ names that rule 20 let pass because it found no extension of
    // one to three letters.
    if ((s == VQDB_DB_C || s == VQDB_DB_CPP) && t == s) {  // 30
        const std::string right2 = Last(name, 2);
        if (right2 == "_h" || right2 == ".h")
            return "h";
    }
    return result;
}
