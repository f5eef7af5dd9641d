// A parsed project file for the driver's readers: owns the document and
// hands out the elements of an XPath in document order. A text that is
// empty or not well-formed gives no document. The parser never reaches the
// network and expands no external entity; it keeps libxml2's limits, so
// that entities expanding far beyond the file's size are refused.
#pragma once

#include "strings/U8CString.h"

#include <libxml/tree.h>

#include <string>
#include <vector>

class ProjectXml {
public:
    explicit ProjectXml(const Vqe::U8CString& text);
    ~ProjectXml();
    ProjectXml(const ProjectXml&) = delete;
    ProjectXml& operator=(const ProjectXml&) = delete;

    explicit operator bool() const { return m_doc != nullptr; }
    // Why a non-empty project text gives no document (libxml2's first
    // error); empty when it parses or is empty.
    static std::string Refusal(const Vqe::U8CString& text);
    // The matches of `xpath` below `context` (the document when null).
    std::vector<xmlNodePtr> Select(const char* xpath, xmlNodePtr context = nullptr) const;
    // A missing attribute reads as the empty text.
    static Vqe::U8CString Attribute(xmlNodePtr element, const char* name);

private:
    xmlDocPtr m_doc = nullptr;
};
