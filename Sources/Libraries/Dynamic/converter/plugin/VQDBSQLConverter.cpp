// The converter object's set-up and settings: log and profiler sinks, the
// two database infos with the parser and the translator they bring, Init,
// the sources, the last error and the hand-overs to the translator.
#include "plugin/VQDBSQLConverter.h"

#include <exception>

#include "access/CVQDBOptionWrapper.h"
#include "parserglue/VQDBConverterHelpers.h"
#include "plugin/ConverterErrorInfo.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/logging/ProfilerWrapper.h"
#include "runtime/plugins/PluginHelpers.h"
#include "runtime/rules/RulesFolder.h"
#include "texthelpers/ControlBytes.h"

std::string CutAtCharacter(const std::string& text, std::size_t limit)
{
    if (text.size() <= limit)
        return text;
    std::size_t end = limit;
    // Back over continuation bytes to the start of the character that the
    // limit splits, so that no half character is kept.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

std::string DescriptionOf(const std::shared_ptr<IVQDBErrorInfo>& error)
{
    if (!error)
        return {};
    unsigned long length = 0;
    error->get_Description(nullptr, 0, &length);
    std::string text(length + 1, '\0');
    error->get_Description(text.data(), length + 1, &length);
    text.resize(length);
    return CutAtCharacter(text, 1023);
}

CVQDBSQLConverter::~CVQDBSQLConverter()
{
    // The translator goes last: its plug-in is unloaded with it, and the
    // source info may still hold option values made by its code, so every
    // other hold on the infos must be gone before it.
    m_spConvertingObject.reset();
    m_spSourceInfo.reset();
    m_spTargetInfo.reset();
    m_spFormattingParser.reset();
    m_spParser.reset();
    m_spTranslator.reset();
}

int CVQDBSQLConverter::DefaultProgress(void*, std::uint64_t, std::uint64_t, Vqe::U8CString, std::uint64_t,
                                       std::uint64_t, std::uint64_t)
{
    return 0;
}

void CVQDBSQLConverter::Record(std::int64_t code, const char* description)
{
    SetLastError(code, description, nullptr, nullptr);
}

int CVQDBSQLConverter::SetLastError(std::int64_t code, const char* description, const char* nativeInfo,
                                    const ErrorList* errors)
{
    m_spLastError = std::make_shared<ConverterErrorInfo>(code, description, nativeInfo, errors);
    return 0;
}

int CVQDBSQLConverter::get_LastError(std::shared_ptr<IVQDBErrorInfo>& error)
{
    error = m_spLastError;
    return 0;
}

int CVQDBSQLConverter::set_Log(std::shared_ptr<ILog> log)
{
    if (!log)
        return 0;
    m_spLog = log;
    CLogWrapper::Init(log);
    return 0;
}

int CVQDBSQLConverter::set_IniFilePath(const Vqe::U8CString& path)
{
    m_strIniFilePath = path;
    if (m_spTranslator)
        m_spTranslator->set_IniFilePath(path);
    return 0;
}

int CVQDBSQLConverter::set_Profiler(std::shared_ptr<IProfiler> profiler)
{
    if (!profiler)
        return 0;
    m_spProfiler = profiler;
    CProfilerWrapper::Init(profiler);
    return 0;
}

std::shared_ptr<IVQDBSQLTranslator> CVQDBSQLConverter::LoadTranslator()
{
    return PluginHelpers::CreateTranslator();
}

int CVQDBSQLConverter::CreateTranslator()
{
    if (m_spTranslator)
        return 0;
    try {
        m_spTranslator = LoadTranslator();
    } catch (const std::exception& e) {
        CLogWrapper::WriteTraceF("CVQDBSQLConverter: %s", e.what());
        m_spTranslator.reset();
        return -1;
    }
    m_spTranslator->set_Log(m_spLog);
    m_spTranslator->set_Profiler(m_spProfiler);
    return 0;
}

int CVQDBSQLConverter::set_SourceDatabaseInfo(std::shared_ptr<IVQDBDatabaseInfo2> info)
{
    CLogWrapper::WriteTrace("Converter: set source database info...");
    Record(0, "OK!");
    m_spSourceInfo = info;

    bool assessorIsParent = false;
    if (info)
        CVQDBOptionWrapper::GetOptSetParam<bool>(info.get(), "AssessorIsParent", assessorIsParent);
    SetAssessorIsParentOpt(assessorIsParent);

    std::string why;
    int result = CreateParser(info, m_spParser, "", &why);
    if (result < 0) {
        Record(1, (why.empty() ? std::string("Converter can't create a parser")
                               : "Converter can't create a parser: " + why)
                      .c_str());
        CLogWrapper::WriteTrace("\n");
        CLogWrapper::WriteTrace("FAILED: can't create a parser\n");
        return result;
    }
    m_spParser->set_Log(m_spLog);

    result = HandToTranslator(info, "source", &IVQDBSQLTranslator::set_SourceDatabaseInfo);
    if (result < 0)
        return result;
    m_spTranslator->set_Parser(m_spParser);
    CLogWrapper::WriteTrace("OK\n");
    return 0;
}

int CVQDBSQLConverter::set_TargetDatabaseInfo(std::shared_ptr<IVQDBDatabaseInfo2> info)
{
    CLogWrapper::WriteTrace("Converter: set target database info...");
    m_spTargetInfo = info;
    const int result = HandToTranslator(info, "target", &IVQDBSQLTranslator::set_TargetDatabaseInfo);
    if (result < 0)
        return result;
    CLogWrapper::WriteTrace("OK\n");
    return 0;
}

int CVQDBSQLConverter::HandToTranslator(const std::shared_ptr<IVQDBDatabaseInfo2>& info, const char* side,
                                        int (IVQDBSQLTranslator::*set)(std::shared_ptr<IVQDBDatabaseInfo2>))
{
    int result = CreateTranslator();
    if (result < 0) {
        CLogWrapper::WriteTrace("\n");
        CLogWrapper::WriteTrace("FAILED: can't create a translator\n");
        return result;
    }
    result = ((*m_spTranslator).*set)(info);
    if (result < 0) {
        const std::string what = std::string("set ") + side + " database info for the translator";
        Record(1, ("Converter can't " + what).c_str());
        CLogWrapper::WriteTrace("\n");
        CLogWrapper::WriteTrace(("FAILED: can't " + what + "\n").c_str());
    }
    return result;
}

int CVQDBSQLConverter::get_SourceDatabaseInfo(std::shared_ptr<IVQDBDatabaseInfo2>& info)
{
    info = m_spSourceInfo;
    return m_spSourceInfo ? 0 : 1;
}

int CVQDBSQLConverter::get_TargetDatabaseInfo(std::shared_ptr<IVQDBDatabaseInfo2>& info)
{
    info = m_spTargetInfo;
    return m_spTargetInfo ? 0 : 1;
}

int CVQDBSQLConverter::Init(const char* settings)
{
    if (settings)
        m_strSettings = settings;
    Record(0, "OK!");
    // Without a translator (its creation failed) there is nothing to set up.
    if (!m_spTranslator)
        return -1;
    const int result = m_spTranslator->Init(m_strSettings.c_str());
    if (result >= 0)
        return 0;
    // Why the translator refused (its rule set is damaged or holds nothing
    // for the direction) outlives it: the host tells it in its report.
    // The error object is the translator library's: it is let go before
    // the translator (and with it the library) is.
    {
        std::shared_ptr<IVQDBErrorInfo> error;
        if (m_spTranslator->get_LastError(error) == 0 && error) {
            char text[4096] = {};
            unsigned long length = 0;
            long code = 0;
            error->get_Code(&code);
            if (error->get_Description(text, sizeof text - 1, &length) == 0 && text[0] != '\0')
                Record(code, text);
        }
    }
    // A new translator is made, bound and set up again by the next set-up.
    m_spTranslator.reset();
    return result;
}

int CVQDBSQLConverter::set_SourceQuery(const Vqe::U8CString& text)
{
    if (!m_spParser)
        return -1;
    DropSourceTree();
    DropTargetTree();
    m_sourceTextBytes = text.str().size();
    m_sourceControls = 0;
    m_sourcePictures = 0;
    m_sourceTextKnown = true;
    // A long INSERT is parsed as several (LongInserts.h).
    std::string cut;
    m_addedStatements = CutLongStatements(text.str(), cut);
    const std::string& bytes = m_addedStatements > 0 ? cut : text.str();
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x20)
            m_sourceControls |= 1u << c;
        else if (c == 0xE2 && i + 2 < bytes.size() && static_cast<unsigned char>(bytes[i + 1]) == 0x90 &&
                 static_cast<unsigned char>(bytes[i + 2]) >= 0x80 && static_cast<unsigned char>(bytes[i + 2]) < 0xA0)
            m_sourcePictures |= 1u << (static_cast<unsigned char>(bytes[i + 2]) - 0x80);
    }
    // A script file's NUL byte comes as the reader's marker word, since
    // every C string on the way would end at it. The parser reads the NUL's
    // control picture in its place, as the tree writes a control byte; the
    // byte counts as held, so that the statement holding the picture is
    // written back flagged (no text of the targets holds a NUL) and the
    // rest of the script converts.
    using morvane_scripts::kNulByteMarker;
    if (bytes.find(kNulByteMarker) == std::string::npos)
        return m_spParser->set_Query(bytes.c_str());
    m_sourceControls |= 1u;
    std::string read;
    read.reserve(bytes.size());
    for (size_t at = 0;;) {
        const size_t marker = bytes.find(kNulByteMarker, at);
        read.append(bytes, at, marker == std::string::npos ? std::string::npos : marker - at);
        if (marker == std::string::npos)
            break;
        read += "\xE2\x90\x80";
        at = marker + kNulByteMarker.size();
    }
    return m_spParser->set_Query(read.c_str());
}

