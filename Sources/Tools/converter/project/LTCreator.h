// SQL for an IBM i logical file from its DDS source: one CREATE VIEW per
// record format and, for a keyed unique file, a CREATE UNIQUE INDEX. It reads
// the fixed DDS columns line by line, keeping only the kind of the previous
// specification line, rather than parsing the language.
#pragma once

#include "strings/U8CString.h"

#include <string>
#include <utility>
#include <vector>

class LTCreator {
public:
    LTCreator();

    // Finds the source of the logical file `name` in `folder` (made the
    // prepared form in place): the file named exactly so, or so with one
    // extension. False when there is none or the name holds a path part.
    bool Init(Vqe::U8CString& folder, Vqe::U8CString& name);
    // Converts the found source. False when it cannot be read or is empty.
    bool Exec();
    const Vqe::U8CString& GetOutput() const { return m_output; }
    const Vqe::U8CString& GetSourcePath() const { return m_sourcePath; }

    void processFile(Vqe::U8CString& text);
    void createViewBody(Vqe::U8CString& out, bool withSuffix);
    Vqe::U8CString createColumnsPart(const std::vector<std::string>& columns) const;
    Vqe::U8CString createJoin(const std::string& joinFiles, std::vector<std::string> joinSpecs) const;
    Vqe::U8CString createConditionsPart(const std::vector<std::string>& conditions,
                                        const std::vector<std::string>& fields) const;
    Vqe::U8CString createUniqueIdx(const std::vector<std::string>& keys) const;
    void reverseCondition(std::string& condition) const;
    void clearParams();

private:
    void Line(const std::string& line);
    void PFile(const std::string& rest, const std::string& line, std::size_t nameColumn, char nameType);
    void JFile(const std::string& rest);
    void JoinLine(const std::string& rest);
    void Field(const std::string& name, const std::string& rest, const std::string& keywordArea, char keyword);
    void SelectOmit(const std::string& name, const std::string& rest, const std::string& keywordArea, char keyword,
                    char nameType);
    void Key(const std::string& name, const std::string& keywordArea, char keyword);

    Vqe::U8CString m_sourcePath;
    Vqe::U8CString m_viewName;
    Vqe::U8CString m_output;
    std::string m_basedOn;
    std::string m_recordName;
    std::string m_joinFiles;
    std::vector<std::string> m_joinSpecs;
    std::vector<std::string> m_columns;
    std::vector<std::string> m_conditions;
    std::vector<std::string> m_conditionFields;
    std::vector<std::string> m_keyFields;
    std::vector<std::pair<std::string, std::string>> m_reverse;
    std::vector<std::pair<std::string, std::string>> m_operators;
    char m_state = 0;
    bool m_unique = false;
    bool m_join = false;
    // Not in the list of members a record format clears: parse state of the
    // lines in between.
    bool m_jfileContinues = false;
    bool m_valuesPending = false;
    std::string m_pendingValues;
    bool m_suffix = false;
};
