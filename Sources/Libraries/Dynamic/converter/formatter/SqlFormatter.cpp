// The formatter engine: settings, the entry point, the output primitives,
// whitespace tokens and the looks around in the tree.
#include "formatter/SqlFormatter.h"
#include "strings/AsciiCase.h"
#include "xml/AttributeValue.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include <libxml/parser.h>

namespace sqlformat {

namespace {

bool EndsWithBlank(const std::string& out) { return !out.empty() && (out.back() == ' ' || out.back() == '\t'); }

bool EndsWithLineBreak(const std::string& out) { return !out.empty() && out.back() == '\n'; }

xmlNodePtr FirstChildText(xmlNodePtr element)
{
    if (!element || !element->children || element->children->type != XML_TEXT_NODE)
        return nullptr;
    return element->children;
}

bool HasLineBreakText(xmlNodePtr element)
{
    xmlNodePtr text = FirstChildText(element);
    return text && text->content && std::strchr(reinterpret_cast<const char*>(text->content), '\n');
}

// The element before the given one, walking back over previous siblings and
// then up to the parent's previous siblings, never descending.
xmlNodePtr PreviousElement(xmlNodePtr node)
{
    while (node) {
        for (xmlNodePtr previous = node->prev; previous; previous = previous->prev)
            if (previous->type == XML_ELEMENT_NODE)
                return previous;
        node = node->parent;
        if (!node || node->type != XML_ELEMENT_NODE)
            return nullptr;
    }
    return nullptr;
}

} // namespace

std::string ElementText(xmlNodePtr element)
{
    xmlNodePtr text = FirstChildText(element);
    return text && text->content ? std::string(reinterpret_cast<const char*>(text->content)) : std::string();
}

bool IsToken(xmlNodePtr element)
{
    return SqlFormatter::xmlicasecmp(reinterpret_cast<const xmlChar*>(Vqe::XmlAttributeText(element, "type").c_str()),
                                     reinterpret_cast<const xmlChar*>("TOKEN")) == 0;
}

xmlNodePtr getChildElementNode(xmlNodePtr element)
{
    for (xmlNodePtr child = element ? element->children : nullptr; child; child = child->next) {
        if (child->children)
            if (xmlNodePtr found = getChildElementNode(child))
                return found;
        if (child->type == XML_ELEMENT_NODE)
            return child;
    }
    return nullptr;
}

void SqlFormatter::SetIndentChar(const std::string& value)
{
    if (Vqe::AsciiSameNoCase(value, "space"))
        m_indentChar = ' ';
    else if (Vqe::AsciiSameNoCase(value, "tab"))
        m_indentChar = '\t';
}

void SqlFormatter::SetIndentLength(std::uint32_t length)
{
    if (length >= 1 && length <= m_maxIndentLength)
        m_indentLength = length;
}

void SqlFormatter::SetKeyWordCase(const std::string& value)
{
    if (Vqe::AsciiSameNoCase(value, "lower"))
        m_keyWordCase = 0;
    else if (Vqe::AsciiSameNoCase(value, "upper"))
        m_keyWordCase = 1;
}

int SqlFormatter::FormatCode(const std::string& xml, std::string& out)
{
    // The trees are read as they are made: huge documents allowed (a parse
    // tree nests deeper than libxml2's default limit of 256 levels on long
    // expressions), nothing fetched from the network.
    xmlDocPtr doc = xmlReadMemory(xml.c_str(), static_cast<int>(xml.size()), nullptr, nullptr,
                                  XML_PARSE_HUGE | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc)
        return -1;
    xmlNodePtr root = xmlDocGetRootElement(doc);
    if (!root) {
        xmlFreeDoc(doc);
        return -1;
    }
    out.clear();
    m_indent.assign(m_indentLength, m_indentChar);
    m_globalIndent.clear();
    m_blockIndent = m_exceptionIndent = m_joinLines = m_createTable = false;
    m_writtenSpace = nullptr;
    ProcessNode(root, out);
    xmlFreeDoc(doc);
    return 0;
}

void SqlFormatter::ProcessNode(xmlNodePtr, std::string&) {}

void SqlFormatter::increaseGlobalIndent(int count)
{
    for (int i = 0; i < count; ++i)
        m_globalIndent += m_indent;
}

void SqlFormatter::decreaseGlobalIndent(int count)
{
    for (int i = 0; i < count; ++i) {
        if (m_indent.empty() || m_globalIndent.size() < m_indent.size())
            return;
        m_globalIndent.erase(m_globalIndent.size() - m_indent.size());
    }
}

void SqlFormatter::addGlobalIndent(std::string& out) const
{
    if (EndsWithLineBreak(out))
        out += m_globalIndent;
}

void SqlFormatter::addIndent(std::string& out, int count) const
{
    for (int i = 0; i < count; ++i)
        out += m_indent;
}

void SqlFormatter::addNewLine(std::string& out, int count)
{
    if (!out.empty() && !EndsWithLineBreak(out))
        out.append(static_cast<std::size_t>(std::max(count, 0)), '\n');
}

void SqlFormatter::removeUnnecessarySpaces(std::string& out)
{
    while (EndsWithBlank(out))
        out.pop_back();
}

void SqlFormatter::addNewLineIfNeed(std::string& out, xmlNodePtr element, bool descend)
{
    xmlNodePtr candidate = nullptr;
    if (descend) {
        for (xmlNodePtr child = element ? element->children : nullptr; child; child = child->next) {
            if (child->type == XML_ELEMENT_NODE) {
                xmlNodePtr leaf = getChildElementNode(child);
                candidate = leaf ? leaf : child;
                break;
            }
        }
    }
    if (!candidate)
        candidate = getNext(element);
    while (candidate && !IsToken(candidate)) {
        if (descend) {
            xmlNodePtr leaf = getChildElementNode(candidate);
            candidate = leaf ? leaf : getNext(candidate);
        } else {
            candidate = getNext(candidate);
        }
    }
    removeUnnecessarySpaces(out);
    // A whitespace token that brings a line break starts the new line itself.
    if (candidate && isT_SPACEtoken(candidate) && HasLineBreakText(candidate))
        return;
    out += '\n';
}

void SqlFormatter::FormatTag(std::string& out, xmlNodePtr element, const std::shared_ptr<const TagFormat>& format,
                             bool before)
{
    if (!format)
        return;
    if (element && element->children && format->newLines > 0 && !out.empty() && !EndsWithLineBreak(out)) {
        removeUnnecessarySpaces(out);
        if (before)
            addNewLine(out, format->newLines);
        else
            addNewLineIfNeed(out, element, true);
    }
    if (format->globalIndent > 0)
        increaseGlobalIndent(format->globalIndent);
    else if (format->globalIndent < 0)
        decreaseGlobalIndent(-format->globalIndent);
    if (format->indent > 0)
        addIndent(out, format->indent);
    if (format->spaces > 0 && !out.empty() && !EndsWithBlank(out))
        out.append(static_cast<std::size_t>(format->spaces), ' ');
}

void SqlFormatter::processT_SPACEtoken(std::string& out, xmlNodePtr token, bool dropBlanks, bool dropLineBreaks)
{
    xmlNodePtr node = FirstChildText(token);
    if (!node || !node->content)
        return;
    const std::string text(reinterpret_cast<const char*>(node->content));
    bool lineWritten = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            if (!dropLineBreaks && !lineWritten) {
                if (m_joinLines) {
                    out += ' ';
                } else {
                    out += '\n';
                    lineWritten = true;
                }
            }
            ++i;
        } else if (c == ' ' || c == '\t') {
            std::size_t j = i;
            while (j < text.size() && (text[j] == ' ' || text[j] == '\t'))
                ++j;
            const bool quiet = dropBlanks || out.empty() || out.back() == ' ' || out.back() == '\t' ||
                               out.back() == '\n' || out.back() == '(' || (j < text.size() && text[j] == '\n');
            if (!quiet && (j < text.size() || !checkNextTokenValue(token, ")"))) {
                out += ' ';
                lineWritten = false;
            }
            i = j;
        } else if (c == '-' && i + 1 < text.size() && text[i + 1] == '-') {
            const std::size_t end = text.find('\n', i);
            const std::size_t stop = end == std::string::npos ? text.size() : end + 1;
            out.append(text, i, stop - i);
            lineWritten = false;
            i = stop;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            // The asterisk of the opening pair may close it too: "/*/" is a
            // whole comment.
            std::size_t stop = text.size();
            for (std::size_t k = i + 2; k < text.size(); ++k) {
                if (text[k] == '/' && text[k - 1] == '*') {
                    stop = k + 1;
                    break;
                }
            }
            out.append(text, i, stop - i);
            lineWritten = false;
            i = stop;
        } else {
            ++i;
        }
    }
}

