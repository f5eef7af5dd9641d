#include "reading/structure/ViewOrder.h"

#include "access/CVQDBOptionWrapper.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "report/manager/ReportManager.h"
#include "runtime/logging/LogWrapper.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

namespace reading {

namespace {

bool NameCharacter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
           c >= 0x80;
}

std::string AsciiLowered(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The end of a quoted part that opened at `at` with `open` and closes with
// `close`, a doubled closing character standing for itself; a backslash
// escapes the next character in a string literal (the MySQL family's
// literals). The text's end when it never closes.
std::size_t QuotedEnd(const std::string& text, std::size_t at, char close, bool backslash, std::string* inner)
{
    std::size_t i = at + 1;
    while (i < text.size()) {
        const char c = text[i];
        if (backslash && c == '\\' && i + 1 < text.size()) {
            i += 2;
            continue;
        }
        if (c == close) {
            if (i + 1 < text.size() && text[i + 1] == close && close != ']') {
                if (inner)
                    inner->push_back(c);
                i += 2;
                continue;
            }
            return i + 1;
        }
        if (inner)
            inner->push_back(c);
        ++i;
    }
    return text.size();
}

std::string ShownQualified(const QualifiedName& name)
{
    return DDL::ShownName(name.first.empty() ? name.second : name.first + "." + name.second);
}

// The dependency list gives a referenced schema without its trailing
// blanks (some catalogues pad names): names are matched so, a schema
// "trail " of the run with "trail".
QualifiedName Matched(QualifiedName name)
{
    while (!name.first.empty() && name.first.back() == ' ')
        name.first.pop_back();
    return name;
}

std::string OptionText(const std::shared_ptr<IVQDBObjectInfo>& object, const char* option)
{
    Vqe::U8CString value;
    CVQDBOptionWrapper::GetParam(object, option, value);
    return value.str();
}

// What the source's catalogue says the view reads; false when the query set
// has no such query or it failed (the caller then reads the definition).
bool CatalogueReads(const std::shared_ptr<IVQDBObjectInfo>& object, std::vector<QualifiedName>& reads,
                    bool& unsupported)
{
    // A name holding % goes into the query as a pattern, which other
    // views' names may match too: such a view's definition is read.
    auto view = object->cast<IVQDBViewInfo>();
    if (!view || object->get_SchemaName().str().find('%') != std::string::npos ||
        object->get_ObjectName().str().find('%') != std::string::npos)
        return false;
    std::shared_ptr<VQDBObjectInfoListIface> list;
    const int rc = view->get_ViewDependencies(list);
    if (rc == 300) {
        unsupported = true;
        return false;
    }
    if (rc < 0 || !list) {
        CLogWrapper::WriteTraceF("\nThe objects view %s reads could not be listed (%d): its definition is read"
                                 " instead\n",
                                 object->get_ObjectName().c_str(), rc);
        return false;
    }
    std::shared_ptr<IVQDBObjectInfo> item;
    while (list->get_Next(item) == 0 && item)
        reads.emplace_back(item->get_SchemaName().str(), item->get_ObjectName().str());
    return true;
}

} // namespace

std::vector<std::size_t> ReferencedNames(const std::string& definition, const std::vector<std::string>& candidates)
{
    std::multimap<std::string, std::size_t> wanted;
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (!candidates[i].empty())
            wanted.emplace(AsciiLowered(candidates[i]), i);
    std::set<std::size_t> found;
    const std::string& t = definition;
    std::size_t i = 0;
    while (i < t.size()) {
        const char c = t[i];
        std::string name;
        std::size_t end = i + 1;
        if (c == '\'') {
            i = QuotedEnd(t, i, '\'', true, nullptr);
            continue;
        }
        if (c == '-' && i + 1 < t.size() && t[i + 1] == '-') {
            const std::size_t line = t.find('\n', i);
            i = line == std::string::npos ? t.size() : line + 1;
            continue;
        }
        if (c == '/' && i + 1 < t.size() && t[i + 1] == '*') {
            const std::size_t close = t.find("*/", i + 2);
            i = close == std::string::npos ? t.size() : close + 2;
            continue;
        }
        if (c == '"' || c == '`' || c == '[') {
            end = QuotedEnd(t, i, c == '[' ? ']' : c, false, &name);
        } else if (NameCharacter(static_cast<unsigned char>(c))) {
            while (end < t.size() && NameCharacter(static_cast<unsigned char>(t[end])))
                ++end;
            name = t.substr(i, end - i);
        } else {
            ++i;
            continue;
        }
        // A name followed by an opening bracket is a function's.
        std::size_t next = end;
        while (next < t.size() && (t[next] == ' ' || t[next] == '\t' || t[next] == '\r' || t[next] == '\n'))
            ++next;
        if (next >= t.size() || t[next] != '(') {
            const auto [first, last] = wanted.equal_range(AsciiLowered(name));
            for (auto it = first; it != last; ++it)
                found.insert(it->second);
        }
        i = end;
    }
    return {found.begin(), found.end()};
}

std::string NotCarriedText(const QualifiedName& view, const std::vector<QualifiedName>& missing)
{
    std::string names;
    for (const QualifiedName& name : missing)
        names += (names.empty() ? "" : ", ") + ShownQualified(name);
    return "view " + ShownQualified(view) + " reads " + names + ", which this run does not carry: the view fails on "
           "the target unless " + (missing.size() == 1 ? "it is" : "they are") + " there before it";
}

namespace {

bool ConversionFailed(const std::shared_ptr<IVQDBObjectInfo>& object)
{
    int status = 0;
    CVQDBOptionWrapper::GetParam(object, "ConvertStatus", status);
    return status != 0;
}

// One warning on a view: in the log, on the object, in the report, and
// counted with what the run leaves for manual work.
void WarnOnView(const std::shared_ptr<IVQDBObjectInfo>& view, const std::string& text)
{
    CLogWrapper::WriteLogF("\nWarning(conversion): %s\n", text.c_str());
    view->add_ConvWarning(text.c_str());
    if (auto reports = ReportManager::GetObj()) {
        reports->AddWarnings_ToMFAO(view, Vqe::U8CString(text.c_str()));
        reports->AddLeftOutPart("view warning");
    }
}

} // namespace

std::vector<std::string> WarnOnViewsReadingFailedViews(const std::vector<std::shared_ptr<IVQDBObjectInfo>>& views)
{
    std::vector<std::string> texts;
    const std::set<const IVQDBObjectInfo*> ofTheRun = [&] {
        std::set<const IVQDBObjectInfo*> members;
        for (const auto& view : views)
            members.insert(view.get());
        return members;
    }();
    for (const auto& view : views) {
        if (!view || ConversionFailed(view) || !view->get_RefObjects())
            continue;
        // By name: the links are held in no order of their own.
        std::set<QualifiedName> names;
        for (const auto& read : *view->get_RefObjects())
            if (read && ofTheRun.count(read.get()) && ConversionFailed(read))
                names.insert({read->get_SchemaName().str(), read->get_ObjectName().str()});
        if (names.empty())
            continue;
        std::string failed;
        for (const QualifiedName& name : names)
            failed += (failed.empty() ? "" : ", ") + ShownQualified(name);
        const std::string text =
            "view " + ShownQualified({view->get_SchemaName().str(), view->get_ObjectName().str()}) + " reads " +
            failed +
            ", whose conversion failed: the view fails on the target until what it reads is made there by hand";
        WarnOnView(view, text);
        texts.push_back(text);
    }
    return texts;
}

void OrderViewsByWhatTheyRead(const std::array<VQDBObjectInfoListPtr, 17>& lists, bool catalogue)
{
    const VQDBObjectInfoListPtr& viewList = lists[2];
    if (!viewList)
        return;
    std::vector<std::shared_ptr<IVQDBObjectInfo>> views;
    std::shared_ptr<IVQDBObjectInfo> object;
    while (viewList->get_Next(object) == 0 && object)
        views.push_back(object);
    viewList->Reset();
    if (views.empty())
        return;

    std::map<QualifiedName, std::vector<std::size_t>> byName;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < views.size(); ++i) {
        byName[Matched({views[i]->get_SchemaName().str(), views[i]->get_ObjectName().str()})].push_back(i);
        names.push_back(views[i]->get_ObjectName().str());
    }
    // Whatever else the run carries that a view may read.
    std::set<QualifiedName> carried;
    for (std::size_t type = 0; type < lists.size(); ++type) {
        if (type == 2 || !lists[type])
            continue;
        while (lists[type]->get_Next(object) == 0 && object)
            carried.insert(Matched({object->get_SchemaName().str(), object->get_ObjectName().str()}));
        lists[type]->Reset();
    }

