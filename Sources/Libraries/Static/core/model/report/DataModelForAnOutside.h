// The report model as the rest of the system sees it. Holders outside the
// converter keep it through a std::weak_ptr, so that a model that has gone
// away is simply not written to.
#pragma once

#include "report/DataModelElement.h"

#include <memory>

class IVQDBObjectInfo;

// A view of the model (the report page, a progress display).
class IViewForAnOutside {
public:
    virtual ~IViewForAnOutside() = default;
    virtual void Update() = 0;
};

class IDataModelForAnOutside {
public:
    virtual ~IDataModelForAnOutside() = default;
    // The model owns the view from then on.
    virtual void AddView(std::unique_ptr<IViewForAnOutside> view) = 0;
    // The root of that name, null when there is none.
    virtual IDataModelElement* Root(const char* name) = 0;
    // Sets the auto-update flag, then as Root (name).
    virtual IDataModelElement* Root(const char* name, bool autoUpdate) = 0;
    // Sets the auto-update flag and has every view update.
    virtual void UpdateManual() = 0;
    // Has every view update while the auto-update flag is set.
    virtual void Update() = 0;
};

namespace CommonDataModelForAnOutside {

inline constexpr const char* obj_info = "ObjectsInformation";
inline constexpr const char* objects = "objects";

// Lists the object once in the model's object list, with its name, the
// type code and status 0; an object listed before is left as it is.
void AddDBObjectToDataModelElement(const std::weak_ptr<IDataModelForAnOutside>& model, int type,
                                   const std::shared_ptr<IVQDBObjectInfo>& object);

} // namespace CommonDataModelForAnOutside
