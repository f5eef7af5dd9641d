// The converter object: turns one piece of source code into target code per
// call. It keeps a parser for the source language and a stage translator,
// hands the source text to the parser, the parse tree to the translator,
// reads the translated tree back and takes its text as the target code,
// which it post-processes and, where the run asks for it, pretty-prints.
//
// The operations are split over VQDBSQLConverter.cpp (set-up and settings),
// ConversionFlow.cpp (Parse and Convert) and TargetFormatting.cpp
// (post-processing and formatting).
#pragma once

#include <cstdint>
#include <memory>

#include "encoding/PackedText.h"
#include "sqlcheck/ScriptGate.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBErrorInfo.h"
#include "interfaces/IVQDBObjectInfo.h"
#include "interfaces/IVQDBSQLConverter2.h"
#include "interfaces/IVQDBSQLParser.h"
#include "interfaces/IVQDBSQLTranslator.h"
#include "optionhost/OptionsHost.h"
#include "runtime/logging/ILog.h"

namespace Vqe {
class XmlDocument;
}
#include "runtime/logging/IProfiler.h"
#include "strings/U8CString.h"

class CVQDBSQLConverter : public OptionsHost<IVQDBSQLConverter2> {
public:
    CVQDBSQLConverter() = default;
    ~CVQDBSQLConverter() override;

    int set_Log(std::shared_ptr<ILog> log) override;
    int set_IniFilePath(const Vqe::U8CString& path) override;
    int set_Profiler(std::shared_ptr<IProfiler> profiler) override;
    int set_SourceDatabaseInfo(std::shared_ptr<IVQDBDatabaseInfo2> info) override;
    int set_TargetDatabaseInfo(std::shared_ptr<IVQDBDatabaseInfo2> info) override;
    int get_SourceDatabaseInfo(std::shared_ptr<IVQDBDatabaseInfo2>& info) override;
    int get_TargetDatabaseInfo(std::shared_ptr<IVQDBDatabaseInfo2>& info) override;
    int Init(const char* settings) override;
    int set_SourceQueryXML(const Vqe::U8CString& tree) override;
    int set_SourceQuery(const Vqe::U8CString& text) override;
    int get_TargetQuery(Vqe::U8CString& text) override;
    int get_SourceXML(Vqe::U8CString& tree) override;
    int get_TargetXML(Vqe::U8CString& tree) override;
    int set_ConvertingObject(std::shared_ptr<IVQDBObjectInfo> object) override;
    int get_ConvertingObject(std::shared_ptr<IVQDBObjectInfo>& object) override;
    int Parse() override;
    int Convert(bool translate) override;
    int TranslatorAddParameter(const Vqe::U8CString& name, const Vqe::U8CString& value,
                               const Vqe::U8CString& unused) override;
    int get_LastError(std::shared_ptr<IVQDBErrorInfo>& error) override;
    int SetLastError(std::int64_t code, const char* description, const char* nativeInfo,
                     const ErrorList* errors) override;
    Vqe::U8CString GetPatternReport() override;
    int get_ConversionReportLog(const Vqe::U8CString& objectName, Vqe::U8CString& log) override;
    int set_ConverterDevelopmentMode(bool on) override;
    int set_SpecificCallBack(VQDBTranslatorProgressCallback callback) override;
    int set_SpecificCallBackParam(void* parameter) override;
    void removeCurrentParser() override;
    std::shared_ptr<IVQDBSQLTranslatorInfo> get_TranslatorInfo() override;
    std::shared_ptr<IVQDBSQLTranslator> get_Translator() override;
    int set_SourceInfo(const char* folder, const char* name) override;
    int get_ConvertTimes(ConvertProfileInfo& times) override;

