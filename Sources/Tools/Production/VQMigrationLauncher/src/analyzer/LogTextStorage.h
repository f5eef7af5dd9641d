// The log analyzer's line store: every line the import script has printed
// so far, normalised to one non-empty line per entry ending with exactly one
// line feed (the rule patterns rely on it), and the position of the first
// line not yet analysed.
#pragma once

#include <cstddef>

#include "analyzer/AnalyzeTypes.h"

namespace Vqa {

class IAnalyzeStorage {
public:
    virtual void AddSubject(Vqe::VQEstring text) = 0;
    virtual VQStringList GetNext() = 0;
    virtual VQStringList GetNext(std::size_t count) = 0;
    virtual VQStringList Get(std::size_t index) = 0;
    virtual VQStringList Get(std::size_t index, std::size_t count) = 0;
    virtual std::size_t GetPos() = 0;
    virtual std::size_t GetCountUnalized() = 0;
    virtual bool IsEnd() = 0;
    virtual bool IsEndPos(std::size_t index) = 0;
    virtual void Clear() = 0;
    virtual void Reset() = 0;
    virtual ~IAnalyzeStorage() = default;
};

class LogTextStorage : public IAnalyzeStorage {
public:
    // The pieces of `text` between delimiters, each without its trailing
    // carriage returns and then trailing blanks, empty pieces dropped, each
    // closed by a line feed.
    static VQStringList SplitText(const Vqe::VQEstring& text, char delimiter);

    void AddSubject(Vqe::VQEstring text) override;
    VQStringList GetNext() override;
    VQStringList GetNext(std::size_t count) override;
    VQStringList Get(std::size_t index) override;
    // Lines beyond the stored ones are not returned: the list is cut at the
    // end of the store.
    VQStringList Get(std::size_t index, std::size_t count) override;
    std::size_t GetPos() override { return m_pos; }
    std::size_t GetCountUnalized() override { return m_lines.size() - m_pos; }
    bool IsEnd() override { return m_pos >= m_lines.size(); }
    bool IsEndPos(std::size_t index) override { return index >= m_lines.size(); }
    void Clear() override;
    void Reset() override { m_pos = 0; }

private:
    VQStringList m_lines;
    std::size_t m_pos = 0;
};

} // namespace Vqa