void SqlFormatter::removeSpacesBeforeClosingBracket(std::string& out, xmlNodePtr bracket)
{
    if (!EndsWithBlank(out))
        return;
    for (xmlNodePtr element = PreviousElement(bracket); element; element = PreviousElement(element)) {
        if (IsToken(element)) {
            if (isT_SPACEtoken(element) && HasLineBreakText(element))
                continue;
            return;
        }
        if (xmlicasecmp(element->name, reinterpret_cast<const xmlChar*>("parameter_declaration_list")) == 0) {
            removeUnnecessarySpaces(out);
            return;
        }
    }
}

bool SqlFormatter::checkNextNonSpaceToken(xmlNodePtr element, const char* name) const
{
    xmlNodePtr space = getNext(element);
    if (!isT_SPACEtoken(space))
        return false;
    xmlNodePtr next = getNext(space);
    return next && Vqe::AsciiSameNoCase(reinterpret_cast<const char*>(next->name), name);
}

bool SqlFormatter::checkNextTokenValue(xmlNodePtr element, const char* text) const
{
    xmlNodePtr next = getNext(element);
    if (!next || !IsToken(next))
        return false;
    xmlNodePtr content = FirstChildText(next);
    return content && content->content &&
           xmlicasecmp(content->content, reinterpret_cast<const xmlChar*>(text)) == 0;
}

xmlNodePtr SqlFormatter::getNext(xmlNodePtr element)
{
    for (xmlNodePtr node = element; node && node->type == XML_ELEMENT_NODE; node = node->parent) {
        for (xmlNodePtr next = node->next; next; next = next->next)
            if (next->type == XML_ELEMENT_NODE)
                return next;
    }
    return nullptr;
}

bool SqlFormatter::isT_SPACEtoken(xmlNodePtr element)
{
    return element && element->type == XML_ELEMENT_NODE && IsToken(element) &&
           xmlicasecmp(element->name, reinterpret_cast<const xmlChar*>("T__SPACE")) == 0;
}

int SqlFormatter::xmlicasecmp(const xmlChar* a, const xmlChar* b)
{
    const xmlChar* left = a ? a : reinterpret_cast<const xmlChar*>("");
    const xmlChar* right = b ? b : reinterpret_cast<const xmlChar*>("");
    const int length = std::max(xmlStrlen(left), xmlStrlen(right));
    return xmlStrncasecmp(left, right, length);
}

} // namespace sqlformat
