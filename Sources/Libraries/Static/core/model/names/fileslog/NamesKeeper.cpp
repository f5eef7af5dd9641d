/*
 * Collects the source and target paths of a run in an in-memory map and writes them out as one XML
 * document. The Save methods end in SaveObjectLogger, which only fills the map; ComposeContent
 * turns the map into text, and Write puts that text into the file InitializeLogger opened. Finish,
 * which the destructor also calls, writes a last time and closes the file; the handle is then
 * null, which turns later writes into no-ops.
 */
#include "names/fileslog/NamesKeeper.h"

#include "names/converter/NamingOptions.h"

#include "files/Directory.h"
#include "files/Path.h"
#include "platform/Compat.h"
#include "texthelpers/TextFileHelpers.h"

#include <unistd.h>

NamesKeeper::NamesKeeper(bool active) : m_active(active) {}

NamesKeeper::~NamesKeeper()
{
    Finish();
}

bool NamesKeeper::Initialize(const Vqe::U8CString& folder)
{
    if (!m_active)
        return true;
    return InitializeLogger(folder);
}

bool NamesKeeper::InitializeLogger(const Vqe::U8CString& folder)
{
    if (!folder.IsEmpty())
        Vqe::Directory::Create(folder);
    // A repeated call closes the earlier file first. The units recorded so far stay and go into
    // the new file.
    if (m_file)
        std::fclose(m_file);
    m_file = Vqe::Compat::fopen(Vqe::Path::Combine(folder, "FileNamesDump.xml"), "w+t");
    return m_file != nullptr;
}

Vqe::U8CString NamesKeeper::NormalizePath(Vqe::U8CString& path)
{
    path.Replace("/", "\\");
    // One pass only shortens a run of backslashes, so it repeats until nothing is replaced: four
    // become two, then one.
    while (path.Replace("\\\\", "\\") > 0) {
    }
    return path;
}

void NamesKeeper::SaveSource(Vqe::U8CString path)
{
    if (!m_active)
        return;
    NormalizePath(path);
    // The empty target creates a unit without targets, so a source that produced nothing still
    // appears.
    SaveObjectLogger(path, Vqe::U8CString());
}

void NamesKeeper::SaveTarget(Vqe::U8CString path)
{
    if (!m_active || path.IsEmpty())
        return;
    NormalizePath(path);
    // Targets without a source gather in one unit under the empty source path.
    SaveObjectLogger(Vqe::U8CString(), path);
}

Vqe::U8CString NamesKeeper::GetSourceName(const std::shared_ptr<IVQDBObjectInfo>& object)
{
    if (!object)
        return {};
    Vqe::U8CString source;
    if (VQDBAttributeMap* attributes = object->get_XMLAttributes())
        source = (*attributes)["file"];
    if (source.IsEmpty())
        names::ReadOption(static_cast<IVQDBOptionSet*>(object.get()), "SOURCE_FILE_PATH", source);
    return source;
}

void NamesKeeper::SaveObject(const std::shared_ptr<IVQDBObjectInfo>& object, Vqe::U8CString target)
{
    if (!m_active)
        return;
    const Vqe::U8CString source = GetSourceName(object);
    if (source.IsEmpty() && target.IsEmpty())
        return;
    NormalizePath(target);
    SaveObjectLogger(source, target);
}

void NamesKeeper::SaveObjectLogger(const Vqe::U8CString& source, const Vqe::U8CString& target)
{
    auto unit = m_units.find(source);
    if (unit == m_units.end())
        unit = m_units.emplace(source, std::set<Vqe::U8CString, comp>()).first;
    // The set keeps the first spelling: after "t1", inserting "T1" changes nothing.
    if (!target.IsEmpty())
        unit->second.insert(target);
}

Vqe::U8CString NamesKeeper::ComposeContent() const
{
    // With nothing recorded the text is empty, without even a root element, so the file stays at
    // zero bytes.
    if (m_units.empty())
        return {};
    Vqe::U8CString out("<ConvUnits>");
    for (const auto& [source, targets] : m_units) {
        out += "\n\n\t<ConvUnit>";
        out.AppendFormat("\n\t\t<SourceItem Path=\"%s\" />", VQDBEscapeXML(source.c_str()));
        for (const Vqe::U8CString& target : targets)
            out.AppendFormat("\n\t\t<TargetItem Path=\"%s\" />", VQDBEscapeXML(target.c_str()));
        out += "\n\t</ConvUnit>";
    }
    out += "\n\n</ConvUnits>";
    return out;
}

void NamesKeeper::Write()
{
    if (!m_file)
        return;
    // The whole record replaces what an earlier call wrote, so that the file
    // always holds one well-formed document.
    std::rewind(m_file);
    // Truncating does not move the stream's position; without the rewind, a second write would
    // begin after a gap of zero bytes.
    if (ftruncate(fileno(m_file), 0) != 0)
        return;
    const Vqe::U8CString content = ComposeContent();
    std::fwrite(content.c_str(), 1, content.GetLengthBytes(), m_file);
    std::fflush(m_file);
}

void NamesKeeper::Finish()
{
    if (!m_file)
        return;
    Write();
    std::fclose(m_file);
    m_file = nullptr;
}
