// The record of which target files a conversion run produced from which
// source file, written as "FileNamesDump.xml". The converter's structure
// reading reads such a file back to estimate a run's progress, so its format
// is an interface.
#pragma once

#include "interfaces/IVQDBObjectInfo.h"
#include "strings/U8CString.h"

#include <cstdio>
#include <map>
#include <memory>
#include <set>

class NamesKeeper {
public:
    // Paths that differ only in letter case are one entry.
    struct comp {
        bool operator()(const Vqe::U8CString& a, const Vqe::U8CString& b) const { return a.CollateNoCase(b) < 0; }
    };
    using Units = std::map<Vqe::U8CString, std::set<Vqe::U8CString, comp>, comp>;

    explicit NamesKeeper(bool active);
    NamesKeeper(const NamesKeeper&) = delete;
    NamesKeeper& operator=(const NamesKeeper&) = delete;
    // Writes the record when Finish has not done so.
    ~NamesKeeper();

    // Creates the folder and creates or empties its "FileNamesDump.xml";
    // true at once when the keeper is not active.
    bool Initialize(const Vqe::U8CString& folder);
    bool InitializeLogger(const Vqe::U8CString& folder);

    static Vqe::U8CString NormalizePath(Vqe::U8CString& path);
    void SaveSource(Vqe::U8CString path);
    void SaveTarget(Vqe::U8CString path);
    static Vqe::U8CString GetSourceName(const std::shared_ptr<IVQDBObjectInfo>& object);
    void SaveObject(const std::shared_ptr<IVQDBObjectInfo>& object, Vqe::U8CString target);
    void SaveObjectLogger(const Vqe::U8CString& source, const Vqe::U8CString& target);

    Vqe::U8CString ComposeContent() const;
    // Replaces the file's content with the record so far and flushes; the
    // file stays open, so a later call writes the grown record.
    void Write();
    // Writes the record and closes the file. The driver calls it when the
    // run ends, normally or through its error path, so that the record does
    // not depend on this object being destroyed. Later calls do nothing.
    void Finish();

    bool active() const { return m_active; }
    const Units& units() const { return m_units; }

private:
    std::FILE* m_file = nullptr;
    Units m_units;
    bool m_active = false;
};
