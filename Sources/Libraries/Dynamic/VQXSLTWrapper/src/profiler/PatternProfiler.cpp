/*
 * Times the stages and patterns of one conversion object and appends the result as an Object
 * element to an XML log. Init comes first and decides whether profiling is on; when it is off, the
 * start and stop calls do nothing. Between starting and stopping an object, stages collect in
 * m_stages and open patterns sit on m_patternStack, which turns nested calls into a tree. Stopping
 * the object writes the report and clears the stages for the next one.
 */
#include "profiler/PatternProfiler.h"

#include <libxml/parser.h>

#include <cstdio>
#include <fstream>
#include <system_error>

#include "runtime/logging/LogWrapper.h"
#include "xml/XmlDocument.h"

namespace xsltwrap {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPatternPrefix = "PATTERN_NAME__";

const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }

void SetAttr(xmlNodePtr node, const char* name, const std::string& value) {
    xmlNewProp(node, X(name), X(value.c_str()));
}

// Whole microseconds, used for the stage totals; a pattern's own time is shown in milliseconds,
// where short calls would round down to 0.
long long Micros(const PatternInfo& p) {
    return std::chrono::duration_cast<std::chrono::microseconds>(p.end - p.start).count();
}

// xmlAddChild takes ownership only when it succeeds, so a child it refuses must be freed here. A
// null child is skipped.
void Append(xmlNodePtr parent, xmlNodePtr child) {
    if (child && !xmlAddChild(parent, child))
        xmlFreeNode(child);
}

} // namespace

// Whole milliseconds, cut toward zero: 999 us gives "0". An end before the start gives a negative
// number.
std::string GetString(Clock::time_point start, Clock::time_point end) {
    return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(end - start).count());
}

template <>
std::string GetString<std::chrono::milliseconds>() {
    return "ms";
}

template <>
std::string GetString<std::chrono::microseconds>() {
    return "us";
}

// Builds the element for one pattern and, by recursion, those of its children. The returned node
// belongs to no document yet; the caller must attach or free it, which Append does.
xmlNodePtr AddPatternInfoTree(const StageInfo& stage, const PatternInfo& pattern, const PatternCalls& calls,
                              const PatternTotals& totals) {
    xmlNodePtr node = xmlNewNode(nullptr, X("Pattern"));
    std::string_view name = pattern.name;
    // The prefix is dropped from the displayed name only: "PATTERN_NAME__rule" is shown as "rule".
    // The table lookups below need the full pattern.name, since the tables are keyed by it.
    if (name.substr(0, kPatternPrefix.size()) == kPatternPrefix)
        name.remove_prefix(kPatternPrefix.size());
    SetAttr(node, "name", std::string(name));
    SetAttr(node, "time", GetString(pattern.start, pattern.end));
    SetAttr(node, "timeUnit", GetString<std::chrono::milliseconds>());
    // A child counted in a later stage is absent from these tables: it
    // shows its own time as the total and one call.
    auto total = totals.find(pattern.name);
    auto count = calls.find(pattern.name);
    SetAttr(node, "stageTotalTime", std::to_string(total != totals.end() ? total->second : Micros(pattern)));
    SetAttr(node, "stageTotalTimeUnit", GetString<std::chrono::microseconds>());
    SetAttr(node, "stageCalls", std::to_string(count != calls.end() ? count->second : 1));
    for (const auto& child : pattern.children)
        Append(node, AddPatternInfoTree(stage, *child, calls, totals));
    return node;
}

// An empty path switches profiling off. Otherwise the log's folder is created if needed, but one
// level deep only, as create_directory does not make missing parents.
void PatternProfiler::Init(const fs::path& reportPath) {
    m_bEnabled = !reportPath.empty();
    if (m_bEnabled) {
        fs::path parent = reportPath.parent_path();
        if (parent.empty())
            throw fs::filesystem_error("the conversion log path names no folder", reportPath,
                                       std::make_error_code(std::errc::no_such_file_or_directory));
        if (!fs::exists(parent))
            fs::create_directory(parent);
    }
    m_reportPath = reportPath;
}

void PatternProfiler::StartConvertionObject(std::string_view name) {
    if (!m_bEnabled)
        return;
    m_objectName = std::string(name);
    m_objectStart = Clock::now();
}

// Returns true when profiling is off, as there was nothing to write. When the report returns false
// the stages are dropped as well, so they do not turn up under the next object.
bool PatternProfiler::StopConvertionObject() {
    if (!m_bEnabled)
        return true;
    m_objectEnd = Clock::now();
    bool written = WriteReport();
    m_stages.clear();
    return written;
}

void PatternProfiler::StartStage(std::string_view name) {
    if (!m_bEnabled)
        return;
    auto stage = std::make_shared<StageInfo>();
    stage->name = std::string(name);
    stage->start = Clock::now();
    m_stages.push_back(std::move(stage));
}

// Closes the stage started last. It stays in m_stages for the report, so a second call would just
// move its end time.
void PatternProfiler::StopStage() {
    if (!m_bEnabled || m_stages.empty())
        return;
    m_stages.back()->end = Clock::now();
}

