// The pattern report and the conversion report log, both built from the
// report texts the stylesheets filed in the context's user-report table.
//
// A report text is either free text or a marker line whose markers
// ("##Map##", "##PkgObject##", ...) separate the fields of a statistic. The
// first kind whose first marker the text contains decides the element; a
// line whose later markers are missing gives empty fields.
#include "plugin/VQDBSQLTranslator.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "access/CVQDBOptionWrapper.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "runtime/logging/LogWrapper.h"
#include "texthelpers/TextFileHelpers.h"

namespace {

struct Kind {
    std::vector<const char*> markers;
    const char* format;        // the element with its attribute names; %s for each value
    std::vector<int> fields;   // 0: pattern name, -1: whole text, n: field n
    bool wholeTextSearch = false;
    bool trace = false;
};

// Test order of the kinds.
const std::vector<Kind>& Kinds()
{
    static const std::vector<Kind> kinds = {
        {{"##Map##"}, "<Report PatName=\"%s\" PatReport=\"%s\" PatReportSrc=\"%s\" PatReportTrg=\"%s\"/>", {0, -1, 1, 2}},
        {{"##Sample##"}, "<Report PatName=\"%s\" PatReport=\"%s\" PatReportSample=\"%s\" PatReportCnt=\"%s\"/>", {0, -1, 1, 2}},
        {{"##Error##"}, "<Report PatName=\"%s\" PatReport=\"%s\" PatReportError=\"%s\"/>", {0, -1, 1}},
        {{"##Warning##"}, "<Report PatName=\"%s\" PatReport=\"%s\" PatReportWarning=\"%s\"/>", {0, -1, 1}},
        {{"##PkgObject##", "##ObjStatLn##", "##ObjStatTotalLn##", "##ObjStatAllLn##"},
         "<Report PatName=\"%s\" PatReport=\"%s\" PatReportPkgObj=\"%s\" PatReportPkgObjN=\"%s\" PatReportStatObjLn=\"%s\" PatReportStatObjTLn=\"%s\" PatReportStatObjAllLn=\"%s\"/>",
         {0, -1, 1, 2, 3, 4, 5}},
        {{"##CartProd##"}, "<Report PatName=\"%s\" PatReport=\"%s\" PatReportObjTp=\"%s\" PatReportObj=\"%s\"/>", {0, -1, 1, 2}},
        {{"##ObjStatInfo##", "##ObjStatLn##", "##ObjStatTotalLn##", "##ObjStatAllLn##"},
         "<Report PatName=\"%s\" PatReport=\"%s\" PatReportObjStatTp=\"%s\" PatReportStatObj=\"%s\" PatReportStatObjLn=\"%s\" PatReportStatObjTLn=\"%s\" PatReportStatObjAllLn=\"%s\"/>",
         {0, -1, 1, 2, 3, 4, 5}},
        {{"##DataFlowInfo##", "##DataFlowLn##", "##DataFlowCnt##", "##DataFlowAllCnt##", "##DataFlowString##", "##DataFlowSts##"},
         "<Report PatName=\"%s\" PatReport=\"%s\" PatReportDFStat=\"%s\" PatReportStatDFTp=\"%s\" PatReportStatDFLn=\"%s\" PatReportStatDFCnt=\"%s\" PatReportStatDFAllCnt=\"%s\" PatReportStatDFStrt=\"%s\" PatReportStatDFStrSt=\"%s\"/>",
         {0, -1, 1, 2, 3, 4, 5, 6, 7}},
        {{"##OprStatInfo##"}, "<Report PatName=\"%s\" PatReport=\"%s\" PatReportOprTp=\"%s\" PatReportOprCnt=\"%s\"/>", {0, -1, 1, 2}},
        {{"##SFnStatInfo##"}, "<Report PatName=\"%s\" PatReport=\"%s\" PatReportSFnTp=\"%s\" PatReportSFnCnt=\"%s\"/>", {0, -1, 1, 2}},
        {{"##UFnStatInfo##"}, "<Report PatName=\"%s\" PatReport=\"%s\" PatReportUFnTp=\"%s\" PatReportUFnCnt=\"%s\"/>", {0, -1, 1, 2}},
        {{"##JoinStatInfo##", "##StsCnt##"},
         "<Report PatName=\"%s\" PatReport=\"%s\" PatReportJoin=\"%s\" PatReportJoinCnt=\"%s\" PatReportJoinTCnt=\"%s\"/>",
         {0, -1, 1, 2, 3}},
        {{"##ObjOprStatInfo##", "##ObjOprN##", "##ObjOprCnt##"},
         "<Report PatName=\"%s\" PatReport=\"%s\" PatReportObjOpr=\"%s\" PatReportObjOprN=\"%s\" PatReportObjOprTp=\"%s\" PatReportObjOprCnt=\"%s\"/>",
         {0, -1, 1, 3, 2, 4}},
        {{"##ObjMap##"}, "<Report ObjReportType=\"%s\" PatReport=\"%s\" ObjReportSrc=\"%s\" ObjReportTrg=\"%s\"/>", {0, -1, 1, 2},
         false, true},
        {{"##DTObjSchStatInfo##", "##DTObjNStatInfo##", "##DTObjSchTrgStatInfo##", "##DTObjNTrgStatInfo##", "##DTColNStatInfo##",
          "##DTColNTrgStatInfo##", "##DTSrcStatInfo##", "##DTTrgStatInfo##", "##Position##", "##DTReason##"},
         "<Report PatName=\"%s\" type=\"%s\" schema=\"%s\" name=\"%s\" schemaTrg=\"%s\" nameTrg=\"%s\" column=\"%s\" columnTrg=\"%s\" sourceDt=\"%s\" targetDt=\"%s\" pos=\"%s\" reason=\"%s\"/>",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, true, true},
    };
    return kinds;
}

// Fields 1..n+1 of a marker line. Byte positions stand for code-point
// positions: markers are ASCII, so a cut never falls inside a character.
std::vector<std::string> Fields(const std::string& text, const Kind& kind)
{
    const auto& markers = kind.markers;
    std::vector<std::string> fields(markers.size() + 1);
    size_t first = text.find(markers[0]);
    fields[0] = text.substr(0, first);
    if (kind.wholeTextSearch) {
        for (size_t m = 0; m < markers.size(); ++m) {
            size_t at = text.find(markers[m]);
            if (at == std::string::npos)
                continue;
            size_t start = at + std::strlen(markers[m]);
            size_t stop = std::string::npos;
            if (m + 1 < markers.size()) {
                stop = text.find(markers[m + 1]);
                if (stop != std::string::npos && stop < start)
                    stop = start;
            }
            fields[m + 1] = stop == std::string::npos ? text.substr(start) : text.substr(start, stop - start);
        }
        return fields;
    }
    size_t position = first + std::strlen(markers[0]);
    for (size_t m = 1; m < markers.size(); ++m) {
        size_t at = text.find(markers[m], position);
        if (at == std::string::npos) {
            // A line cut short: the rest is this field, the later ones stay empty.
            fields[m] = text.substr(position);
            position = std::string::npos;
            break;
        }
        fields[m] = text.substr(position, at - position);
        position = at + std::strlen(markers[m]);
    }
    if (position != std::string::npos)
        fields[markers.size()] = text.substr(position);
    return fields;
}

std::string Escape(const std::string& text) { return VQDBEscapeXML(text.c_str()).str(); }

std::string Element(const std::string& pattern, const std::string& text)
{
    for (const Kind& kind : Kinds()) {
        if (text.find(kind.markers[0]) == std::string::npos)
            continue;
        std::vector<std::string> fields = Fields(text, kind);
        std::string out;
        const char* f = kind.format;
        size_t next = 0;
        for (; *f; ++f) {
            if (f[0] == '%' && f[1] == 's') {
                int which = next < kind.fields.size() ? kind.fields[next++] : 0;
                const std::string& value = which == 0 ? pattern : which < 0 ? text : fields[static_cast<size_t>(which - 1)];
                out += Escape(value);
                ++f;
            } else {
                out += *f;
            }
        }
        if (kind.trace)
            CLogWrapper::WriteTraceF("\nObjMap: [%s]", out.c_str());
        return out;
    }
    return "<Report PatName=\"" + Escape(pattern) + "\" PatReport=\"" + Escape(text) + "\"/>";
}

std::string TrimDots(const std::string& text)
{
    size_t first = text.find_first_not_of('.');
    if (first == std::string::npos)
        return std::string();
    size_t last = text.find_last_not_of('.');
    return text.substr(first, last - first + 1);
}

std::string Upper(const std::string& text)
{
    Vqe::U8CString upper(text);
    upper.MakeUpper();
    return upper.str();
}

} // namespace

