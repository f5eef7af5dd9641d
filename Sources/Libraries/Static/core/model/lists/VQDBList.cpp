/*
 * Keeps objects in a linked list for their order and in a set for uniqueness; Add and Clear change
 * both together, while get_Next walks with a stored iterator.
 */
#include "lists/VQDBList.h"

int CVQDBUnknownList::get_Count(unsigned long& count, unsigned long& cached)
{
    count = static_cast<unsigned long>(m_items.size());
    cached = 0;
    return 0;
}

int CVQDBUnknownList::get_Length(long* length)
{
    if (!length)
        return -4;
    m_length = static_cast<std::int64_t>(m_items.size());
    *length = static_cast<long>(m_length);
    return 0;
}

int CVQDBUnknownList::get_Next(std::shared_ptr<IVQDBObject>& item)
{
    // The constructor leaves the cursor at the end, so objects added before the first read are
    // found only by starting over here.
    if (m_position == 0)
        m_cursor = m_items.begin();
    while (m_cursor != m_items.end() && !*m_cursor)
        ++m_cursor;
    if (m_cursor == m_items.end())
        return 100;
    item = *m_cursor;
    ++m_cursor;
    ++m_position;
    return 0;
}

int CVQDBUnknownList::Add(std::shared_ptr<IVQDBObject> object)
{
    if (!m_members.insert(object).second)
        return 0;
    m_items.push_back(std::move(object));
    return 0;
}

int CVQDBUnknownList::Clear()
{
    m_items.clear();
    m_members.clear();
    // Clearing invalidates iterators to the removed entries, so the cursor must leave them.
    m_cursor = m_items.end();
    return 0;
}

int CVQDBUnknownList::Reset()
{
    m_position = 0;
    m_cursor = m_items.begin();
    return 0;
}
