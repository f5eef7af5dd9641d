/*
 * Keeps the announced import objects, charges errors and warnings to the current one and counts
 * the outcomes for the summary lines. Announce selects the object that later addError and
 * addWarning calls write to, so it has to come before the records that belong to it.
 * formStatForType derives its numbers afresh from the stored records on each call.
 */
#include "import/ImportStat.h"

#include "analyzer/AnalyzeTypes.h"

#include <cstring>
#include <string>

namespace Vqa {

namespace {

// Indexed by ObjectType, so the order must follow the enum. Entries 0 and 12 have no word, and
// readers must test for null.
const char* const kTypeWords[kLastObjectType + 1] = {
    nullptr,  "Table",    "DataType", "View",    "Synonym", "UserAccount",     "Sequence", "StoredProcedure",
    "Function", "Trigger", "Package", "Rule",    nullptr,   "UserDefinedType", "Script",   "Macro",
    "Exception", "Event",
};

} // namespace

StatMember::StatMember(const Vqe::VQEstring& caption_, const Vqe::VQEstring& detail_,
                       const Vqe::VQEstring& message_, std::uint64_t line_, ImportStage stage_,
                       const Vqe::VQEstring& callText_, const Vqe::VQEstring& callExtra_,
                       const Vqe::VQEstring& scriptName_, const Vqe::VQEstring& scriptExtra_)
    : caption(caption_), detail(detail_), message(message_), callText(callText_), callExtra(callExtra_),
      scriptName(scriptName_), scriptExtra(scriptExtra_), line(line_), stage(stage_)
{
}

StatMember::~StatMember() = default;

ImportOutcome ImportObject::Outcome() const
{
    if (members.empty())
        return ImportOutcome::Ok;
    // The order of the records matters: an error followed by a warning gives Warned, the reverse
    // gives Failed.
    return members.back()->type() == kStatError ? ImportOutcome::Failed : ImportOutcome::Warned;
}

ObjectType TypeFromStr(const char* word)
{
    if (!word)
        return OT_None;
    for (int i = 0; i <= kLastObjectType; ++i)
        if (kTypeWords[i] && std::strcmp(kTypeWords[i], word) == 0)
            return static_cast<ObjectType>(i);
    return OT_None;
}

const char* TypeWord(int type)
{
    // The range is tested before the table is indexed, so any int may be passed.
    if (type < 0 || type > kLastObjectType || !kTypeWords[type])
        return "unknown";
    return kTypeWords[type];
}

Vqe::VQEstring ToElement(const std::vector<Vqe::VQEstring>& parts)
{
    Vqe::VQEstring out;
    out = Joined(parts);
    return out;
}

ImportObject* ImportStat::Current()
{
    // The pointer goes into the vector, and an Announce that appends may move the objects, so it
    // must not be kept across one.
    return m_objects.empty() ? nullptr : &m_objects[m_current];
}

bool ImportStat::Announce(const ImportObject& candidate)
{
    for (std::size_t i = 0; i < m_objects.size(); ++i)
        if (m_objects[i].type == candidate.type && m_objects[i].name == candidate.name) {
            // Later records go to the earlier entry again; the candidate's other fields are
            // dropped.
            m_current = i;
            return false;
        }
    m_objects.push_back(candidate);
    m_current = m_objects.size() - 1;
    return true;
}

void ImportStat::addError(const StatError& error)
{
    if (ImportObject* object = Current())
        object->members.push_back(std::make_shared<StatError>(error));
    else
        ++m_outsideErrors;
}

void ImportStat::addWarning(const StatWarning& warning)
{
    // Without a current object the warning is dropped; only errors have a counter for that case.
    if (ImportObject* object = Current())
        object->members.push_back(std::make_shared<StatWarning>(warning));
}

Vqe::VQEstring ImportStat::formStatForType(bool additional, int kind, bool summary) const
{
    OutcomeCounts counts;
    for (const ImportObject& object : m_objects) {
        // A summary takes every object and ignores the other two arguments. Otherwise an
        // additional object counts only in the additional line, never in that of its kind.
        const bool chosen = summary ? true : additional ? object.additional : object.type == kind && !object.additional;
        if (chosen)
            counts.Add(object.Outcome());
    }
    const std::uint64_t ok = counts.succeeded;
    const std::uint64_t errors = counts.failed;
    const std::uint64_t warnings = counts.warned;
    Vqe::VQEstring line;
    const std::uint64_t outside = summary ? m_outsideErrors : 0;
    // The empty line means there is nothing to report. A summary with no objects but one outside
    // error is still written.
    if (ok == 0 && errors == 0 && warnings == 0 && outside == 0)
        return line;
    const auto n = [](std::uint64_t v) { return std::to_string(v); };
    std::string text;
    // Warned objects are already part of ok, so they are not added to the total. Three clean, one
    // warned and two failed objects give ok 4, errors 2, warnings 1 and a total of 6.
    if (summary)
        text = "Total imported objects: " + n(ok + errors) + ", " + n(ok) + " succeeded, " + n(errors) + " failed." +
               (outside ? " " + n(outside) + " error(s) outside any object." : std::string());
    else
        text = "Total: " + n(ok + errors) + " " + (additional ? "additional object" : TypeWord(kind)) + "(s), " +
               n(ok) + " Ok, " + n(errors) + " Error(s), " + n(warnings) + " Warning(s)";
    line = text;
    return line;
}

} // namespace Vqa