Vqe::U8CString CVQDBSQLTranslator::GetPatternReport()
{
    const auto& table = context.m_userReport;
    if (table.empty())
        return Vqe::U8CString();
    CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(spSourceInfo.get(), "PATTERN_REPORT_GENERATED", "1");
    std::string out = "<PatternReport>";
    for (const auto& [key, patterns] : table) {
        std::string name = strInputFolder.str() + "/" + Escape(TrimDots(key.str()));
        size_t start = name.find_first_not_of('.');
        name = start == std::string::npos ? std::string() : name.substr(start);
        start = name.find_first_not_of('/');
        name = start == std::string::npos ? std::string() : name.substr(start);
        std::string cleaned;
        for (char c : name) {
            if (c == ':')
                continue;
            cleaned += (c == '.' || c == '/' || c == ' ') ? '_' : c;
        }
        out += "<Object name=\"" + cleaned + "\" >";
        for (const auto& [pattern, text] : patterns)
            out += Element(pattern.str(), text.str());
        out += "</Object>";
    }
    out += "</PatternReport>";
    return out;
}

int CVQDBSQLTranslator::get_ConversionReportLog(const Vqe::U8CString& objectName, Vqe::U8CString& log)
{
    std::string wanted = Upper(objectName.str());
    if (size_t dot = wanted.rfind('.'); dot != std::string::npos)
        wanted = wanted.substr(0, dot);
    std::map<std::string, std::vector<std::pair<std::string, int>>> kinds;
    for (const auto& [key, patterns] : context.m_userReport) {
        if (Upper(TrimDots(key.str())) != wanted)
            continue;
        for (const auto& [pattern, report] : patterns) {
            const std::string text = report.str();
            size_t marker = text.find("##PkgObject##");
            if (marker == std::string::npos)
                continue;
            size_t nameStart = marker + std::strlen("##PkgObject##");
            size_t lines = text.find("##ObjStatLn##", nameStart);
            std::string name = text.substr(nameStart, lines == std::string::npos ? std::string::npos : lines - nameStart);
            int count = 0;
            if (lines != std::string::npos) {
                size_t countStart = lines + std::strlen("##ObjStatLn##");
                size_t total = text.find("##ObjStatTotalLn##", countStart);
                std::string number = text.substr(countStart, total == std::string::npos ? std::string::npos
                                                                                       : total - countStart);
                count = static_cast<int>(std::strtol(number.c_str(), nullptr, 10));
            }
            kinds[text.substr(0, marker)].emplace_back(name, count);
        }
    }
    std::string out;
    for (const auto& [kind, objects] : kinds) {
        std::string label = kind;
        if (!label.empty()) {
            Vqe::U8CString whole(label);
            std::string first(whole.GetUTF8At(0));
            label = Upper(first) + label.substr(first.size());
        }
        out += label;
        if (objects.size() > 1)
            out += "s";
        out += ": ";
        long long sum = 0;
        for (size_t i = 0; i < objects.size(); ++i) {
            if (i)
                out += ", ";
            out += objects[i].first + "(" + std::to_string(objects[i].second) + " line" +
                   (objects[i].second == 1 ? "" : "s") + ")";
            sum += objects[i].second;
        }
        int total = static_cast<int>(sum);
        out += "(" + std::to_string(objects.size()) + " " + label + (objects.size() == 1 ? "" : "s") + ", " +
               std::to_string(total) + " line" + (total > 1 ? "s" : "") + ")\n";
    }
    log += out;
    return 0;
}