int CVQDBSQLConverter::set_SourceQueryXML(const Vqe::U8CString& tree)
{
    if (!m_spParser)
        return -1;
    m_sourceTextKnown = false;
    m_addedStatements = 0;
    DropSourceTree();
    m_strSourceXml = tree;
    DropTargetTree();
    return 0;
}

int CVQDBSQLConverter::get_TargetQuery(Vqe::U8CString& text)
{
    if (m_strTargetText.IsEmpty() && m_handedTargetText.Bytes() > 0) {
        std::string bytes;
        if (!m_handedTargetText.Text(bytes)) {
            Record(2, "The converted text of the script, kept packed, cannot be read back");
            return -1;
        }
        text = Vqe::U8CString(std::move(bytes));
        return 0;
    }
    // A script's converted text is the longest of a run, and its caller
    // writes it out: it is handed over, and kept packed for a later ask.
    if (m_sourceTextKnown && m_strTargetText.GetLengthBytes() >= Vqe::KeptText::kPackFrom) {
        m_handedTargetText.Keep(m_strTargetText.str());
        if (m_handedTargetText.Packed()) {
            text = std::move(m_strTargetText);
            m_strTargetText = Vqe::U8CString();
            return 0;
        }
        m_handedTargetText.Clear();
    }
    text = m_strTargetText;
    return 0;
}

