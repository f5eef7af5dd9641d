// The root of every model object that crosses a library boundary.
//
// Objects are always created owned by a std::shared_ptr, so that they can
// hand out shared pointers to themselves; the weak self-reference is the
// only state of this interface.
#pragma once

#include <memory>

class IVQDBObject : public std::enable_shared_from_this<IVQDBObject> {
public:
    virtual ~IVQDBObject() = default;

    // The object as a shared pointer to the interface T, sharing ownership
    // with its owners. Empty when no shared pointer owns the object (any
    // more) or when the object does not implement T; never throws.
    template <class T>
    std::shared_ptr<T> cast()
    {
        std::shared_ptr<IVQDBObject> self = weak_from_this().lock();
        if (!self)
            return {};
        return std::dynamic_pointer_cast<T>(self);
    }
};
