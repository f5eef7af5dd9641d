/*
 * Loads the converter's report data as a RapidJSON document, writes an import's results into it
 * and replaces the file with the changed text. Init comes first; AddError and AddWarning then
 * collect messages under their line numbers in the import log. UpadateTypeForObjectsBlock and
 * UpadateCommonBlock match those numbers with the records of the import objects, so the messages
 * must be in place before either runs. UpadateCommonBlock also charges errors to objects, and
 * Serialized adds these to the conversion's counts when CloseReport calls it. The document and
 * both message maps belong to one shared controller, and the update methods return quietly when no
 * document object is loaded.
 */
#include "controllers/ReportController.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "buffers/VQException.h"
#include "controllers/KnownErrorComments.h"
#include "log/VqimlaLogger.h"

namespace Vqa {

namespace {

constexpr const char* kLinkPrefix = "import_log.html#";

using Allocator = rapidjson::Document::AllocatorType;

rapidjson::Value Str(const std::string& text, Allocator& allocator)
{
    rapidjson::Value value;
    // Passing the allocator makes RapidJSON copy the bytes into the document's memory, so the
    // value may outlive the string it came from. The explicit length keeps quotes, line breaks and
    // zero bytes in a message intact.
    value.SetString(text.data(), static_cast<rapidjson::SizeType>(text.size()), allocator);
    return value;
}

// Removes the member (the object's last member takes its place) and
// appends the new value at the end.
void Replace(rapidjson::Value& object, const char* name, rapidjson::Value value, Allocator& allocator)
{
    // AddMember does not look for an existing name, so without this removal the object would hold
    // the same name twice. Removing a name that is absent does nothing.
    object.RemoveMember(name);
    object.AddMember(Str(name, allocator), value, allocator);
}

bool NameIs(const rapidjson::Value& entry, const char* member, const std::string& text)
{
    // FindMember may only be called on an object. Answering false here, and for a missing or
    // non-string member, lets callers pass array elements without checking them first.
    if (!entry.IsObject())
        return false;
    const auto it = entry.FindMember(member);
    if (it == entry.MemberEnd() || !it->value.IsString())
        return false;
    return std::string(it->value.GetString(), it->value.GetStringLength()) == text;
}

// An object the converter converted, which its import scripts create.
bool Converted(const rapidjson::Value& entry)
{
    // The comparison is exact, so a status with other text or other letter case counts as not
    // converted.
    return NameIs(entry, "status", "Ok") || NameIs(entry, "status", "Ok(Warning)");
}

// What an earlier import wrote on an object's entry: each import writes its
// own, so that a table loaded now never shows the error of the one before.
void ForgetEarlierImport(rapidjson::Value& entry)
{
    // import_status is not in this list: the callers remove or replace it themselves.
    for (const char* stale : {"loaded_rows", "time_import", "error_message", "error_link", "comments", "comments_link"})
        entry.RemoveMember(stale);
}

// The analysis rules' line for a client's non-zero exit code: it says that
// the script failed, not why; the client's own error line before it does.
bool IsExitCodeWrapper(const Vqe::VQEstring& message)
{
    // Searching backwards from position 0 can match only at the start, so a message that merely
    // quotes the phrase further on is not taken for a wrapper.
    return message.str().rfind("Unhandled exception (", 0) == 0;
}

bool IsTable(const rapidjson::Value& entry)
{
    return NameIs(entry, "object_type", "table") || NameIs(entry, "object_type", "Table");
}

} // namespace

CReportController* CReportController::m_controller = nullptr;

CReportController* CReportController::GetInstance()
{
    // Created at the first call and shared by later callers, which therefore see the same document
    // and message maps.
    if (!m_controller)
        m_controller = new CReportController();
    return m_controller;
}

int CReportController::Init(bool useAnalyzer, const Vqe::VQEstring& work, const Vqe::VQEstring& folder,
                            const Vqe::VQEstring& target)
{
    // The data file and the HTML log stay inside the work folder.
    if (!IsSafeReportFolder(folder.str()))
        throw std::invalid_argument("RPT_DIR " + folder.str() +
                                    " is not a report folder: it must be a relative path without \"..\" parts");
    useImportLogAnalyzer = useAnalyzer;
    // Set before the file is opened, so it stays true when opening or parsing throws. That is why
    // the other methods test document.IsObject() as well as this flag.
    initialized = true;
    workFolder = work;
    reportFolder = folder;
    targetDbms = target;

    const std::string path = work.str() + "/" + folder.str() + "/data.js";
    reportFile.Open(path.c_str());
    const std::uint64_t size = reportFile.Size();
    std::string text(size, '\0');
    std::uint64_t got = 0;
    // One Read may deliver less than was asked for, so the loop continues from what has arrived. A
    // Read of 0 bytes ends it early, and the text is then cut to the bytes received.
    while (got < size) {
        const std::uint64_t n = reportFile.Read(text.data() + got, size - got);
        if (n == 0)
            break;
        got += n;
    }
    text.resize(got);
    // Cuts the text at its first zero byte, if there is one.
    text.resize(std::strlen(text.c_str()));
    // The file is a script assignment, not bare JSON. In "const json ={...}" the brace is at index
    // 12, so parsing starts there and covers size - 12 bytes. The parser accepts only white space
    // after the closing brace; a trailing semicolon would make it fail.
    const std::size_t brace = text.find('{');
    if (brace == std::string::npos)
        throw std::runtime_error("can't load json");
    document.Parse(text.c_str() + brace, text.size() - brace);
    if (document.HasParseError())
        throw std::runtime_error("can't load report file");
    // Taken after loading, so the import time that CloseReport computes leaves out the reading of
    // the file.
    reportStart.SetCurrentTime();
    return 0;
}

// No value means that the count is unknown, which differs from a known count of 0. An entry with
// the right name but without an unsigned value_count does not end the search: if a later entry of
// that name has 500, the result is 500.
std::optional<std::uint64_t> CReportController::ExportedRows(const std::string& name) const
{
    if (!initialized || !document.IsObject())
        return std::nullopt;
    const auto found = document.FindMember("objects");
    if (found == document.MemberEnd() || !found->value.IsArray())
        return std::nullopt;
    for (const auto& entry : found->value.GetArray()) {
        if (!NameIs(entry, "object_name", name))
            continue;
        const auto count = entry.FindMember("value_count");
        if (count != entry.MemberEnd() && count->value.IsUint64())
            return count->value.GetUint64();
    }
    return std::nullopt;
}

std::uint64_t CReportController::ExportedRowsTotal() const
{
    if (!initialized || !document.IsObject())
        return 0;
    const auto found = document.FindMember("objects");
    if (found == document.MemberEnd() || !found->value.IsArray())
        return 0;
    std::uint64_t total = 0;
    for (const auto& entry : found->value.GetArray()) {
        // Only converted tables count. With 100 rows in an "Ok" table, 50 in an "Ok(Warning)"
        // table and 7 in a table of another status, the total is 150.
        if (!IsTable(entry) || !Converted(entry))
            continue;
        const auto count = entry.FindMember("value_count");
        if (count != entry.MemberEnd() && count->value.IsUint64())
            total += count->value.GetUint64();
    }
    return total;
}

std::vector<std::string> CReportController::MarkNotStarted(const ImportObjectList& objects)
{
    std::vector<std::string> names;
    if (!initialized || !document.IsObject())
        return names;
    const auto found = document.FindMember("objects");
    if (found == document.MemberEnd() || !found->value.IsArray())
        return names;
    Allocator& allocator = document.GetAllocator();
    for (auto& entry : found->value.GetArray()) {
        if (!Converted(entry))
            continue;
        bool reached = false;
        // An object counts as reached when its name is in the list, whatever its outcome, so a
        // failed one keeps its own status.
        for (const ImportObject& object : objects)
            if (NameIs(entry, "object_name", object.name.str())) {
                reached = true;
                break;
            }
        if (reached)
            continue;
        ForgetEarlierImport(entry);
        Replace(entry, "import_status", Str("Not started", allocator), allocator);
        // An entry without a text name can match no import object, so it is marked above but adds
        // nothing to the returned names.
        const auto name = entry.FindMember("object_name");
        if (name != entry.MemberEnd() && name->value.IsString())
            names.emplace_back(name->value.GetString(), name->value.GetStringLength());
    }
    return names;
}

void CReportController::AddError(std::uint64_t line, const Vqe::VQEstring& message)
{
    // emplace keeps the first message for a line and ignores later ones for it. The line is the
    // key by which an object's record finds its message, so it must equal that record's
    // errorLine().
    errorsByLine.emplace(line, message);
}

void CReportController::AddWarning(std::uint64_t line, const Vqe::VQEstring& message)
{
    warningsByLine.emplace(line, message);
}

// Entries are matched by name alone, whatever their type, so each entry with that name receives
// the result. If the list holds a name twice, the later object overwrites what the earlier one
// wrote.
void CReportController::UpadateTypeForObjectsBlock(ObjectType, const ImportObjectList& objects)
{
    if (!initialized || !document.IsObject())
        return;
    const auto found = document.FindMember("objects");
    if (found == document.MemberEnd() || !found->value.IsArray())
        return;
    Allocator& allocator = document.GetAllocator();
    for (auto& entry : found->value.GetArray()) {
        for (const ImportObject& object : objects) {
            if (!NameIs(entry, "object_name", object.name.str()))
                continue;
            // The status is added below with AddMember, which would leave the old one beside it.
            entry.RemoveMember("import_status");
            ForgetEarlierImport(entry);
            switch (object.Outcome()) {
            case ImportOutcome::Ok:
                entry.AddMember("import_status", "Ok", allocator);
                break;
            // Needs at least one record in the object, because the last one supplies the default
            // line. The same holds for a warning.
            case ImportOutcome::Failed: {
                if (object.unfinished)
                    entry.AddMember("import_status", "Not finished", allocator);
                else
                    entry.AddMember("import_status", "Failed", allocator);
                // The object's first error that the client itself gave
                // (psql's "ERROR: schema ... does not exist"), rather than
                // the exit code its script ended with; that one only when
                // the client said nothing else.
                std::uint64_t line = object.members.back()->errorLine();
                for (const StatMemberPtr& member : object.members) {
                    if (member->type() != kStatError)
                        continue;
                    const auto own = errorsByLine.find(member->errorLine());
                    if (own != errorsByLine.end() && !IsExitCodeWrapper(own->second)) {
                        line = member->errorLine();
                        break;
                    }
                }
                // A line without a recorded message leaves the entry with its status only, without
                // error text or link.
                const auto it = errorsByLine.find(line);
                if (it != errorsByLine.end()) {
                    Replace(entry, "error_message", Str(it->second.str(), allocator), allocator);
                    Replace(entry, "error_link", Str(kLinkPrefix + std::to_string(line), allocator), allocator);
                    SetCommentByErrorMessage(it->second, entry);
                }
                break;
            }
            case ImportOutcome::Warned: {
                entry.AddMember("import_status", "Warning", allocator);
                const std::uint64_t line = object.members.back()->errorLine();
                const auto it = warningsByLine.find(line);
                if (it != warningsByLine.end()) {
                    // Must come before the call below. For a target outside kMySqlFamily that call
                    // returns at once and the warning text stays; for a target inside it, the call
                    // removes this text before it looks for advice.
                    Replace(entry, "comments", Str(it->second.str(), allocator), allocator);
                    SetCommentByErrorMessage(it->second, entry);
                }
                break;
            }
            }
            // An end time never set (the object was followed by another
            // before its script ended) gives 0, not a wrapped difference.
            std::int64_t seconds = 0;
            if (object.endTime.GetSeconds() != 0 || object.endTime.GetMilliseconds() != 0) {
                const double d = object.startTime.DifTime(object.endTime);
                // The cast drops the fraction, so 2.9 is stored as 2, and a negative difference
                // stays 0. The time of the whole import is rounded up instead, in CloseReport.
                if (d > 0)
                    seconds = static_cast<std::int64_t>(d);
            }
            Replace(entry, "time_import", rapidjson::Value(static_cast<int64_t>(seconds)), allocator);
            // The rows the client reported loaded, beside the exported count
            // the converter wrote ("value_count"); none for a table whose
            // load the client never reported. A table the import was stopped
            // in has the rows reported up to then.
            if (object.loadReported)
                Replace(entry, "loaded_rows", rapidjson::Value(static_cast<uint64_t>(object.loadedRows)), allocator);
            else
                entry.RemoveMember("loaded_rows");
        }
    }
}

void CReportController::UpadateCommonBlock(const ImportObjectList& objects, std::uint64_t total,
                                           std::uint64_t succeeded, std::uint64_t failed, std::uint64_t warned)
{
    // Stored before the checks below, so the final counts can be read even when no report is
    // loaded.
    totalCount = total;
    successCount = succeeded;
    failedCount = failed;
    warningCount = warned;
    if (!initialized || !document.IsObject())
        return;
    const auto found = document.FindMember("error_table");
    if (found == document.MemberEnd() || !found->value.IsArray())
        return;
    rapidjson::Value& table = found->value;
    // Rows of an earlier import go, the converter's own rows stay. Erase returns the element after
    // the removed one, so the iterator advances only when nothing was erased; otherwise a row
    // would be skipped.
    for (auto it = table.Begin(); it != table.End();) {
        if (NameIs(*it, "error_type", "Import"))
            it = table.Erase(it);
        else
            ++it;
    }

    struct Group {
        std::uint64_t firstLine = 0;
        std::uint64_t count = 0;
        std::string names;
    };
    std::map<std::string, Group> groups;  // ascending byte order of the message
    importErrorsByObject.clear();
    for (const auto& [line, message] : errorsByLine) {
        std::string owner;
        for (const ImportObject& object : objects) {
            if (object.name.empty())
                continue;
            bool owns = false;
            // The owner is the first named object with an error record at this line. An error
            // without an owner still counts in its group, but is charged to no object.
            for (const auto& record : object.members)
                if (record->type() == kStatError && record->errorLine() == line) {
                    owns = true;
                    break;
                }
            if (owns) {
                owner = object.name.str();
                break;
            }
        }
        if (!owner.empty())
            ++importErrorsByObject[owner];
        auto [group, added] = groups.try_emplace(message.str());
        if (added) {
            group->second.firstLine = line;
            group->second.count = 1;
            group->second.names = owner;
        } else {
            ++group->second.count;
            if (!owner.empty())
                group->second.names += "\n" + owner;
        }
    }
    Allocator& allocator = document.GetAllocator();
    for (const auto& [message, group] : groups) {
        rapidjson::Value entry(rapidjson::kObjectType);
        entry.AddMember("error_type", "Import", allocator);
        entry.AddMember("number_of_occurences", rapidjson::Value(static_cast<uint64_t>(group.count)), allocator);
        entry.AddMember("error_link", Str(kLinkPrefix + std::to_string(group.firstLine), allocator), allocator);
        entry.AddMember("error_message", Str(message, allocator), allocator);
        entry.AddMember("failed_objects", Str(group.names, allocator), allocator);
        table.PushBack(entry, allocator);
        Vqe::VQEstring text;
        text = message;
        // PushBack moves the entry into the array and leaves the local value null, so the advice
        // has to go onto the array's last element.
        SetCommentByErrorMessage(text, table[table.Size() - 1]);
    }
}

void CReportController::SetImportEnd(const std::string& end, const std::string& text)
{
    // An empty end makes Serialized leave out both members, so this must be set before the report
    // is closed.
    importEnd = end;
    importEndText = text;
}

void CReportController::SetCommentByErrorMessage(const Vqe::VQEstring& message, rapidjson::Value& entry)
{
    bool family = false;
    // The target must equal one of the names exactly; for other targets the entry is left
    // untouched.
    for (const char* name : kMySqlFamily)
        if (targetDbms == name)
            family = true;
    if (!family || !entry.IsObject())
        return;
    entry.RemoveMember("comments");
    entry.RemoveMember("comments_link");
    for (const KnownErrorComment& row : KnownErrorComments()) {
        // A case-sensitive search, so the key must occur byte for byte. "Unknown database 'shop'"
        // gets the schema advice and its page; "Table 'a' doesn't exist" gets a comment but no
        // link, since that row's link is empty.
        if (message.str().find(row.key) == std::string::npos)
            continue;
        Allocator& allocator = document.GetAllocator();
        entry.AddMember("comments", Str(row.comment, allocator), allocator);
        if (*row.link)
            entry.AddMember("comments_link", Str(HelpPageAddress(row.link), allocator), allocator);
        return;
    }
}

// Changes the document as well as returning its text. Calling it again does not add the import
// errors twice, because CountErrors starts from the conversion count kept apart.
std::string CReportController::Serialized(std::int64_t seconds)
{
    Allocator& allocator = document.GetAllocator();
    if (!document.IsObject())
        document.SetObject();
    // The converter always writes these members; a document without them
    // gets them added, so the page can still tell an import report.
    auto info = document.FindMember("general_information");
    if (info == document.MemberEnd() || !info->value.IsObject()) {
        // Also removes a member of this name that is not an object. The lookup is repeated after
        // the addition because AddMember may move the members and make the earlier iterator stale.
        document.RemoveMember("general_information");
        document.AddMember("general_information", rapidjson::Value(rapidjson::kObjectType), allocator);
        info = document.FindMember("general_information");
    }
    // The reference points into the root object's member storage, so nothing may be added to or
    // removed from the root while it is in use.
    rapidjson::Value& general = info->value;
    Replace(general, "time_import", rapidjson::Value(static_cast<int64_t>(seconds)), allocator);
    // An earlier import's end never stays beside this one's.
    general.RemoveMember("import_end");
    general.RemoveMember("import_end_text");
    if (!importEnd.empty()) {
        Replace(general, "import_end", Str(importEnd, allocator), allocator);
        Replace(general, "import_end_text", Str(importEndText, allocator), allocator);
    }
    // Has to run before the writer, or the text would carry the counts from before this import.
    CountErrors(general);
    for (const auto& [name, flag] :
         {std::pair<const char*, bool>{"import_report", true}, {"use_import_log_analyzer", useImportLogAnalyzer}}) {
        const auto member = general.FindMember(name);
        if (member != general.MemberEnd())
            member->value.SetBool(flag);
        else
            general.AddMember(Str(name, allocator), rapidjson::Value(flag), allocator);
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    // Init finds the first brace after this prefix when it reads the file again. No semicolon
    // follows the JSON, as Init's parser would reject it.
    return "const json =" + std::string(buffer.GetString(), buffer.GetSize());
}

namespace {

// The conversion's count of a report entry: kept apart by an earlier import,
// else the converter's own, else none.
std::uint64_t ConversionCount(const rapidjson::Value& entry, std::uint64_t fallback)
{
    // The order matters, since errors_count includes import errors after an import. With 3
    // conversion errors and 2 import errors it becomes 5; a next import with 1 error starts from
    // the kept 3 and gives 4, where starting from errors_count would give 6.
    for (const char* name : {"conversion_errors_count", "errors_count"}) {
        const auto member = entry.FindMember(name);
        if (member != entry.MemberEnd() && member->value.IsUint64())
            return member->value.GetUint64();
    }
    return fallback;
}

} // namespace

void CReportController::CountErrors(rapidjson::Value& general)
{
    // The converter's counts are of the conversion's errors: an import that
    // failed must not leave them at 0. They are kept apart, so that a second
    // import of the same run counts from them again; every import error
    // counts for the run, also one that no object announcement owns.
    Allocator& allocator = document.GetAllocator();
    auto count = [&](rapidjson::Value& entry, std::uint64_t conversion, std::uint64_t import) {
        Replace(entry, "conversion_errors_count", rapidjson::Value(static_cast<uint64_t>(conversion)), allocator);
        Replace(entry, "import_errors_count", rapidjson::Value(static_cast<uint64_t>(import)), allocator);
        Replace(entry, "errors_count", rapidjson::Value(static_cast<uint64_t>(conversion + import)), allocator);
    };
    // Adds the number of log lines with an error, not the number of failed objects. A general
    // block without errors_count gets none of the three members.
    if (general.HasMember("errors_count"))
        count(general, ConversionCount(general, 0), errorsByLine.size());

    const auto objects = document.FindMember("objects");
    if (objects == document.MemberEnd() || !objects->value.IsArray())
        return;
    for (auto& entry : objects->value.GetArray()) {
        if (!entry.IsObject())
            continue;
        const auto error = entry.FindMember("conversion_error");
        const auto name = entry.FindMember("object_name");
        if (error == entry.MemberEnd() || !error->value.IsString() || name == entry.MemberEnd() ||
            !name->value.IsString())
            continue;
        // The name is copied, and the error's length is read as an argument, before count changes
        // the entry: removing and adding members can make the iterators error and name stale.
        const std::string objectName(name->value.GetString(), name->value.GetStringLength());
        const auto found = importErrorsByObject.find(objectName);
        // Without a stored count, a non-empty conversion_error stands for one error. With 2 import
        // errors such an entry gets 1, 2 and 3; one with an empty conversion_error gets 0, 2 and
        // 2.
        count(entry, ConversionCount(entry, error->value.GetStringLength() != 0 ? 1 : 0),
              found == importErrorsByObject.end() ? 0 : found->second);
    }
}

void CReportController::CloseReport()
{
    Vqe::VQTime now;
    now.SetCurrentTime();
    if (!initialized)
        return;
    const double elapsed = reportStart.DifTime(now);
    // A started second counts in full, so 2.1 becomes 3; a negative difference becomes 0.
    const std::string text = Serialized(static_cast<std::int64_t>(std::ceil(elapsed > 0 ? elapsed : 0)));

    // Whole or not at all: the converter's file is replaced only by a
    // complete new one.
    const std::string path = workFolder.str() + "/" + reportFolder.str() + "/data.js";
    // mkstemp overwrites the six X characters in place, so it needs a writable buffer. The
    // temporary file lies in the data file's own folder because rename cannot cross file systems.
    std::vector<char> name(path.begin(), path.end());
    const char suffix[] = ".XXXXXX";
    // sizeof counts the terminating zero, so 8 bytes are appended and name.data() is a complete C
    // string.
    name.insert(name.end(), suffix, suffix + sizeof suffix);
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        Vqe::ThrowVQException(Vqe::VQERR_FILE_CREATE, __FILE__, __LINE__, "cannot create file: %s", name.data());
    Vqe::VQFile temp;
    temp.CreateFromHandle(fd, name.data());
    try {
        temp.Write(text.data(), text.size());
        // Flushed before the rename, so that the final name does not come to point at data that
        // has not reached the disk.
        if (::fsync(fd) != 0)
            Vqe::ThrowVQException(Vqe::VQERR_FILE_WRITE, __FILE__, __LINE__, "cannot write to file: %s",
                                  name.data());
        temp.Close();
        // mkstemp makes the file 0600; the new file keeps the mode of the
        // converter's, which the user's browser reads as well.
        struct stat old {};
        // The mask drops the file type bits: 0100644 becomes 0644. It is applied before the
        // rename, so a reader does not meet the new file with the narrower mode. If there is no
        // old file, 0600 stays.
        if (::stat(path.c_str(), &old) == 0)
            ::chmod(name.data(), old.st_mode & 07777);
        // On POSIX the rename replaces the old file in one step, so a reader opens either the old
        // data or the new.
        if (std::rename(name.data(), path.c_str()) != 0)
            Vqe::ThrowVQException(Vqe::VQERR_FILE_WRITE, __FILE__, __LINE__, "cannot write to file: %s",
                                  path.c_str());
    } catch (...) {
        // After a failure the temporary file is removed and the data file closed, then the error
        // goes on to the caller.
        temp.Close();
        ::unlink(name.data());
        reportFile.Close();
        throw;
    }
    // Open since Init; after the rename this handle still refers to the replaced file, not to the
    // new one.
    reportFile.Close();
}

} // namespace Vqa
