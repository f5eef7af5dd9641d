// The application framework generators: at the end of a run they place
// into the results folder what the converted application needs besides the
// converted code (helper classes, framework folders, project skeletons,
// extension scripts), taken from the framework resource pack. One generator
// exists per process, chosen by the output target's DBMS type.
#pragma once

#include "strings/U8CString.h"

#include <cstddef>
#include <cstdint>

class Morvane;
class SSGenerator;

// Deletes the process's generator at program exit.
class SSDestroyer {
public:
    ~SSDestroyer();
    void Initialize(SSGenerator* generator) { m_generator = generator; }

private:
    SSGenerator* m_generator = nullptr;
};

class SSGenerator {
public:
    // One template of a table: its number in the pack, its name below the
    // folder it is written to ("\\" or "/" between levels; a leading
    // separator does not make it absolute) and the hooks that adjust it.
    struct LuaResource {
        using TextHook = void (SSGenerator::*)(Vqe::U8CString&) const;
        using NamedTextHook = void (SSGenerator::*)(Vqe::U8CString&, const char*) const;
        std::uint32_t resourceId;
        const char* relativeName;
        TextHook textHook = nullptr;
        NamedTextHook namedTextHook = nullptr;
        // The file holds a secret (a password): created 0600.
        bool secret = false;
    };

    // The process's generator, created on the first call for the driver's
    // output target; its constructor writes the files every target gets.
    static SSGenerator* GetInstance(Morvane* driver);

    virtual int Generate() = 0;
    virtual ~SSGenerator();

    SSGenerator(const SSGenerator&) = delete;
    SSGenerator& operator=(const SSGenerator&) = delete;

    // ---- placement, used by every generator ----
    int GenerateCommonFiles();
    // Unpacks archive resourceId of the pack below the results folder and
    // writes the pack's README beside it. 0 or -1.
    int GenerateFramework(std::uint32_t resourceId, const Vqe::U8CString& subfolder);
    // Writes the templates of a table below folder. 0 or -1 (the first file
    // that cannot be created ends the table).
    template <std::size_t N>
    int CreateFilesFromResource(const LuaResource (&table)[N], const char* folder)
    {
        static_assert(N >= 1 && N <= 4, "template tables hold 1 to 4 entries");
        return CreateFilesFromResource(table, N, folder);
    }

    // ---- package folders ----
    Vqe::U8CString GetProjectPackageDir(const char* base);
    Vqe::U8CString GetVelmoraPackageDir();
    Vqe::U8CString MakePackageDir(const char* base);

    // ---- hooks shared by the generators ----
    void ReplaceNamespace(Vqe::U8CString& text) const;
    void UpdateCopyright(Vqe::U8CString& text) const;

    // ---- test support ----
    // Ends the process's generator (tests run several generators in one
    // process; the program makes one).
    static void ResetInstance();
    static SSGenerator* Instance() { return p_instance; }

protected:
    explicit SSGenerator(Morvane* driver);

    // The text of option name of the run's session; empty when unset.
    Vqe::U8CString Option(const char* name) const;
    // The option's text when it may become part of a path: a value with a
    // ".." part could lead outside the results folder and is refused with an
    // error in the log (ok becomes false).
    Vqe::U8CString PathOption(const char* name, bool& ok) const;
    Vqe::U8CString ResultsDir() const;
    std::int64_t SourceType() const;
    std::int64_t TargetType() const;
    // The wizard name of the source DBMS's catalogue row, lower-cased.
    Vqe::U8CString SourceWizardNameLower() const;
    // The pack's resource, or throws as the pack reader does.
    static std::string LoadResource(std::uint32_t id);
    // The text of a resource with "\r" removed; on a failed load the trace
    // gets failureTrace and the text is empty.
    static Vqe::U8CString LoadText(std::uint32_t id, const char* failureTrace);
    // Writes text to path, creating its folders; false when the file cannot
    // be created or written.
    static bool WriteTextFile(const Vqe::U8CString& path, const std::string& text, bool secret = false);
    // folder made a directory path, followed by the relative name under the
    // rule of relative template names.
    static Vqe::U8CString JoinRelative(const Vqe::U8CString& folder, const char* relativeName);

