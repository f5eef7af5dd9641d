#include "names/FileName.h"

#include "files/Path.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "names/converter/FitName.h"
#include "unicode/CodePoint.h"
#include "unicode/UChar.h"

#include <cstdio>
#include <cstring>
#include <vector>

std::map<Vqe::U8CString, int> FileName::m_nameIndexList;
std::set<Vqe::U8CString> FileName::m_issuedNames;
int FileName::m_lastIndex = 1;

namespace {

// The most bytes of a file name before its numbering, suffixes and
// extension.
constexpr std::size_t kLongestFileStem = 200;

// Rejected by file systems or troublesome in scripts.
constexpr const char* kRemovedCharacters = "\\/:*?\"<>|[]'`;";

std::vector<std::uint32_t> CodePoints(const std::string& text)
{
    std::vector<std::uint32_t> out;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        std::size_t length = 0;
        std::uint32_t cp = Vqe::utf8_to_codepoint(p, end, length);
        if (length == 0) {
            // A byte that starts no sequence: a code point no check accepts,
            // so that it is removed.
            cp = 0xFFFFFFFFu;
            length = 1;
        }
        out.push_back(cp);
        p += length;
    }
    return out;
}

std::string Utf8(const std::vector<std::uint32_t>& cps)
{
    std::string out;
    char buffer[8];
    for (std::uint32_t cp : cps) {
        char* e = Vqe::utf8_from_codepoint(cp, buffer);
        out.append(buffer, e);
    }
    return out;
}

bool Kept(std::uint32_t cp)
{
    return cp == '_' || cp == ' ' || (cp <= 0xFFFF && Vqe::UChar::iswalnum(cp));
}

// A letter or digit outside ASCII would otherwise vanish (and a name made
// only of them would vanish whole); it is written as "u" and at least four
// hexadecimal digits of its code point instead.
std::vector<std::uint32_t> EncodeNonAscii(const std::vector<std::uint32_t>& cps)
{
    std::vector<std::uint32_t> out;
    for (std::uint32_t cp : cps) {
        if (cp > 0x7F && cp <= 0xFFFF && Vqe::UChar::iswalnum_l(cp)) {
            char code[16];
            std::snprintf(code, sizeof code, "u%04x", static_cast<unsigned>(cp));
            for (const char* c = code; *c; ++c)
                out.push_back(static_cast<unsigned char>(*c));
        } else {
            out.push_back(cp);
        }
    }
    return out;
}

} // namespace

FileName::FileName(const Vqe::U8CString& name, bool keepCase, bool replaceNonEnglish)
    : Vqe::U8CString(NormalizeFileName(name, keepCase)), m_replaceNonEnglish(replaceNonEnglish)
{
}

Vqe::U8CString FileName::NormalizeFileName(Vqe::U8CString name, bool keepCase)
{
    // 1. Case.
    if (!keepCase)
        name.MakeLower();

    // 2. The extension is kept aside and never cleaned.
    const Vqe::U8CString extension = Vqe::Path::GetExtension(name);
    Vqe::U8CString working =
        Vqe::Path::Combine(Vqe::Path::GetDirectory(name), Vqe::Path::GetFileName(name, true));

    // 3. Rejected characters, directory separators among them.
    std::string bytes = working.str();
    std::string cleaned;
    for (char c : bytes)
        if (!std::strchr(kRemovedCharacters, c))
            cleaned += c;

    // 4. Any other code point that is no letter, digit, underscore or blank
    // is removed everywhere; after a removal the scan goes on from the
    // second code point (the first is checked once).
    std::vector<std::uint32_t> cps = EncodeNonAscii(CodePoints(cleaned));
    std::size_t i = 0;
    while (i < cps.size()) {
        if (Kept(cps[i])) {
            ++i;
            continue;
        }
        const std::uint32_t removed = cps[i];
        std::erase(cps, removed);
        if (cps.size() < 2)
            break;
        i = 1;
    }
    working = Vqe::U8CString(Utf8(cps));
    // A long name of letters outside ASCII grows five-fold above: the file
    // name is cut to leave room for the run's suffixes, the numbering and
    // the extension within a file system's 255 bytes, and ended with the
    // hash of the whole so that two names alike at the start stay apart.
    working = Vqe::U8CString(names::FitName(working.str(), kLongestFileStem, names::LengthUnit::Bytes).c_str());

    // 5, 6. Uniqueness: the index of the cleaned name, and beyond it until
    // the final name is one not handed out before (an object named emp2
    // must not share the name that the second emp got).
    auto found = m_nameIndexList.find(working);
    int index = found == m_nameIndexList.end() ? 1 : found->second + 1;
    Vqe::U8CString final;
    for (;; ++index) {
        final = working;
        if (index != 1)
            final.AppendFormat("%d", index);
        if (!m_issuedNames.count(final))
            break;
    }
    m_nameIndexList[working] = index;
    m_issuedNames.insert(final);
    m_lastIndex = index;

    // 7.
    final += extension;
    return final;
}

Vqe::U8CString FileName::Reserve(const Vqe::U8CString& wanted)
{
    Vqe::U8CString final = wanted;
    for (int index = 2; m_issuedNames.count(final) != 0; ++index) {
        final = wanted;
        final.AppendFormat("%d", index);
    }
    m_issuedNames.insert(final);
    return final;
}

void FileName::clear()
{
    m_nameIndexList.clear();
    m_issuedNames.clear();
}

bool ObjectTypeTableP(std::shared_ptr<IVQDBObjectInfo> object)
{
    return std::dynamic_pointer_cast<IVQDBTableInfo>(object) != nullptr;
}

bool CheckTemplate(const char* pattern, Vqe::U8CString& text)
{
    if (pattern)
        text = pattern;
    text.Replace("*", "%");
    return text.Find('%') >= 0;
}
