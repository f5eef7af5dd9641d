// Lists that read a fixed run of objects, each reader with its own cursor.
//
// A cached catalogue list is read by many callers, sometimes one inside the
// walk of another (the tables, and for each table its columns). Sharing one
// cursor would make the inner walk end the outer one; these readers share
// the objects and keep their position to themselves.
#pragma once

#include "interfaces/IVQDBList.h"
#include "interfaces/IVQDBObjectInfo.h"

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

using VQDBObjectRun = std::vector<std::shared_ptr<IVQDBObject> >;

// Reads every entry of a list from its start, leaving the list at its start
// again; entries that produce no object are dropped.
VQDBObjectRun VQDBReadWholeList(IVQDBList<std::shared_ptr<IVQDBObject> >& list);

// The one cursor of the in-memory lists: a position over an indexed run of
// objects, that get_Next moves on and Reset puts back at the start. The list
// gives how many objects it holds (Size) and the object at a position as a
// T (Take, answering 0, or 400 for an object that is not a T).
template <class T, class List>
class CVQDBCursorListT : public IVQDBList<std::shared_ptr<T> > {
public:
    int get_Length(long* length) override
    {
        if (!length)
            return -4;
        *length = static_cast<long>(Self().Size());
        return 0;
    }
    int get_Next(std::shared_ptr<T>& item) override
    {
        item.reset();
        if (m_position >= Self().Size())
            return 100;
        return Self().Take(m_position++, item);
    }
    int Reset() override
    {
        Rewind();
        return 0;
    }

protected:
    void Rewind() { m_position = 0; }

private:
    const List& Self() const { return static_cast<const List&>(*this); }

    std::size_t m_position = 0;
};

template <class T>
class CVQDBRunReaderT : public CVQDBCursorListT<T, CVQDBRunReaderT<T> > {
public:
    explicit CVQDBRunReaderT(std::shared_ptr<const VQDBObjectRun> run) : m_run(std::move(run)) {}

    int get_Count(unsigned long& count, unsigned long& cached) override
    {
        count = static_cast<unsigned long>(m_run->size());
        cached = count;
        return 0;
    }
    // A reader of a cached run does not change the run.
    int Add(std::shared_ptr<IVQDBObject>) override { return -3; }
    int Clear() override { return -3; }

    std::size_t Size() const { return m_run->size(); }
    // Objects that are not a T give 400, the cursor moving on.
    int Take(std::size_t position, std::shared_ptr<T>& item) const
    {
        const auto& object = (*m_run)[position];
        if constexpr (std::is_same_v<T, IVQDBObject>)
            item = object;
        else
            item = std::dynamic_pointer_cast<T>(object);
        return item ? 0 : 400;
    }

private:
    std::shared_ptr<const VQDBObjectRun> m_run;
};

// An object list held in memory with one cursor: the object infos a
// session collects, a table's columns, one member of a multi-member table,
// or the still empty column list of a table made for a statement. Add takes
// only objects that are a T (others are refused with -1). A fixed list
// refuses Add as well and keeps its items on Clear: what it holds is the
// whole answer for its owner.
template <class T>
class CVQDBVectorListT : public CVQDBCursorListT<T, CVQDBVectorListT<T> > {
public:
    CVQDBVectorListT() = default;
    static std::shared_ptr<CVQDBVectorListT> Fixed(std::vector<std::shared_ptr<T> > items = {})
    {
        auto list = std::make_shared<CVQDBVectorListT>();
        list->m_items = std::move(items);
        list->m_fixed = true;
        return list;
    }

    void Append(std::shared_ptr<T> object) { m_items.push_back(std::move(object)); }

    int get_Count(unsigned long& count, unsigned long& cached) override
    {
        count = static_cast<unsigned long>(m_items.size());
        cached = 0;
        return 0;
    }
    int Add(std::shared_ptr<IVQDBObject> object) override
    {
        if (m_fixed)
            return -1;
        if constexpr (std::is_same_v<T, IVQDBObject>) {
            m_items.push_back(std::move(object));
        } else {
            auto item = std::dynamic_pointer_cast<T>(object);
            if (!item)
                return -1;
            m_items.push_back(std::move(item));
        }
        return 0;
    }
    int Clear() override
    {
        if (!m_fixed) {
            m_items.clear();
            this->Rewind();
        }
        return 0;
    }

    std::size_t Size() const { return m_items.size(); }
    int Take(std::size_t position, std::shared_ptr<T>& item) const
    {
        item = m_items[position];
        return 0;
    }

private:
    std::vector<std::shared_ptr<T> > m_items;
    bool m_fixed = false;
};

using CVQDBObjectVectorList = CVQDBVectorListT<IVQDBObject>;
using CVQDBObjectInfoVectorList = CVQDBVectorListT<IVQDBObjectInfo>;
