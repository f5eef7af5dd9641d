// An object list held in memory, in the form the session's object cache
// takes: a table's columns, one member of a multi-member table, or the
// still empty column list of a table made for a statement. A fixed list
// refuses Add and keeps its items on Clear: what it holds is the whole
// answer for its owner.
#pragma once

#include "interfaces/IVQDBObjectInterfaces.h"

#include <memory>
#include <utility>
#include <vector>

class ObjectVectorList : public IVQDBList<std::shared_ptr<IVQDBObject>> {
public:
    ObjectVectorList() = default;
    static std::shared_ptr<ObjectVectorList> Fixed(std::vector<std::shared_ptr<IVQDBObject>> items = {})
    {
        auto list = std::make_shared<ObjectVectorList>();
        list->m_items = std::move(items);
        list->m_fixed = true;
        return list;
    }

    int get_Count(unsigned long& count, unsigned long& cached) override
    {
        count = static_cast<unsigned long>(m_items.size());
        cached = 0;
        return 0;
    }
    int get_Length(long* length) override
    {
        if (!length)
            return -4;
        *length = static_cast<long>(m_items.size());
        return 0;
    }
    int get_Next(std::shared_ptr<IVQDBObject>& item) override
    {
        item.reset();
        if (m_position >= m_items.size())
            return 100;
        item = m_items[m_position++];
        return 0;
    }
    int Add(std::shared_ptr<IVQDBObject> object) override
    {
        if (m_fixed)
            return -1;
        m_items.push_back(std::move(object));
        return 0;
    }
    int Clear() override
    {
        if (!m_fixed) {
            m_items.clear();
            m_position = 0;
        }
        return 0;
    }
    int Reset() override
    {
        m_position = 0;
        return 0;
    }

private:
    std::vector<std::shared_ptr<IVQDBObject>> m_items;
    bool m_fixed = false;
    std::size_t m_position = 0;
};
