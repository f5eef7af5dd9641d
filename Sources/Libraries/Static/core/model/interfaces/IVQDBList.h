// A forward-read collection of model objects handed between libraries.
//
// Reading: Reset (or start on a new list), then get_Next until it gives 100;
// 400 from get_Next produced no object but is not the end. Codes: 0 done,
// 100 no more objects, 400 an entry without object, 300 (data-type list
// Load) no data types, -1 failure, -3 not supported by this list, -4 null
// output.
#pragma once

#include "interfaces/IVQDBObject.h"

#include <memory>

template <class T>
class IVQDBList : public std::enable_shared_from_this<IVQDBList<T> > {
public:
    virtual ~IVQDBList() = default;

    // count: the objects held or produced so far; cached: how many of them
    // came from a cache.
    virtual int get_Count(unsigned long& count, unsigned long& cached) = 0;
    virtual int get_Length(long* length) = 0;
    virtual int get_Next(T& item) = 0;
    virtual int Add(std::shared_ptr<IVQDBObject> object) = 0;
    virtual int Clear() = 0;
    virtual int Reset() = 0;
};
