// Registry of the stylesheets built into a deliverable.
//
// A deliverable defines each of its built-in stylesheets under a number of
// its own and under the id written in the stylesheet's text
// (<xslt:stylesheet id="..." ...>). getResource hands out a stylesheet with
// every <xslt:import href="..."/> and <xslt:include href="..."/> of other
// registered stylesheets inlined, so the XSLT engine needs no URI resolver.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

// One built-in stylesheet; load returns its complete text.
class XsltResource {
public:
    explicit XsltResource(unsigned int id) : m_id(id) {}
    virtual ~XsltResource() = default;
    virtual std::string load() = 0;

    unsigned int id() const { return m_id; }

private:
    const unsigned int m_id;
};

class XsltResourceManager {
public:
    // Throws std::runtime_error when the pointer is empty, the number or the
    // stylesheet id is taken, or the text carries no usable id.
    void defineResource(std::shared_ptr<XsltResource> resource);

    // The stylesheet with its imports and includes inlined. Throws
    // std::runtime_error for an unknown number, an import of an unknown
    // stylesheet, or stylesheets that import each other in a cycle.
    std::string getResource(unsigned int id) const;

    std::string getResourceName(unsigned int id) const;

    void clear();

private:
    const std::shared_ptr<XsltResource>& find(unsigned int id) const;
    void resolve(const std::string& text, std::string& out, std::vector<std::string>& chain) const;

    std::map<std::string, std::shared_ptr<XsltResource>> m_resources;
};
