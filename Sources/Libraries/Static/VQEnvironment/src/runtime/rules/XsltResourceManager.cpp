/*
 * Keeps built-in stylesheets under the id found in their own text and returns one of them with the
 * others it refers to merged in. Defining a resource loads its text just to read that id; the text
 * is loaded again each time it is needed. Fetching one starts a recursion that copies the text
 * piece by piece into one output and puts the content of each referenced stylesheet in place of
 * its element. A chain of the names being processed goes down with the recursion to detect cycles.
 */
#include "runtime/rules/XsltResourceManager.h"

#include "runtime/rules/PcreRegex.h"

#include <algorithm>
#include <stdexcept>

using Vqe::Rules::PcreMatch;
using Vqe::Rules::PcreRegex;

namespace {

// The id has to be the first attribute. An empty value matches too, so defineResource can report
// it apart from a missing one.
const PcreRegex& stylesheetIdRegex()
{
    static const PcreRegex re(R"re(<xslt:stylesheet\s+id\s*=\s*"([\w.\\\/]*)")re");
    return re;
}

// Group 2 is the name. Single quotes, slashes and hyphens do not match, so elements written that
// way stay in the text.
const PcreRegex& importRegex()
{
    static const PcreRegex re(R"re(<xslt:(import|include)\s+href\s*=\s*"([\w.]+)"\s*\/>)re");
    return re;
}

// Only the opening tag is matched by expression; its closing tag is found
// by a plain search, so no lazy repeat has to walk a whole stylesheet.
// Attribute names are XML names ("exclude-result-prefixes"), values any
// quoted text ("a b", "#default").
const PcreRegex& stylesheetOpenRegex()
{
    static const PcreRegex re(
        R"re(<xslt:stylesheet(\s+([\w:.\-]+\s*=\s*("[^"<]*"|'[^'<]*')))+\s*>)re");
    return re;
}

const char kStylesheetClose[] = "</xslt:stylesheet>";

std::string upToNul(std::string text)
{
    auto nul = text.find('\0');
    if (nul != std::string::npos)
        text.resize(nul);
    return text;
}

} // namespace

// The entry is added as the last step, so a definition that throws leaves the registry as it was.
void XsltResourceManager::defineResource(std::shared_ptr<XsltResource> resource)
{
    if (!resource)
        throw std::runtime_error("argument is null");
    for (const auto& entry : m_resources)
        if (entry.second->id() == resource->id())
            throw std::runtime_error("an resource with the same id already exists");

    const std::string text = upToNul(resource->load());
    PcreMatch m;
    if (!stylesheetIdRegex().Matches(text, &m))
        throw std::runtime_error("unable to extract stylesheet id");
    std::string name(m.group(text, 1));
    if (name.empty())
        throw std::runtime_error("empty stylesheet id is not allowed");
    if (m_resources.count(name))
        throw std::runtime_error("an stylesheet with the same id already exists");
    m_resources.emplace(std::move(name), std::move(resource));
}

const std::shared_ptr<XsltResource>& XsltResourceManager::find(unsigned int id) const
{
    for (const auto& entry : m_resources)
        if (entry.second->id() == id)
            return entry.second;
    throw std::runtime_error("unable to find resource");
}

std::string XsltResourceManager::getResourceName(unsigned int id) const
{
    for (const auto& entry : m_resources)
        if (entry.second->id() == id)
            return entry.first;
    throw std::runtime_error("unable to find resource");
}

std::string XsltResourceManager::getResource(unsigned int id) const
{
    const std::shared_ptr<XsltResource>& resource = find(id);
    // The chain starts with the requested stylesheet itself, so one that imports itself is caught
    // at the first step.
    std::vector<std::string> chain{getResourceName(id)};
    std::string out;
    resolve(resource->load(), out, chain);
    return out;
}

void XsltResourceManager::resolve(const std::string& text, std::string& out, std::vector<std::string>& chain) const
{
    std::size_t cursor = 0;
    PcreMatch m;
    while (importRegex().Search(text, cursor, m)) {
        out.append(text, cursor, m.begin(0) - cursor);
        const std::string name(m.group(text, 2));
        out += '\n';

        auto it = m_resources.find(name);
        if (it == m_resources.end())
            throw std::runtime_error("unable to find resource with name '" + name + "'");
        // A stylesheet that imports itself, directly or through others,
        // would be inlined without end.
        if (std::find(chain.begin(), chain.end(), name) != chain.end()) {
            std::string cycle;
            for (const std::string& step : chain)
                cycle += "'" + step + "' -> ";
            throw std::runtime_error("stylesheet import cycle: " + cycle + "'" + name + "'");
        }

        const std::string imported = it->second->load();
        // A stylesheet whose element is not found would be dropped from
        // the text without a word, and its templates missed at run time.
        PcreMatch open;
        // Stays npos when either tag is missing, so one check covers both.
        std::size_t close = std::string::npos;
        if (stylesheetOpenRegex().Matches(imported, &open))
            close = imported.find(kStylesheetClose, open.end(0));
        if (close == std::string::npos)
            throw std::runtime_error("unable to find the stylesheet element of '" + name + "'");
        // The name is on the chain only while its content is resolved, which lets the same
        // stylesheet be imported twice side by side.
        chain.push_back(name);
        resolve(imported.substr(open.end(0), close - open.end(0)), out, chain);
        chain.pop_back();
        out += '\n';
        cursor = m.end(0);
    }
    // Text after the last import, or the whole text when there was none.
    out.append(text, cursor, std::string::npos);
}

void XsltResourceManager::clear()
{
    m_resources.clear();
}
