// The C# generator: helper classes, Windows Forms base files, web-page
// scripts and framework folders for applications converted to C#.
#include "frameworks/SSGenerator.h"

#include "files/Path.h"
#include "runtime/logging/LogWrapper.h"

#include <filesystem>
#include <set>
#include <string>
#include <system_error>

namespace {

bool Is(const Vqe::U8CString& value, const char* text) { return !value.IsEmpty() && value.CollateNoCase(text) == 0; }

bool Exactly1(const Vqe::U8CString& value) { return value == Vqe::U8CString("1"); }

} // namespace

int SSGenerator_CS::Generate()
{
    const std::int64_t source = SourceType();
    GenerateCSHelpers();
    const Vqe::U8CString uiType = Option("UI_TYPE");
    const Vqe::U8CString results = ResultsDir();
    switch (source) {
    case 84: {  // PowerBuilder scripts
        const Vqe::U8CString web = Option("WEBTECHNOLOGY");
        if (Is(uiType, "WinForms"))
            GenerateWinFormsWindowBase();
        if (Is(uiType, "WPF")) {
            GeneratePBScriptsCSWPF();
            if (GenerateFramework(202, "VelmoraFramework") == -1)
                return -1;
        } else if (Is(uiType, "ASPNET") && !Is(web, "WebForms")) {
            GeneratePBScriptsASPNETFiles();
        }
        if (Is(Option("FRAMEWORK"), "PBtoWebFormsFrmk"))
            GeneratePBScriptsCS_PBtoWebFormsFrmk();
        return 0;
    }
    case 1:  // Oracle
        return GenerateFramework(212, "AdditionalClasses") == -1 ? -1 : 0;
    case 33: {  // PHP
        static const LuaResource table[] = {{150, "\\AdditionalClasses\\Array.cs"},
                                            {151, "\\AdditionalClasses\\Helper.cs"}};
        CreateFilesFromResource(table, results.c_str());
        return 0;
    }
    case 68: {  // C++
        if (Is(Option("AdditionalClassesArray"), "1")) {
            static const LuaResource array[] = {{196, "\\AdditionalClasses\\Array.cs"}};
            CreateFilesFromResource(array, results.c_str());
        }
        static const LuaResource utility[] = {{195, "Utility.cs", &SSGenerator::ReplaceNamespace}};
        CreateFilesFromResource(utility, results.c_str());
        return GenerateFramework(215, Vqe::U8CString()) == -1 ? -1 : 0;
    }
    case 70:  // Informix 4GL
        if (GenerateFramework(212, "AdditionalClasses") == -1)
            return -1;
        CleanAdditionalClasses();
        return 0;
    case 82:
    case 83:
    case 116:  // Pascal, Pascal forms, Delphi
        if (Is(uiType, "WPF") || Is(uiType, "WINFORMS"))
            return GenerateFramework(198, "VelmoraFramework") == -1 ? -1 : 0;
        return 0;
    case 90:  // COBOL
        GenerateCobolFiles();
        return 0;
    case 107:  // Oracle Forms
        if (Is(Option("REPORT_TYPE"), "CRYSTAL")) {
            static const LuaResource report[] = {{85, "AdditionalClasses\\ReportCreator.cs"}};
            CreateFilesFromResource(report, results.c_str());
        }
        return 0;
    case 124:  // FoxPro programs
        if (Is(uiType, "WinForms"))
            return GenerateFramework(211, "VelmoraFramework") == -1 ? -1 : 0;
        return 0;
    default:
        return 0;
    }
}

// Only the files the converted Informix 4GL code uses stay in the unpacked
// folder. The names compare exactly: "DBHelpers.cs" stays, while the
// "DbHelpers.cs" of the Oracle helper set goes.
void SSGenerator_CS::CleanAdditionalClasses()
{
    static const std::set<std::string> kept = {"LICENSE.txt",        "DatabaseWrapper.cs", "DBHelpers.cs",
                                               "Extensions.cs",      "GUI_Helpers_4gl.cs", "ReportHelpers.cs",
                                               "Format.cs",          "SQLCA.cs"};
    const Vqe::U8CString folder = Vqe::Path::Combine(ResultsDir(), Vqe::U8CString("AdditionalClasses"));
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder.c_str(), error)) {
        if (!entry.is_regular_file(error))
            continue;
        if (!kept.count(entry.path().filename().string()))
            std::filesystem::remove(entry.path(), error);
    }
}

