// The import objects of a run: one for every database object whose import
// the script announces, in the order of announcement, each with the error
// and warning records that the analyze actions charge to it, and the
// statistics lines of the end-of-import summary.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "strings/VQEstring.h"
#include "trace/VQTime.h"

namespace Vqa {

enum ObjectType : std::int32_t {
    OT_None = 0,
    OT_Table = 1,
    OT_DataType = 2,
    OT_View = 3,
    OT_Synonym = 4,
    OT_UserAccount = 5,
    OT_Sequence = 6,
    OT_StoredProcedure = 7,
    OT_Function = 8,
    OT_Trigger = 9,
    OT_Package = 10,
    OT_Rule = 11,
    OT_Reserved12 = 12,
    OT_UserDefinedType = 13,
    OT_Script = 14,
    OT_Macro = 15,
    OT_Exception = 16,
    OT_Event = 17,
};

inline constexpr int kLastObjectType = 17;

enum ImportStage : std::int32_t {
    IS_Definition = 1,
    IS_Data = 2,
};

inline constexpr unsigned kStatError = 1;
inline constexpr unsigned kStatWarning = 2;

class StatMember {
public:
    StatMember(const Vqe::VQEstring& caption, const Vqe::VQEstring& detail, const Vqe::VQEstring& message,
               std::uint64_t line, ImportStage stage, const Vqe::VQEstring& callText,
               const Vqe::VQEstring& callExtra, const Vqe::VQEstring& scriptName,
               const Vqe::VQEstring& scriptExtra);
    virtual ~StatMember();
    virtual unsigned type() const = 0;
    virtual std::uint64_t errorLine() const = 0;
    virtual ImportStage getStage() const = 0;

    Vqe::VQEstring caption;
    Vqe::VQEstring detail;
    Vqe::VQEstring message;
    Vqe::VQEstring callText;
    Vqe::VQEstring callExtra;
    Vqe::VQEstring scriptName;
    Vqe::VQEstring scriptExtra;
    std::uint64_t line;
    ImportStage stage;
};

class StatError : public StatMember {
public:
    using StatMember::StatMember;
    unsigned type() const override { return kStatError; }
    std::uint64_t errorLine() const override { return line; }
    ImportStage getStage() const override { return stage; }
};

class StatWarning : public StatMember {
public:
    using StatMember::StatMember;
    unsigned type() const override { return kStatWarning; }
    std::uint64_t errorLine() const override { return line; }
    ImportStage getStage() const override { return stage; }
};

using StatMemberPtr = std::shared_ptr<StatMember>;

enum class ImportOutcome { Ok, Failed, Warned };

// Objects counted by their outcome: a warned object has succeeded too.
struct OutcomeCounts {
    std::uint64_t succeeded = 0;
    std::uint64_t failed = 0;
    std::uint64_t warned = 0;

    void Add(ImportOutcome outcome)
    {
        if (outcome == ImportOutcome::Failed) {
            ++failed;
            return;
        }
        ++succeeded;
        if (outcome == ImportOutcome::Warned)
            ++warned;
    }
    std::uint64_t Total() const { return succeeded + failed; }
};

class ImportObject {
public:
    virtual ~ImportObject() = default;

    // No records: Ok; else the last record decides.
    ImportOutcome Outcome() const;

    Vqe::VQEstring name;
    ObjectType type = OT_None;
    ImportStage stage = IS_Definition;
    bool additional = false;
    std::vector<StatMemberPtr> members;
    // The rows the clients reported loaded into the table ("COPY n",
    // "Records: n"), summed over its data files, and the log line of the
    // last report; compared with the converter's count at the end.
    std::uint64_t loadedRows = 0;
    std::uint64_t loadedLine = 0;
    bool loadReported = false;
    // The warnings of the MySQL family's loads of its data ("Warnings: w";
    // of a file of SQL's script, those of its INSERT statements),
    // the rows of SHOW WARNINGS that followed them (how many, and the first
    // few that say a value was changed, cut or refused), and whether the
    // table was failed for them.
    std::uint64_t loadWarnings = 0;
    std::uint64_t loadWarningsListed = 0;
    std::uint64_t changedValues = 0;
    std::vector<std::string> changedValueTexts;
    // Of a file of SQL's script: the listed notes that change no value
    // (the server ignored a generated column's value, as a native load of
    // the script does), which the log names without failing the script.
    std::uint64_t unchangedNotes = 0;
    bool loadWarningsNoted = false;
    // The import was stopped while it worked on the object: its load is cut
    // short, and its record says so rather than "Failed".
    bool unfinished = false;
    Vqe::VQTime startTime;
    Vqe::VQTime endTime;
};

using ImportObjectList = std::vector<ImportObject>;

// The kind of a word of the statistics table (exact bytes); 0 otherwise.
ObjectType TypeFromStr(const char* word);
// The word of a kind, "unknown" for 0, 12 and anything above 17.
const char* TypeWord(int type);
// The parts joined with nothing between them.
Vqe::VQEstring ToElement(const std::vector<Vqe::VQEstring>& parts);

class ImportStat {
public:
    ImportObjectList& Objects() { return m_objects; }
    const ImportObjectList& Objects() const { return m_objects; }
    bool Empty() const { return m_objects.empty(); }

    // The object that records, the data stage and the end time go to: the
    // one announced last, a new one or one announced again.
    ImportObject* Current();
    // Appends the object, or makes an equal one (same kind and name)
    // current again without changing it; true when appended.
    bool Announce(const ImportObject& candidate);

    // A shared copy of the record on the current object. An error before
    // any object was announced (or whose announcement no rule could read, as
    // for a name with a line break) is counted apart, so that the summary
    // never reads as an import without errors.
    void addError(const StatError& error);
    std::uint64_t OutsideErrors() const { return m_outsideErrors; }
    void addWarning(const StatWarning& warning);

    // The summary line counts the errors outside any object as well.
    Vqe::VQEstring formStatForType(bool additional, int kind, bool summary) const;

private:
    ImportObjectList m_objects;
    std::size_t m_current = 0;
    std::uint64_t m_outsideErrors = 0;
};

} // namespace Vqa
