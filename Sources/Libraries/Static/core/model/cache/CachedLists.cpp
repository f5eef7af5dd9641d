/*
 * Copies a list's objects into a vector; a failing first rewind gives an empty run, a later
 * failing step a shortened one.
 */
#include "cache/CachedLists.h"

VQDBObjectRun VQDBReadWholeList(IVQDBList<std::shared_ptr<IVQDBObject> >& list)
{
    VQDBObjectRun run;
    if (list.Reset() < 0)
        return run;
    for (;;) {
        std::shared_ptr<IVQDBObject> item;
        const int rc = list.get_Next(item);
        if (rc == 100 || rc < 0)
            break;
        if (rc == 0 && item)
            run.push_back(std::move(item));
    }
    list.Reset();
    return run;
}
