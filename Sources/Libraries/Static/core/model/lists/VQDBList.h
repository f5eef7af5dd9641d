// The core's list classes: the template with the protocol's default answers
// and the general in-memory list.
#pragma once

#include "interfaces/IVQDBList.h"
#include "interfaces/IVQDBObject.h"

#include <cstdint>
#include <list>
#include <memory>
#include <set>

template <class L>
class CVQDBListT : public L {
public:
    // count = the entries stepped over since the last Reset; cached is not
    // written.
    int get_Count(unsigned long& count, unsigned long&) override
    {
        count = static_cast<unsigned long>(m_position);
        return 0;
    }
    int get_Length(long*) override { return -3; }
    int Add(std::shared_ptr<IVQDBObject>) override { return -3; }
    int Clear() override { return -3; }
    int Reset() override
    {
        m_position = 0;
        return 0;
    }

protected:
    std::int64_t m_length = 0;
    std::uint64_t m_position = 0;
};

// Objects in the order they were added, each at most once. One cursor per
// list: two readers of one list disturb each other.
class CVQDBUnknownList : public CVQDBListT<IVQDBList<std::shared_ptr<IVQDBObject> > > {
public:
    CVQDBUnknownList() { m_cursor = m_items.end(); }

    int get_Count(unsigned long& count, unsigned long& cached) override;
    int get_Length(long* length) override;
    // Entries added as empty pointers are stepped over, not handed out.
    int get_Next(std::shared_ptr<IVQDBObject>& item) override;
    int Add(std::shared_ptr<IVQDBObject> object) override;
    // Does not move the position back: read again only after Reset.
    int Clear() override;
    int Reset() override;

private:
    using Items = std::list<std::shared_ptr<IVQDBObject> >;
    Items::iterator m_cursor;
    Items m_items;
    std::set<std::shared_ptr<IVQDBObject> > m_members;
};