    bool askCatalogue = catalogue;
    for (std::size_t i = 0; i < views.size(); ++i) {
        const std::shared_ptr<IVQDBObjectInfo>& view = views[i];
        const QualifiedName self{view->get_SchemaName().str(), view->get_ObjectName().str()};
        std::vector<std::size_t> targets;
        std::vector<QualifiedName> reads;
        bool unsupported = false;
        if (askCatalogue && CatalogueReads(view, reads, unsupported)) {
            std::vector<QualifiedName> missing;
            for (const QualifiedName& read : reads) {
                if (Matched(read) == Matched(self))
                    continue;
                const auto found = byName.find(Matched(read));
                if (found != byName.end())
                    targets.insert(targets.end(), found->second.begin(), found->second.end());
                else if (!carried.count(Matched(read)))
                    missing.push_back(read);
            }
            if (!missing.empty())
                WarnOnView(view, NotCarriedText(self, missing));
        } else {
            // The query set lists no dependencies: none is asked again.
            if (unsupported)
                askCatalogue = false;
            for (std::size_t target : ReferencedNames(OptionText(view, "BodyXML"), names))
                targets.push_back(target);
        }
        std::sort(targets.begin(), targets.end());
        targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
        for (std::size_t target : targets)
            if (target != i)
                // A breakable link: a cycle the names alone suggest (a
                // column named as another view) must not stop the run.
                view->RefObjects_insert(views[target], 1);
    }
}

} // namespace reading
