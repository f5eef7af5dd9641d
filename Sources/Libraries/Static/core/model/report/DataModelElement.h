// The report data model: a tree of named elements, each at once a number, a
// text, an array and a node with named children. Every change climbs the
// owner links up to the model, which refreshes its views.
#pragma once

#include "strings/U8CString.h"

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class IDataModelElementOwner {
public:
    virtual ~IDataModelElementOwner() = default;
    // Something below the owner has changed.
    virtual void Update() = 0;
};

class IDataModelElement {
public:
    virtual ~IDataModelElement() = default;
    virtual bool IsExist(const char* name) = 0;
    virtual IDataModelElement* Get(const char* name) = 0;

    // The element as one of its kinds; null when it is not one.
    template <class T>
    T* cast()
    {
        try {
            T* kind = dynamic_cast<T*>(this);
            if (!kind)
                throw std::invalid_argument("fail !  DataModelElement incorrect cast!!");
            return kind;
        } catch (const std::invalid_argument&) {
            return nullptr;
        }
    }
};

class IDataModelElementNumber : public virtual IDataModelElement {
public:
    virtual unsigned long GetValue() = 0;
    virtual void SetValue(unsigned long value) = 0;
    virtual void Increase(unsigned long value) = 0;
};

class IDataModelElementString : public virtual IDataModelElement {
public:
    virtual Vqe::U8CString GetString() = 0;
    virtual void SetString(const Vqe::U8CString& text) = 0;
    virtual void Append(const Vqe::U8CString& text) = 0;
};

class IDataModelElementArray : public virtual IDataModelElement {
public:
    virtual unsigned long GetSize() = 0;
    virtual IDataModelElement* GetValue(unsigned long index) = 0;
    virtual IDataModelElement* FindByValue(unsigned long value) = 0;
};

class CDataModelElement : public IDataModelElementOwner,
                          public IDataModelElementNumber,
                          public IDataModelElementString,
                          public IDataModelElementArray {
public:
    // The owner (the parent, or the model for a root) is not owned and
    // outlives the element.
    explicit CDataModelElement(IDataModelElementOwner* owner) : m_owner(owner) {}

    bool IsExist(const char* name) override;
    // Made on demand; does not notify the owner.
    IDataModelElement* Get(const char* name) override;

    unsigned long GetValue() override { return m_number; }
    void SetValue(unsigned long value) override;
    // Sets, like SetValue.
    void Increase(unsigned long value) override;

    Vqe::U8CString GetString() override { return m_text; }
    void SetString(const Vqe::U8CString& text) override;
    void Append(const Vqe::U8CString& text) override;

    unsigned long GetSize() override { return static_cast<unsigned long>(m_items.size()); }
    // The item at index; past the end one new item is appended and returned.
    IDataModelElement* GetValue(unsigned long index) override;
    IDataModelElement* FindByValue(unsigned long value) override;

    void Update() override;

private:
    IDataModelElementOwner* m_owner;
    // Names are copied: an element must not depend on the lifetime of the
    // caller's text.
    std::map<std::string, std::shared_ptr<IDataModelElement>, std::less<> > m_children;
    std::uint64_t m_number = 0;
    Vqe::U8CString m_text;
    std::vector<std::shared_ptr<IDataModelElement> > m_items;
};
