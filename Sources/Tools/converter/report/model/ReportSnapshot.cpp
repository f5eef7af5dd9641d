#include "report/model/ReportSnapshot.h"

#include "report/DataModelForAnOutside.h"

namespace ConversionReport {

namespace {

unsigned long Number(IDataModelElement* element, const char* name)
{
    if (!element->IsExist(name))
        return 0;
    auto* number = element->Get(name)->cast<IDataModelElementNumber>();
    return number ? number->GetValue() : 0;
}

Vqe::U8CString Text(IDataModelElement* element, const char* name)
{
    if (!element->IsExist(name))
        return Vqe::U8CString();
    auto* text = element->Get(name)->cast<IDataModelElementString>();
    return text ? text->GetString() : Vqe::U8CString();
}

IDataModelElementArray* List(IDataModelElement* root, const char* name)
{
    if (!root || !root->IsExist(name))
        return nullptr;
    return root->Get(name)->cast<IDataModelElementArray>();
}

} // namespace

ReportSnapshot TakeSnapshot(IDataModelForAnOutside& model)
{
    ReportSnapshot snapshot;
    if (IDataModelElement* general = model.Root("GeneralInformation")) {
        snapshot.source = Text(general, "source");
        snapshot.target = Text(general, "target");
    }
    if (IDataModelElementArray* objects = List(model.Root(CommonDataModelForAnOutside::obj_info),
                                               CommonDataModelForAnOutside::objects)) {
        for (unsigned long i = 0; i < objects->GetSize(); ++i) {
            IDataModelElement* entry = objects->GetValue(i);
            ObjectRow row;
            row.name = Text(entry, "name");
            row.type = static_cast<long>(Number(entry, "type"));
            row.status = static_cast<int>(Number(entry, "status"));
            row.valueCount = Number(entry, "value_count");
            row.sizeOfBytes = Number(entry, "size_of_bytes");
            row.lineCount = Number(entry, "line_count");
            row.convertTime = Number(entry, "convert_time");
            row.warnings = Text(entry, "warnings");
            row.error = Text(entry, "error");
            snapshot.objects.push_back(std::move(row));
        }
    }
    if (IDataModelElementArray* errors = List(model.Root("MigrationReport"), "errors")) {
        for (unsigned long i = 0; i < errors->GetSize(); ++i) {
            IDataModelElement* entry = errors->GetValue(i);
            ErrorRow row;
            row.kind = static_cast<int>(Number(entry, "error_type"));
            row.objectName = Text(entry, "object_name");
            row.message = Text(entry, "error_message");
            snapshot.errors.push_back(std::move(row));
        }
    }
    return snapshot;
}

} // namespace ConversionReport