    // ---- not part of the interface ----
    int CreateTranslator();
    // Gives the translator (made first when there is none) one side's
    // database, "source" or "target".
    int HandToTranslator(const std::shared_ptr<IVQDBDatabaseInfo2>& info, const char* side,
                         int (IVQDBSQLTranslator::*set)(std::shared_ptr<IVQDBDatabaseInfo2>));
    // Turns the marker words of the rules into the characters they stand for.
    static int PostProcessing(Vqe::U8CString& text);
    // The same for the XML copy handed to a parent run, which must stay XML
    // 1.0: the data-link-escape marker is kept.
    static int PostProcessingForXml(Vqe::U8CString& text);
    void FormatTargetCode();
    // The plug-in's own progress function: does nothing.
    static int DefaultProgress(void* parameter, std::uint64_t, std::uint64_t, Vqe::U8CString, std::uint64_t,
                               std::uint64_t, std::uint64_t);

protected:
    // Where a new translator comes from: the translator plug-in through the
    // core's loader (throws when it cannot be loaded).
    virtual std::shared_ptr<IVQDBSQLTranslator> LoadTranslator();

private:
    void Record(std::int64_t code, const char* description);
    // Writes the target XML for a parent run (step 9 of Convert).
    void WriteXmlForParent();
    void FormatSqlCode();
    void FormatJson();
    // Gives the target text back the control bytes that the parse tree and
    // the rules carry as their control pictures (U+2400 plus the byte); a
    // picture the source held itself stays. Answers why the text cannot be
    // written (the source held a byte and its picture both, which cannot be
    // told apart, or a NUL no target text holds), empty when it can.
    std::string RestoreControlBytes();
    // The control pictures (bit c for U+2400 plus c) that the converted text
    // cannot give back: a NUL, which no target text holds, and each picture
    // whose byte the source held beside the picture itself.
    std::uint32_t UnrestorablePictures() const;
    // Writes each statement of the converted tree whose text holds one of
    // those pictures back as a comment flagged with its line and the
    // reason, so that the rest of the script is written. Answers why the
    // text cannot be written when such a picture stands outside every
    // statement, empty when it can.
    std::string CommentUnrestorableStatements(Vqe::XmlDocument& doc);
    // The end of Convert for the converted text: post-processing,
    // formatting, the control bytes given back; after batches the source
    // tree goes (get_SourceXML parses the text again).
    int FinishTarget(std::string text, bool batched = false);
    // The first table or view that two of a script file's databases or
    // schemas create under one name where the run places both, as
    // scriptplacement::SameNameInTwoPlaces names it; empty for other texts.
    std::string SameNameOfTwoPlaces() const;
    // A file of SQL into PostgreSQL or the MySQL family: the places of the
    // run its converted statements may name (scriptgate::Places), read
    // from the options and the source tree before the batches run; none
    // for other texts.
    void ReadRunPlaces();
    // A file of SQL of PostgreSQL, the MySQL family or SQLite into
    // PostgreSQL or the MySQL family: an empty script_file element at the
    // end of the source tree's root, by which the rules tell the
    // statements of a file from a database's objects,
    // which keep their schemas or databases (a file's objects land where
    // the run places them, and a statement on another's is flagged). Every
    // batch of a long script carries it (plugin/ScriptBatches.h).
    void MarkScriptFile();
    // The mark of a file of SQL into the tree text (a packed tree gets it
    // when it is unpacked, and its batches each from the batcher).
    void AddScriptFileMark();
    // A file of SQL converted without /OSN: its source and target DBMS, or
    // false for a database's object or a run that places everything in one.
    bool UnplacedScript(DB_VERSION_INFO& source, DB_VERSION_INFO& target) const;
    // Whether a MySQL-family file of SQL creates several databases that the
    // run keeps apart (no /OSN), each in a database or schema of its own.
    bool DatabasesApart() const;
    // Whether a PostgreSQL file of SQL into the MySQL family places the
    // schemas it creates apart (no /OSN), each in a database of its own.
    bool SchemasApart() const;
    // Into PostgreSQL, a script of several databases names the tables of
    // its CREATE TABLEs and REFERENCES in the database of the USE before
    // them (scriptplacement::QualifiedByUse); into the MySQL family, a
    // script of several schemas marks the names in the schemas it creates
    // (scriptplacement::SchemasMarkedApart).
    void PlaceDatabasesAsSchemas();
    // Whether the run writes the target XML for a parent run.
    bool WantsXmlForParent() const;
    // Whether the source tree is converted in batches of statements (a long
    // script of a direction whose look-ups across the script the batches
    // serve), and the conversion so: kConvertWhole where the script must
    // be converted whole after all.
    bool BatchesServe(bool translate) const;
    int ConvertInBatches();
    // Whether the parser is asked to pack the tree of the source text.
    bool WantsPackedTree() const;
    bool HasSourceTree() const { return !m_strSourceXml.IsEmpty() || !m_packedSourceXml.empty(); }
    std::uint64_t SourceTreeBytes() const;
    // The source tree in pieces, packed or not (valid while it is held).
    Vqe::TextPieces SourceTreePieces() const;
    // The source tree as text in m_strSourceXml; false when a packed tree
    // is damaged (the tree is then gone, and the error recorded).
    bool UnpackSourceTree();
    // The parts of a packed source tree that scriptplacement reads
    // (scriptplacement::PlacementElements).
    const std::string& PlacementTree() const;
    void DropSourceTree();
    // The translated tree goes, plain and packed.
    void DropTargetTree();
    static constexpr int kConvertWhole = 1;
    // The converting object's option that holds the count of statements of
    // the source tree the grammar did not know (<unconverted_statement>),
    // -1 until a conversion got to its text.
    static constexpr const char* kSourceUnknownStatements = "SourceUnknownStatements";
    // The count of all statements of the source tree (the known, the
    // unknown, the meta-commands), for the script's report.
    static constexpr const char* kSourceStatements = "SourceStatements";
    // The tree text a batch gathers: about 10 KB of a script's text. The
    // stages hold a few trees of a batch at once, each some ten times its
    // text: a quarter of a megabyte keeps that under the parse tree's text
    // of a 1 MB script, at no cost in time (the look-ups' copies are
    // limited on their own, below). Batches translated side by side are
    // this divided by the threads that run them.
    static constexpr std::size_t kBatchTreeBytes = 1u << 18;
    // A script is converted in batches from a tree text of 2 MB (some
    // 80 KB of script); a batch carries at most 4 MB of other batches'
    // statements, or the script is converted whole.
    static constexpr std::size_t kBatchedTreeBytes = 2u << 20;
    static constexpr std::size_t kCarriedTreeBytes = 4u << 20;
    // Batches that would carry more are cut to a sixteenth of their size
    // while a batch still gathers at least this much tree text (a few
    // statements): smaller ones name fewer statements of others.
    static constexpr std::size_t kSmallestBatchTreeBytes = 1u << 10;
    // A shorter tree is converted in batches too where it holds this many
    // rows of COPY and the direction cuts a COPY's rows into pieces.
    static constexpr std::size_t kLongCopyRows = 512;
    bool HoldsLongCopy() const;
    // The tree of a script of 16 KB or more is held packed where the
    // direction converts in batches (its tree may reach kBatchedTreeBytes).
    static constexpr std::size_t kPackedSourceBytes = 16u << 10;
    // An INSERT of many rows longer than this (some 400 KB of tree text,
    // more than a batch) is cut into INSERTs of the same head of rows of at
    // most kInsertPartBytes each, where the script is converted in batches
    // (LongInserts.h): a dump's one INSERT of megabytes is then many
    // batches, not one of the whole statement's trees.
    static constexpr std::size_t kLongInsertBytes = 16u << 10;
    static constexpr std::size_t kInsertPartBytes = 8u << 10;
    // The script cut so into `cut`; answers the statements the cuts added
    // (0 leaves `cut` empty and the script as it is).
    std::size_t CutLongStatements(const std::string& script, std::string& cut) const;