int CVQDBSQLConverter::get_TargetXML(Vqe::U8CString& tree)
{
    // A script's tree is read once for the flags of its rules, beside its
    // converted text: it is handed over, and kept packed for a later ask.
    if (m_sourceTextKnown && m_strTargetXml.GetLengthBytes() >= Vqe::KeptText::kPackFrom) {
        std::string packed;
        Vqe::TextPacker packer(packed);
        if (packer.Add(m_strTargetXml.str()) && packer.Finish()) {
            m_packedTargetXml = std::move(packed);
            m_packedTargetBytes = packer.Bytes();
            tree = std::move(m_strTargetXml);
            m_strTargetXml = Vqe::U8CString();
            return 0;
        }
    }
    if (!m_strTargetXml.IsEmpty() || m_packedTargetXml.empty()) {
        tree = m_strTargetXml;
        return 0;
    }
    std::string bytes;
    bytes.reserve(m_packedTargetBytes);
    if (!Vqe::UnpackText(m_packedTargetXml, bytes)) {
        Record(2, "The translated tree of the script, kept packed, cannot be read back");
        return -1;
    }
    // As a copy of the tree would be: up to its first NUL, which no tree
    // holds (the text in it is escaped).
    tree.TakeBytes(bytes);
    return 0;
}

int CVQDBSQLConverter::set_ConvertingObject(std::shared_ptr<IVQDBObjectInfo> object)
{
    m_spConvertingObject = object;
    return 0;
}

int CVQDBSQLConverter::get_ConvertingObject(std::shared_ptr<IVQDBObjectInfo>& object)
{
    if (!m_spConvertingObject)
        return 1;
    object = m_spConvertingObject;
    return 0;
}

int CVQDBSQLConverter::TranslatorAddParameter(const Vqe::U8CString& name, const Vqe::U8CString& value,
                                              const Vqe::U8CString& unused)
{
    if (!m_spTranslator)
        return 0;
    return m_spTranslator->AddParameter(name, value, unused);
}

Vqe::U8CString CVQDBSQLConverter::GetPatternReport()
{
    return m_spTranslator ? m_spTranslator->GetPatternReport() : Vqe::U8CString();
}

int CVQDBSQLConverter::get_ConversionReportLog(const Vqe::U8CString& objectName, Vqe::U8CString& log)
{
    if (m_spTranslator)
        m_spTranslator->get_ConversionReportLog(objectName, log);
    return 0;
}

int CVQDBSQLConverter::set_ConverterDevelopmentMode(bool on)
{
    // Both exist once the source is set; before that the flag has nobody
    // to go to.
    if (m_spTranslator)
        m_spTranslator->set_TranslatorDevelopmentMode(on);
    if (m_spParser)
        m_spParser->set_ParserDevelopmentMode(on);
    return 0;
}

int CVQDBSQLConverter::set_SpecificCallBack(VQDBTranslatorProgressCallback callback)
{
    m_pCallback = callback;
    return 0;
}

int CVQDBSQLConverter::set_SpecificCallBackParam(void* parameter)
{
    m_pCallbackParam = parameter;
    return 0;
}

void CVQDBSQLConverter::removeCurrentParser() { m_spParser.reset(); }

std::shared_ptr<IVQDBSQLTranslatorInfo> CVQDBSQLConverter::get_TranslatorInfo() { return m_spTranslator; }

std::shared_ptr<IVQDBSQLTranslator> CVQDBSQLConverter::get_Translator() { return m_spTranslator; }

int CVQDBSQLConverter::set_SourceInfo(const char* folder, const char* name)
{
    if (folder)
        m_strSourceFolder = folder;
    if (name)
        m_strSourceName = name;
    return 0;
}

int CVQDBSQLConverter::get_ConvertTimes(ConvertProfileInfo& times)
{
    times = m_times;
    return 0;
}
