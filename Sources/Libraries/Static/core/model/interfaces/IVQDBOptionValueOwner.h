// An option set that can own the value objects stored in it.
//
// The option-set interface hands out raw value pointers and never frees them.
// A typed setter that allocates a value object gives it to the set through
// this interface (reached with dynamic_cast from IVQDBOptionSet), so that
// the value is released together with the set instead of living to the end
// of the process. Sets that do not implement it keep the old behaviour.
#pragma once

#include <memory>

class IVQDBOptionValueOwner {
public:
    // The set keeps value alive until it is destroyed or until another
    // value is adopted under the same name (which releases the previous
    // one). value must be the object whose address is stored under name.
    virtual void AdoptOptValue(const char* name, std::shared_ptr<void> value) = 0;
    // The object adopted under name, or an empty pointer.
    virtual std::shared_ptr<void> GetAdoptedOptValue(const char* name) = 0;

protected:
    ~IVQDBOptionValueOwner() = default;
};
