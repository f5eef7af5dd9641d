// The steps of SetParams, kept apart from the driver's declaration: each
// step reads switches and ini values and writes the driver's settings. A
// step's order matters; SetParams (RunSettings.cpp) runs them in turn.
#pragma once

#include "driver/Morvane.h"

#include <cstdint>
#include <optional>
#include <string>

// kSourcePasswordVariable, kTargetPasswordVariable: where a password comes
// from when its switch is absent (shared with the programs that start us).
#include "runtime/PasswordVariables.h"

class VQDBOptionDefaultValues;

class RunSettings {
public:
    explicit RunSettings(Morvane& driver) : m_d(driver) {}

    int Run();

    // Small readers shared by the steps and their tests.
    // An unsigned decimal number at the start of the text (an optional sign
    // before the digits, as strtoull reads it); nothing for a text that does
    // not start with a digit.
    static std::optional<std::uint64_t> ReadUnsigned(const char* text);
    // The trace level of a level text: the number when it has digits and
    // fits 32 bits, else 3.
    static int ReadTraceLevel(const Vqe::U8CString& text);
    // The data-file part size of a [data] datafile_part_size text in bytes.
    static long ReadPartSize(const Vqe::U8CString& text);

private:
    const char* Switch(const char* name) const { return m_d.GetSwitchValue(name); }
    bool Given(const char* name) const { return Switch(name) != nullptr; }
    Vqe::U8CString Ini(const char* section, const char* key) const { return m_d.GetIniValueString(section, key); }
    bool IniYes(const char* section, const char* key) const { return m_d.GetIniValueLogic(section, key) == 0; }
    bool IniNo(const char* section, const char* key) const { return m_d.GetIniValueLogic(section, key) == 1; }
    // The switch's value when it has one, else the ini text.
    Vqe::U8CString SwitchOrIni(const char* name, const char* section, const char* key) const;

    void PerUserFolder();
    int IniFile();
    int ScriptValues();
    void ImportSystemAndOrder();
    int SourceConnection();
    int PatternsAndSelect();
    void Folders();
    void RowRange();
    int Kinds();
    // /TH as host and port; -1 with a message for a port that is no port.
    int SplitTargetHost();
    void TargetProduct(const Vqe::U8CString& word, DB_VERSION_INFO& record);
    void TargetVersion(DB_VERSION_INFO& record);
    void LineFeedAndFormat();
    void ColumnDelimiter();
    int LineDelimiterAndNumbers();
    void FilesAndReports();
    void ExportOptions();
    void RunModes();
    void TraceAndProfiling();
    void TargetDefaults();
    void TargetSectionOptions();
    void RemainingExportOptions();
    void WarnAboutReadablePasswords();

    Morvane& m_d;
    bool m_parentIsAssessor = false;
};

// The default option values adjusted after the ini options are read: the
// wizard's long product names of [COMMON] SOURCE_DB and TARGET_DB become the
// words the rules expect.
// "Microsoft SQL Server" and "Sybase Adaptive Server Enterprise" (in any
// letter case) as the short names the rules expect; other texts unchanged.
const char* NormalizeParamDbName(const char* name);

namespace IniOptionsHandler {
void handle(VQDBOptionDefaultValues& defaults);
}