int SSGenerator_CS::GenerateCSHelpers()
{
    if (Is(Option("SOURCE_DB"), "ORACLE") && Is(Option("TARGET_DB"), "ORACLE")) {
        static const LuaResource helpers[] = {{183, "\\AdditionalClasses\\DatabaseWrapper.cs"},
                                              {176, "\\AdditionalClasses\\GUI_Helpers_4gl.cs"},
                                              {152, "\\AdditionalClasses\\ReportHelpers.cs"},
                                              {154, "\\AdditionalClasses\\DbHelpers.cs"}};
        CreateFilesFromResource(helpers, ResultsDir().c_str());
    }
    return 0;
}

void SSGenerator_CS::GenerateWinFormsWindowBase()
{
    static const char* const NAMES[] = {"WindowBase.cs",         "WindowBase.Designer.cs", "WindowBase.resx",
                                        "Helper.cs",             "UnboundedArray.cs",      "DataWindow.cs",
                                        "DataWindow.Designer.cs", "IDataWindowSource.cs",  "SqlDataAdapterManager.cs",
                                        "SqlErrorException.cs",  "DataAccess.cs",          "IniFile.cs"};
    static const std::uint32_t RESIDXS[] = {172, 164, 173, 169, 175, 171, 168, 170, 166, 163, 167, 165, 0};
    Vqe::U8CString name = "DefaultNamespace";
    const Vqe::U8CString option = Option("NAMESPACE_NAME");
    if (!option.IsEmpty())
        name = option;
    bool ok = true;
    const Vqe::U8CString additional = PathOption("ADDITIONAL_FOLDER_NAME", ok);
    if (!ok)
        return;
    const Vqe::U8CString base = JoinRelative(ResultsDir(), additional.c_str());
    const bool gates[] = {Exactly1(Option("GENERATE_WindowBase")),     Exactly1(Option("GENERATE_Helper")),
                          Exactly1(Option("GENERATE_UnboundedArray")), Exactly1(Option("GENERATE_DataWindow")),
                          Exactly1(Option("GENERATE_DataAccessMSSQL")), Exactly1(Option("GENERATE_IniFile"))};
    static const int gateOfRow[] = {0, 0, 0, 1, 2, 3, 3, 3, 3, 3, 4, 5};
    for (int row = 0; RESIDXS[row] != 0; ++row) {
        if (!gates[gateOfRow[row]])
            continue;
        Vqe::U8CString text = LoadText(RESIDXS[row], "\nERROR: ResourceLUA loading is completed incorrectly");
        if (RESIDXS[row] != 173)
            text.Replace("$namespace$", name.c_str());
        if (!WriteTextFile(JoinRelative(base, NAMES[row]), std::string(text.c_str()))) {
            CLogWrapper::WriteTrace("\nError creating JSF file");
            return;
        }
    }
}

void SSGenerator_CS::GeneratePBScriptsCSWPF()
{
    bool ok = true;
    const Vqe::U8CString folder = PathOption("ADDITIONAL_FOLDER_NAME", ok);
    if (!ok)
        return;
    const std::string array = std::string(folder.c_str()) + "\\UnboundedArray.cs";
    const LuaResource unbounded[] = {{175, array.c_str(), &SSGenerator::ReplaceNamespace}};
    CreateFilesFromResource(unbounded, ResultsDir().c_str());
    if (Exactly1(Option("GENERATE_IniFile"))) {
        const std::string ini = std::string(folder.c_str()) + "\\IniFile.cs";
        const LuaResource iniFile[] = {{165, ini.c_str(), &SSGenerator::ReplaceNamespace}};
        CreateFilesFromResource(iniFile, ResultsDir().c_str());
    }
}

