// A model table whose cached columns a test gives: what the parallel
// exporter builds its columns and query from.
#pragma once

#include "interfaces/IVQDBObjectInterfaces.h"
#include "objects/ObjectInfo.h"

#include <memory>
#include <string>
#include <vector>

namespace ParallelTesting {

class ObjectList : public IVQDBList<std::shared_ptr<IVQDBObject>> {
public:
    int get_Count(unsigned long& count, unsigned long& cached) override
    {
        count = static_cast<unsigned long>(items.size());
        cached = count;
        return 0;
    }
    int get_Length(long* length) override
    {
        *length = static_cast<long>(items.size());
        return 0;
    }
    int get_Next(std::shared_ptr<IVQDBObject>& item) override
    {
        if (at >= items.size())
            return 100;
        item = items[at++];
        return 0;
    }
    int Add(std::shared_ptr<IVQDBObject> object) override
    {
        items.push_back(std::move(object));
        return 0;
    }
    int Clear() override
    {
        items.clear();
        at = 0;
        return 0;
    }
    int Reset() override
    {
        at = 0;
        return 0;
    }
    std::vector<std::shared_ptr<IVQDBObject>> items;
    std::size_t at = 0;
};

class ModelTable : public CObjectInfoT<0, IVQDBTableInfo> {
public:
    int get_ObjectsFromCache(long, std::shared_ptr<VQDBObjectList>& list, const char*) override
    {
        auto out = std::make_shared<ObjectList>();
        for (const auto& c : columns)
            out->Add(c);
        list = out;
        return 0;
    }
    int get_Objects(long, std::shared_ptr<VQDBObjectList>& list, const char*) override
    {
        if (!unknown)
            unknown = std::make_shared<ObjectList>();
        list = unknown;
        return 0;
    }
    int CreateObjects(long, std::shared_ptr<VQDBObjectList>) override { return 0; }
    int CreateObjects(long, Vqe::U8CString) override { return 0; }
    Vqe::U8CString get_TableType() override { return "TABLE"; }
    int set_TableType(const Vqe::U8CString&) override { return 0; }

    std::vector<std::shared_ptr<IVQDBColumnInfo>> columns;
    std::shared_ptr<ObjectList> unknown;
};

inline std::shared_ptr<ModelTable> MakeTable(const std::string& schema, const std::string& name)
{
    auto table = std::make_shared<ModelTable>();
    table->set_SchemaName(schema.c_str());
    table->set_ObjectName(name.c_str());
    return table;
}

} // namespace ParallelTesting