    std::shared_ptr<IVQDBDatabaseInfo2> m_spSourceInfo;
    std::shared_ptr<IVQDBDatabaseInfo2> m_spTargetInfo;
    std::shared_ptr<IVQDBSQLParser> m_spParser;
    std::shared_ptr<IVQDBSQLTranslator> m_spTranslator;
    std::shared_ptr<IVQDBErrorInfo> m_spLastError;
    std::shared_ptr<IVQDBObjectInfo> m_spConvertingObject;
    Vqe::U8CString m_strSettings;
    Vqe::U8CString m_strIniFilePath;
    ConvertProfileInfo m_times;
    Vqe::U8CString m_strSourceFolder, m_strSourceName;
    Vqe::U8CString m_strSourceXml;
    // The source tree of a long script of a direction converted in batches,
    // packed as the parser wrote it (Vqe::TextPacker), m_strSourceXml empty
    // meanwhile: a script's tree is some fifty bytes a source byte, and the
    // batches and the checks before them read it front to back. What must
    // have it whole (a conversion of the whole script, a tree rewritten, a
    // caller that asks for it) unpacks it first (UnpackSourceTree).
    std::string m_packedSourceXml;
    std::uint64_t m_packedSourceBytes = 0;
    // Whether this conversion is of a file whose tree carries the mark of one.
    bool m_scriptFileMark = false;
    // The places of the run, where the converted statements are checked
    // (ReadRunPlaces).
    std::shared_ptr<const scriptgate::Places> m_runPlaces;
    // The parts of the packed tree the checks of places read, read once.
    mutable std::string m_placementTree;
    mutable bool m_placementRead = false;
    std::size_t m_sourceTextBytes = 0;
    // The translated tree; of a script converted in batches only the marks
    // the rules left in each batch's tree (ScriptBatches.h, TextParts),
    // under one root.
    Vqe::U8CString m_strTargetXml;
    // The translated tree held packed in its place (m_strTargetXml is then
    // empty): a batched script's marks as they are joined, a script's whole
    // tree once handed over (get_TargetXML). The marks of a script of
    // thousands of flagged statements hold each one's whole text, and the
    // string they were joined into stood beside the converted text, twice
    // its size for its growth, to the end of the run.
    std::string m_packedTargetXml;
    std::uint64_t m_packedTargetBytes = 0;
    Vqe::U8CString m_strTargetText;
    // A script's converted text once handed over (get_TargetQuery), held
    // packed for a later ask: whole it would stand beside the caller's copy
    // to the end of the run.
    Vqe::KeptText m_handedTargetText;
    VQDBTranslatorProgressCallback m_pCallback = nullptr;
    void* m_pCallbackParam = nullptr;
    std::shared_ptr<IVQDBSQLParser> m_spFormattingParser;
    std::shared_ptr<ILog> m_spLog;
    std::shared_ptr<IProfiler> m_spProfiler;
    // Which control bytes (bit c for byte c) the source text holds, and which
    // of their control pictures (U+2400 plus c); known once the text was set.
    std::uint32_t m_sourceControls = 0;
    std::uint32_t m_sourcePictures = 0;
    bool m_sourceTextKnown = false;
    // The statements the cutting of long INSERTs added to the source text:
    // the script's count of statements is that of its own text.
    std::size_t m_addedStatements = 0;
};

// The first bytes of a text, at most `limit`, cut before a character that
// would not fit whole.
std::string CutAtCharacter(const std::string& text, std::size_t limit);
// An error record's description, cut to 1023 bytes at a character boundary.
std::string DescriptionOf(const std::shared_ptr<IVQDBErrorInfo>& error);
// Notebook JSON pretty-printed (four spaces a level, numbers as written);
// false, the text untouched, when it is not exactly one JSON value.
bool FormatNotebookJson(std::string& text);
