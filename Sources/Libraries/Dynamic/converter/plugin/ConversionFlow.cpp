// The conversion flow: parsing the source, translating the tree, reading
// the target back, the XML copy for a parent run, and the step times.
#include "plugin/VQDBSQLConverter.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "access/CVQDBOptionWrapper.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/rules/RulesFolder.h"
#include "xml/XmlDocument.h"

namespace {

// Milliseconds since `start`, on the monotonic clock.
double Since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

bool SameText(const std::string& a, const char* b)
{
    const std::size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string TextOption(const std::shared_ptr<IVQDBDatabaseInfo2>& info, const char* name)
{
    Vqe::U8CString value;
    if (info)
        CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(info.get(), name, value);
    return value.str();
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Writes the bytes into the file through a temporary file beside it, so that
// a parent run never reads half a tree; false, with errno, on failure.
bool WriteWhole(const std::filesystem::path& path, const std::string& bytes)
{
    std::string temporary = path.string() + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return false;
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    // The file gets the permissions a plainly created one would have.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    const bool ok = written == bytes.size() && ::close(fd) == 0;
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int saved = errno;
        if (written != bytes.size())
            ::close(fd);
        std::remove(temporary.c_str());
        errno = saved;
        return false;
    }
    return true;
}

} // namespace

int CVQDBSQLConverter::Parse()
{
    Record(0, "OK!");
    if (!m_spParser)
        return -1;
    m_spParser->set_ConvertingObject(m_spConvertingObject);
    auto start = std::chrono::steady_clock::now();
    int result = m_spParser->Parse(true);
    m_times.times[5] = Since(start);
    if (result < 0) {
        std::shared_ptr<IVQDBErrorInfo> error;
        m_spParser->get_LastError(error);
        const std::string description = DescriptionOf(error);
        const ErrorList* tokens = nullptr;
        void* list = nullptr;
        if (error && error->get_ErrorList(&list) == 0)
            tokens = static_cast<const ErrorList*>(list);
        SetLastError(1, description.c_str(), nullptr, tokens);
        return result;
    }
    if (result == 100)
        return 100;
    start = std::chrono::steady_clock::now();
    result = m_spParser->get_SQLTree(m_strSourceXml);
    m_times.times[6] = Since(start);
    if (result < 0) {
        Record(0, "get_SQLTree");
        return result;
    }
    return 0;
}

int CVQDBSQLConverter::get_SourceXML(Vqe::U8CString& tree)
{
    if (m_strSourceXml.IsEmpty()) {
        const int result = Parse();
        if (result < 0) {
            Record(0, "get_SourceXML");
            return result;
        }
    }
    tree = m_strSourceXml;
    return 0;
}

int CVQDBSQLConverter::Convert(bool translate)
{
    Record(0, "OK!");
    if (m_spConvertingObject) {
        m_spConvertingObject->clear_ConvInfos();
        m_spConvertingObject->clear_ConvWarnings();
        m_spConvertingObject->clear_ConvErrors();
    }
    if (m_strSourceXml.IsEmpty()) {
        const int result = Parse();
        if (result < 0 || result == 100)
            return result;
    }
    // From here on the text of an earlier object never stands for this one.
    m_strTargetText.Empty();

    if (!m_spTranslator) {
        Record(0, "set_SourceSQLTree");
        return -1;
    }
    auto start = std::chrono::steady_clock::now();
    int result = m_spTranslator->set_SourceSQLTree(m_strSourceXml);
    m_times.times[7] = Since(start);
    if (result < 0) {
        Record(0, "set_SourceSQLTree");
        return result;
    }

    if (GetAssessorIsParentOpt() && !translate) {
        m_strTargetXml.Empty();
        m_strTargetText.Empty();
        return 0;
    }

    const bool own = m_pCallback && m_pCallbackParam;
    start = std::chrono::steady_clock::now();
    result = m_spTranslator->Translate(own ? m_pCallback : &DefaultProgress,
                                       own ? m_pCallbackParam : static_cast<void*>(this));
    m_times.times[8] = Since(start);
    if (result < 0) {
        std::shared_ptr<IVQDBErrorInfo> error;
        m_spTranslator->get_LastError(error);
        Record(2, DescriptionOf(error).c_str());
        return result;
    }

    start = std::chrono::steady_clock::now();
    result = m_spTranslator->get_TargetSQLTree(m_strTargetXml);
    m_times.times[9] = Since(start);
    if (result < 0) {
        Record(0, "get_TargetSQLTree");
        return result;
    }

    const std::string parentSource = TextOption(m_spSourceInfo, "PARENT_SOURCE");
    const std::string parentTarget = TextOption(m_spSourceInfo, "PARENT_TARGET");
    const std::string output = TextOption(m_spSourceInfo, "OUTPUT");
    if ((SameText(parentSource, "COBOL") && (SameText(parentTarget, "CS") || SameText(parentTarget, "VBNET"))) ||
        (SameText(parentSource, "ASP") && SameText(parentTarget, "ASPNET")) || SameText(output, "xml"))
        WriteXmlForParent();

    if (m_strTargetXml.IsEmpty()) {
        if (SameText(DescriptionOf(m_spLastError), "ok!"))
            Record(0, "Translation result is empty!");
        return -1;
    }

    Vqe::XmlDocument doc = Vqe::XmlDocument::createDocumentXml(Vqe::u8string(m_strTargetXml.str()));
    if (doc.isNull()) {
        Record(2, "Translation result is not well-formed XML!");
        return -1;
    }
    m_strTargetText = doc.getText().c_str();
    Vqe::XmlRelease(doc);

    PostProcessing(m_strTargetText);
    FormatTargetCode();
    const std::string unrestored = RestoreControlBytes();
    if (!unrestored.empty()) {
        Record(2, unrestored.c_str());
        m_strTargetText.Empty();
        return -1;
    }
    return 0;
}

std::string CVQDBSQLConverter::RestoreControlBytes()
{
    if (!m_sourceTextKnown)
        return {};
    std::string text = m_strTargetText.str();
    // A rule writes a NUL it decoded (MySQL's \0) as its picture: no text of
    // the targets holds the character, and dropping it would change the value.
    if (!(m_sourcePictures & 1u) && text.find("\xE2\x90\x80") != std::string::npos)
        return "The source holds a NUL character in a string (MySQL's \\0), which no text of the target holds: "
               "the converted text is not written";
    // Tab, line feed and carriage return cross the tree as themselves, 0x10
    // as its marker word. A picture in the converted text stands for its
    // byte (written by the tree, or by a rule decoding an escape such as
    // MySQL's \Z) unless the source held that picture itself; where it
    // held the byte too, the two cannot be told apart.
    std::uint32_t restored = 0;
    for (unsigned c = 1; c < 0x20; ++c) {
        if (c == '\t' || c == '\n' || c == '\r' || c == 0x10)
            continue;
        if (m_sourcePictures >> c & 1u) {
            if (m_sourceControls >> c & 1u)
                return "The source holds control characters beside their control pictures (U+2400 to U+241F): "
                       "the converted text cannot tell them apart and is not written";
            continue;
        }
        restored |= 1u << c;
    }
    // One pass over the text: a script's converted text may be long.
    if (text.find("\xE2\x90") == std::string::npos)
        return {};
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned third = i + 2 < text.size() ? static_cast<unsigned char>(text[i + 2]) : 0u;
        if (third >= 0x80 && third < 0xA0 && text[i] == '\xE2' && text[i + 1] == '\x90' &&
            (restored >> (third - 0x80) & 1u)) {
            out += static_cast<char>(third - 0x80);
            i += 2;
        } else {
            out += text[i];
        }
    }
    m_strTargetText = out;
    return {};
}

void CVQDBSQLConverter::WriteXmlForParent()
{
    Vqe::U8CString copy = m_strTargetXml;
    PostProcessingForXml(copy);
    std::string bytes = copy.str();
    ReplaceAll(bytes, "<?xml version=\"1.0\" encoding=\"UTF-16\"?>", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

    const std::string name = TextOption(m_spSourceInfo, "CURRENT_CONVERTING_FILE") + ".xml";
    // The parent looks for the file in this run's working folder: a name
    // that is absolute or climbs out of it is never written.
    const std::filesystem::path relative = std::filesystem::path(name).lexically_normal();
    if (relative.is_absolute() || relative.empty() || *relative.begin() == "..") {
        CLogWrapper::WriteTraceF("Converter: the XML file \"%s\" lies outside the working folder; not written.\n",
                                 name.c_str());
        return;
    }
    std::error_code error;
    const std::filesystem::path path = std::filesystem::current_path(error) / relative;
    if (error || !WriteWhole(path, bytes))
        CLogWrapper::WriteTraceF("Converter: can't write the XML file \"%s\": %s.\n", name.c_str(),
                                 error ? error.message().c_str() : std::strerror(errno));
}