    Morvane* m_driver;
    bool m_packageRefused = false;  // set by GetVelmoraPackageDir

private:
    int CreateFilesFromResource(const LuaResource* table, std::size_t count, const char* folder);

    static SSGenerator* p_instance;
    static SSDestroyer destroyer;
};

class SSGenerator_Java : public SSGenerator {
public:
    explicit SSGenerator_Java(Morvane* driver) : SSGenerator(driver) {}
    int Generate() override;

    int GenerateJavaJDBC();
    int GenerateJavaSWING();
    int GenerateJavaDaoHibernate();
    int GenerateJavaDaoInterface();
    int GenerateProgress4GLFiles();
    // The PowerBuilder support sets.
    void GenerateBasicJSFiles();
    void GenerateJSFSimple();
    void GenerateJSFAngular();
    void GenerateJavaGWT();
    void GenerateJavaGWTPathDepend();

    // The results folder, below src/ for Hibernate projects.
    Vqe::U8CString GetOracleJavaResourcesDir() const;

    void ReplaceOraclePackageNames(Vqe::U8CString& text, const char* relativeName) const;
    void ReplaceSourceMacro(Vqe::U8CString& text) const;
    void ReplaceInJavaDaoInterface(Vqe::U8CString& text) const;
    void ReplaceInJavaDaoHibernate(Vqe::U8CString& text) const;
    void ChangeBaseDao(Vqe::U8CString& text) const;

private:
    int GenerateOracleClasses();
    int GenerateClassesForEverySource();
    // The loop of the PowerBuilder sets over parallel number and name tables.
    void WriteSet(const std::uint32_t* ids, const char* const* names, const Vqe::U8CString& base,
                  const char* failureTrace, const Vqe::U8CString& prefix);
};

class SSGenerator_CS : public SSGenerator {
public:
    explicit SSGenerator_CS(Morvane* driver) : SSGenerator(driver) {}
    int Generate() override;

    int GenerateCSHelpers();
    void GenerateWinFormsWindowBase();
    void GeneratePBScriptsCSWPF();
    void GeneratePBScriptsASPNETFiles();
    void GeneratePBScriptsCS_PBtoWebFormsFrmk();
    void GenerateCobolFiles();

private:
    void CleanAdditionalClasses();
};

class SSGenerator_JS : public SSGenerator {
public:
    explicit SSGenerator_JS(Morvane* driver) : SSGenerator(driver) {}
    int Generate() override;

    void GenerateFiles();
    void GenerateJDBCFiles();
    void GenerateHibernateFiles();
    void GenerateApiFiles();
    void WriteFile(std::uint32_t resourceId, const char* relativeName);
};

class SSGenerator_PostgreSQL : public SSGenerator {
public:
    explicit SSGenerator_PostgreSQL(Morvane* driver) : SSGenerator(driver) {}
    int Generate() override;
    // Fills the foreign-server template with the target login, each value a
    // PostgreSQL string literal.
    void InsertConnectionInfo(Vqe::U8CString& text) const;
    // True for a version text naming PostgreSQL before 9.
    static bool IsOlderThan9(Vqe::U8CString version);
};

class SSGenerator_Python : public SSGenerator {
public:
    explicit SSGenerator_Python(Morvane* driver) : SSGenerator(driver) {}
    int Generate() override;
};

class SSGenerator_VBNET : public SSGenerator {
public:
    explicit SSGenerator_VBNET(Morvane* driver) : SSGenerator(driver) {}
    int Generate() override;
};

class SSGenerator_Common : public SSGenerator {
public:
    explicit SSGenerator_Common(Morvane* driver) : SSGenerator(driver) {}
    int Generate() override;
};