void PatternProfiler::StartPattern(std::string_view name) {
    if (!m_bEnabled)
        return;
    auto pattern = std::make_shared<PatternInfo>();
    pattern->name = std::string(name);
    pattern->start = Clock::now();
    if (m_stages.empty()) {
        // A pattern outside any stage still gets an entry.
        auto stage = std::make_shared<StageInfo>();
        // This makeshift stage has a start time but no name, and later patterns join it until
        // StartStage adds another.
        stage->start = pattern->start;
        m_stages.push_back(std::move(stage));
    }
    StageInfo& stage = *m_stages.back();
    // Each pattern is recorded twice: in the flat list behind the stage's totals and in the tree,
    // under the open pattern or at the top. The two can differ in stage: a pattern opened in stage
    // 1 and still open in stage 2 takes its new child into its own tree, while the child is
    // counted in stage 2.
    stage.allPatterns.push_back(pattern);
    if (m_patternStack.empty())
        stage.topPatterns.push_back(pattern);
    else
        m_patternStack.back()->children.push_back(pattern);
    m_patternStack.push_back(std::move(pattern));
}

void PatternProfiler::StopPattern() {
    if (!m_bEnabled)
        return;
    if (m_patternStack.empty()) {
        CLogWrapper::WriteTraceF("\nPattern profiler: StopPattern without an open pattern is ignored\n");
        return;
    }
    // Patterns close in reverse order of opening; the stage's lists and the parent keep the
    // pattern alive after it leaves the stack.
    m_patternStack.back()->end = Clock::now();
    m_patternStack.pop_back();
}

// Adds the current object to the log by parsing the whole file, extending the tree and replacing
// the file. Returns false, after a log message, when the log cannot be created, parsed or written;
// a failed status query throws instead.
bool PatternProfiler::WriteReport() {
    std::error_code ec;
    fs::file_status status = fs::status(m_reportPath, ec);
    // A log that does not exist yet is the normal first run and is created below. Other errors,
    // such as a denied folder, must not be mistaken for it.
    if (ec && ec != std::errc::no_such_file_or_directory)
        throw fs::filesystem_error("cannot query the conversion log", m_reportPath, ec);
    if (!fs::exists(status)) {
        std::ofstream create(m_reportPath, std::ios::binary);
        create << "<ConversionLog/>";
        if (!create) {
            CLogWrapper::WriteLogF("\nPattern profiler: cannot create the conversion log \"%s\"\n",
                                   m_reportPath.c_str());
            return false;
        }
    }

    // xmlKeepBlanksDefault changes a libxml2 default that other parsing relies on, so the former
    // value is kept and put back straight after the read.
    int keepBlanks = xmlKeepBlanksDefault(0);
    // The log grows with each object, so XML_PARSE_HUGE lifts the parser's size limits;
    // XML_PARSE_NONET keeps it off the network.
    xmlDocPtr doc = xmlReadFile(m_reportPath.c_str(), nullptr, XML_PARSE_HUGE | XML_PARSE_NONET | XML_PARSE_NOBLANKS);
    xmlKeepBlanksDefault(keepBlanks);
    xmlNodePtr root = doc ? xmlDocGetRootElement(doc) : nullptr;
    if (!root) {
        // The log that is there is kept as it is: the entry goes nowhere
        // rather than over someone's file.
        if (doc)
            xmlFreeDoc(doc);
        CLogWrapper::WriteLogF("\nPattern profiler: the conversion log \"%s\" is not readable XML; the timings of "
                               "\"%s\" are not added\n",
                               m_reportPath.c_str(), m_objectName.c_str());
        return false;
    }

    xmlNodePtr object = xmlNewChild(root, nullptr, X("Object"), nullptr);
    SetAttr(object, "name", m_objectName);
    SetAttr(object, "time", GetString(m_objectStart, m_objectEnd));
    SetAttr(object, "timeUnit", GetString<std::chrono::milliseconds>());
    xmlNodePtr stages = xmlNewChild(object, nullptr, X("Stages"), nullptr);
    for (const auto& stage : m_stages) {
        // The tables must be complete before the first node is built, because each node shows the
        // totals of its whole stage. Nested calls of one name add up in full: a call of 100 us
        // containing one of 30 us, then another of 20 us, gives 3 calls and 150 us.
        PatternCalls calls;
        PatternTotals totals;
        for (const auto& p : stage->allPatterns) {
            ++calls[p->name];
            totals[p->name] += Micros(*p);
        }
        xmlNodePtr node = xmlNewChild(stages, nullptr, X("Stage"), nullptr);
        SetAttr(node, "name", stage->name);
        SetAttr(node, "time", GetString(stage->start, stage->end));
        SetAttr(node, "timeUnit", GetString<std::chrono::milliseconds>());
        for (const auto& top : stage->topPatterns)
            Append(node, AddPatternInfoTree(*stage, *top, calls, totals));
    }

    // The text is a std::string of its own, so the document can be freed before writing starts.
    std::string text = Vqe::XmlDocument::save(doc, false, true).c_str();
    xmlFreeDoc(doc);
    // Written beside the log and renamed over it, so a failed write leaves
    // the earlier entries intact.
    fs::path temp = m_reportPath;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Closing before the check flushes the buffer, so a full disk shows up here and not after
        // the rename.
        out.close();
        if (!out) {
            fs::remove(temp, ec);
            CLogWrapper::WriteLogF("\nPattern profiler: cannot write the conversion log \"%s\"\n",
                                   m_reportPath.c_str());
            return false;
        }
    }
    fs::rename(temp, m_reportPath, ec);
    if (ec) {
        fs::remove(temp, ec);
        CLogWrapper::WriteLogF("\nPattern profiler: cannot write the conversion log \"%s\"\n", m_reportPath.c_str());
        return false;
    }
    return true;
}

} // namespace xsltwrap