void SSGenerator_CS::GeneratePBScriptsASPNETFiles()
{
    static const LuaResource files[][1] = {{{17, "AdditionalClasses\\ClientScripts.cs"}},
                                           {{20, "AdditionalClasses\\GUI_Helpers.cs"}},
                                           {{18, "AdditionalClasses\\IniFile.cs"}},
                                           {{19, "AdditionalClasses\\RegistryHelper.cs"}},
                                           {{21, "AdditionalClasses\\UnboundedArray.cs"}},
                                           {{22, "StateManagement\\SessionManager.cs"}},
                                           {{23, "StateManagement\\State\\SqlcaState.cs"}}};
    const Vqe::U8CString results = ResultsDir();
    for (const auto& file : files)
        if (CreateFilesFromResource(file, results.c_str()) == -1)
            return;
}

void SSGenerator_CS::GeneratePBScriptsCS_PBtoWebFormsFrmk()
{
    static const LuaResource files[][1] = {
        {{45, "Scripts\\ComboBox.js"}},     {{46, "Scripts\\functionTextBox.js"}},
        {{48, "Scripts\\Helper.js"}},       {{47, "Scripts\\Loading.js"}},
        {{40, "Scripts\\MaskedTextBoxValidation.js"}}, {{38, "Scripts\\max-min-window.js"}},
        {{44, "Scripts\\MenuItem.js"}},     {{39, "Scripts\\modal-window.js"}},
        {{41, "Scripts\\openDialog.js"}},   {{49, "Scripts\\pointer.js"}},
        {{42, "Scripts\\printed.js"}},      {{43, "Scripts\\resize-table.js"}},
        {{37, "Scripts\\scroll.js"}}};
    const Vqe::U8CString results = ResultsDir();
    for (const auto& file : files)
        if (CreateFilesFromResource(file, results.c_str()) == -1)
            return;
}

void SSGenerator_CS::GenerateCobolFiles()
{
    static const LuaResource formatters[][1] = {{{79, "\\AdditionalClasses\\ICobolNumberFormatter.cs"}},
                                                {{72, "\\AdditionalClasses\\ICobolRecordFormatter.cs"}},
                                                {{80, "\\AdditionalClasses\\NumberFormatter.cs"}},
                                                {{73, "\\AdditionalClasses\\SimpleNumberFormatter.cs"}},
                                                {{71, "\\AdditionalClasses\\StringFormatter.cs"}}};
    const Vqe::U8CString results = ResultsDir();
    const char* folder = results.c_str();
    for (const auto& file : formatters)
        if (CreateFilesFromResource(file, folder) == -1)
            break;
    // The classes a project asks for by its switches, in the order they
    // are written; the data access class comes in the form of the target's
    // database interface.
    const Vqe::U8CString targetDb = Option("TARGET_DB");
    const Vqe::U8CString apiTarget = Option("API_TARGET_DB");
    const std::uint32_t dataAccess = Is(targetDb, "Oracle") ? 76 : (Is(apiTarget, "Odbc") ? 78 : 77);
    const struct {
        const char* option;
        LuaResource file;
    } asked[] = {
        {"GENERATE_FromCobol_Compatibility", {82, "\\AdditionalClasses\\Compatibility.cs"}},
        {"GENERATE_FromCobol_DataAccess",
         {dataAccess, "\\AdditionalClasses\\DataAccess.cs", &SSGenerator::ReplaceNamespace}},
        {"GENERATE_FromCobol_FileDescription", {69, "\\AdditionalClasses\\FileDescription.cs"}},
        {"GENERATE_FromCobol_Record", {83, "\\AdditionalClasses\\Record.cs"}},
        {"GENERATE_FromCobol_StringExtensions", {75, "\\AdditionalClasses\\StringExtensions.cs"}},
        {"GENERATE_FromCobol_MetalAccess", {70, "\\AdditionalClasses\\MetalAccess.cs"}},
    };
    for (const auto& entry : asked)
        if (Exactly1(Option(entry.option))) {
            const LuaResource table[] = {entry.file};
            CreateFilesFromResource(table, folder);
        }
    static const LuaResource result[] = {{74, "\\AdditionalClasses\\FileDescriptionResult.cs"}};
    CreateFilesFromResource(result, folder);
}
