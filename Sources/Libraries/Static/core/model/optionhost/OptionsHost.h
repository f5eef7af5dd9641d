// The one implementation of the option bag, over any interface that is or
// derives from IVQDBOptionSet. Model objects, database descriptions,
// sessions and the stand-alone bag derive from its instances.
//
// The host stores the value pointers it is given and hands out the same
// pointers; it never copies, converts or compares a value. Value objects
// that a typed setter gives it through IVQDBOptionValueOwner are released
// with the host (or when another object is adopted under the same name);
// other values stay their storer's business.
//
// A host takes no lock unless it is given one: model objects are built and
// read by one thread at a time. A host that several threads share while
// one of them writes (the database session of a parallel export, read by
// every download thread while the DDL thread converts) is instantiated with
// a reader-writer lock, which guards the name maps. A value object itself
// is still written in place by the typed access; an option that one thread
// writes while another reads it stays the callers' business.
#pragma once

#include "interfaces/IVQDBOptionSet.h"
#include "interfaces/IVQDBOptionValueOwner.h"
#include "strings/U8CString.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string_view>
#include <unordered_map>

namespace VQDB {
// Hash of a name's UTF-8 bytes; names compare byte for byte.
struct U8CStringHash {
    std::size_t operator()(const Vqe::U8CString& text) const noexcept
    {
        return std::hash<std::string_view>()(std::string_view(text.c_str(), text.GetLengthBytes()));
    }
};

// The lock of a host that only one thread uses at a time: it costs nothing.
struct NoOptionLock {
    void lock() {}
    void unlock() {}
    void lock_shared() {}
    void unlock_shared() {}
};
} // namespace VQDB

template <class I, class Lock = VQDB::NoOptionLock>
class OptionsHost : public I, public IVQDBOptionValueOwner {
public:
    OptionsHost() = default;
    OptionsHost(const OptionsHost&) = delete;
    OptionsHost& operator=(const OptionsHost&) = delete;
    ~OptionsHost() override = default;

    int GetOptValue(const char* name, const char* typeName, void** value) override
    {
        if (int r = CheckArguments(name, typeName))
            return r;
        std::shared_lock<Lock> lock(m_lock);
        return FindLocked(name, typeName, value);
    }

    int SetOptValue(const char* name, const char* typeName, const void* value) override
    {
        if (int r = CheckArguments(name, typeName))
            return r;
        std::unique_lock<Lock> lock(m_lock);
        // Looked up and stored under one lock: two writers of a new name
        // cannot both record its type.
        void* held = nullptr;
        int r = FindLocked(name, typeName, &held);
        if (r < 0)
            return r;
        Vqe::U8CString key(name);
        if (r == 1)
            m_types[key] = Vqe::U8CString(typeName);
        m_values[key] = const_cast<void*>(value);
        return 0;
    }

    bool IsOptionValid(const char* name) override
    {
        std::shared_lock<Lock> lock(m_lock);
        return m_values.find(Vqe::U8CString(name ? name : "")) != m_values.end();
    }

    bool GetOptTypeName(const char* name, Vqe::U8CString& typeName) override
    {
        std::shared_lock<Lock> lock(m_lock);
        auto t = m_types.find(Vqe::U8CString(name ? name : ""));
        if (t == m_types.end())
            return false;
        typeName = t->second;
        return true;
    }

    bool IsEmpty() override
    {
        std::shared_lock<Lock> lock(m_lock);
        return m_values.empty();
    }

    // The option as text, with no conversion: 0 and the text when it is
    // held as text, 1 when it is not held, -1 for anything else (held under
    // another type, no type recorded, a bad name). out is emptied first.
    // Not an option-set operation: only code that knows the host calls it.
    int GetStrOptValue(const char* name, Vqe::U8CString& out)
    {
        out = Vqe::U8CString();
        void* held = nullptr;
        const int r = this->GetOptValue(name, kVQDBTextTypeKey, &held);
        if (r < 0)
            return -1;
        if (r == 1)
            return 1;
        if (held)
            out = *static_cast<const Vqe::U8CString*>(held);
        return 0;
    }

    int get_BodyXML_Option(Vqe::U8CString& body) override
    {
        body = Vqe::U8CString();
        void* held = nullptr;
        int r = this->GetOptValue("BodyXML", kVQDBTextTypeKey, &held);
        if (r < 0)
            return -1;
        if (r == 1)
            return 1;
        body = *static_cast<const Vqe::U8CString*>(held);
        return 0;
    }

    void AdoptOptValue(const char* name, std::shared_ptr<void> value) override
    {
        if (!name || !*name)
            return;
        std::shared_ptr<void> replaced;
        std::unique_lock<Lock> lock(m_lock);
        auto& slot = m_adopted[Vqe::U8CString(name)];
        // The object it replaces goes after the lock is given back.
        replaced = std::move(slot);
        slot = std::move(value);
    }

    std::shared_ptr<void> GetAdoptedOptValue(const char* name) override
    {
        std::shared_lock<Lock> lock(m_lock);
        auto a = m_adopted.find(Vqe::U8CString(name ? name : ""));
        return a == m_adopted.end() ? std::shared_ptr<void>() : a->second;
    }

protected:
    int FindLocked(const char* name, const char* typeName, void** value) const
    {
        *value = nullptr;
        auto v = m_values.find(Vqe::U8CString(name));
        if (v == m_values.end())
            return 1;
        *value = v->second;
        auto t = m_types.find(v->first);
        if (t == m_types.end())
            return -2;
        return std::string_view(t->second.c_str(), t->second.GetLengthBytes()) == std::string_view(typeName) ? 0 : -1;
    }

    static int CheckArguments(const char* name, const char* typeName)
    {
        if (!name)
            return -3;
        if (!*name)
            return -4;
        if (!typeName)
            return -5;
        if (!*typeName)
            return -6;
        return 0;
    }

    std::unordered_map<Vqe::U8CString, void*, VQDB::U8CStringHash> m_values;
    std::unordered_map<Vqe::U8CString, Vqe::U8CString, VQDB::U8CStringHash> m_types;
    // The value objects given to the host to own.
    std::unordered_map<Vqe::U8CString, std::shared_ptr<void>, VQDB::U8CStringHash> m_adopted;
    [[no_unique_address]] mutable Lock m_lock;
};

// The stand-alone option bag.
class VQDBOptionSet : public OptionsHost<IVQDBOptionSet> {};
