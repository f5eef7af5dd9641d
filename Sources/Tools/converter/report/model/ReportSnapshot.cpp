/*
 * Copies the report model's tree into plain rows and walks the errors of such a copy. Errors come
 * from two places, rows in the tree and the model's separate error table, and are handed out in
 * that order. TakeSnapshotOfRows leaves the table where it is and keeps a pointer to it, while
 * TakeSnapshot builds on that and copies the table's errors too. The walkers and the count accept
 * both forms, so a caller need not know which one it holds.
 */
#include "report/model/ReportSnapshot.h"

#include "report/ConversionReportModel.h"
#include "report/DataModelForAnOutside.h"
#include "report/ErrorTable.h"

namespace ConversionReport {

namespace {

// A member that is absent or not a number reads as 0, so an entry without a status counts as
// STATUS_NOT_STARTED and an error without a kind as CM_CONVERSION_ERROR.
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

// Accepts a null root, so the result of model.Root can be passed straight in; a null result makes
// the caller skip its loop.
IDataModelElementArray* List(IDataModelElement* root, const char* name)
{
    if (!root || !root->IsExist(name))
        return nullptr;
    return root->Get(name)->cast<IDataModelElementArray>();
}

} // namespace

ReportSnapshot TakeSnapshotOfRows(IDataModelForAnOutside& model)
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
    // Errors a caller put in the tree itself come first.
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
    // Another implementation of the interface fails the cast and yields no table. An empty table
    // also leaves the pointer null, which lets TakeSnapshot return early. The pointer does not own
    // the table, so the model must outlive a snapshot that holds it.
    if (const auto* owner = dynamic_cast<const CModel*>(&model); owner && !owner->Errors().Empty())
        snapshot.moreErrors = &owner->Errors();
    return snapshot;
}

ReportSnapshot TakeSnapshot(IDataModelForAnOutside& model)
{
    ReportSnapshot snapshot = TakeSnapshotOfRows(model);
    if (!snapshot.moreErrors)
        return snapshot;
    // A second snapshot with no rows of its own makes EachError visit the table alone. Passing the
    // first one would visit its rows again while they are being appended to.
    ReportSnapshot table;
    table.moreErrors = snapshot.moreErrors;
    // Counts both sources: 2 rows from the tree and 3 in the table reserve room for 5.
    snapshot.errors.reserve(ErrorCount(snapshot));
    EachError(table, [&](int kind, const std::string& objectName, const std::string& message) {
        snapshot.errors.push_back(ErrorRow{kind, Vqe::U8CString(objectName), Vqe::U8CString(message)});
    });
    // The table's errors are now rows; with the pointer left set, those 3 would be counted twice,
    // giving 8 in place of 5.
    snapshot.moreErrors = nullptr;
    return snapshot;
}

namespace {

// What a report says in place of an error's message that its table cannot
// give back (its packed block is damaged): the error is still counted and
// shown.
constexpr const char* kUnreadable = "(the text of this error could not be read back from the report's memory)";

} // namespace

void EachError(const ReportSnapshot& snapshot,
               const std::function<void(int kind, const std::string& objectName, const std::string& message)>& each)
{
    for (const ErrorRow& row : snapshot.errors)
        each(row.kind, row.objectName.str(), row.message.str());
    if (!snapshot.moreErrors)
        return;
    const ErrorTable& table = *snapshot.moreErrors;
    // One buffer serves the whole loop, so a callback that wants to keep a message has to copy it.
    std::string message;
    for (std::size_t i = 0; i < table.Size(); ++i) {
        // A failed read replaces the text but still makes the call, which keeps the number of
        // calls equal to ErrorCount.
        if (!table.MessageAt(i, message))
            message = kUnreadable;
        each(table.KindAt(i), table.NameAt(i), message);
    }
}

// Goes in the same order as EachError but never calls MessageAt, which spares unpacking messages
// that the caller does not need.
void EachErrorName(const ReportSnapshot& snapshot, const std::function<void(int kind, const std::string& objectName)>& each)
{
    for (const ErrorRow& row : snapshot.errors)
        each(row.kind, row.objectName.str());
    if (!snapshot.moreErrors)
        return;
    const ErrorTable& table = *snapshot.moreErrors;
    for (std::size_t i = 0; i < table.Size(); ++i)
        each(table.KindAt(i), table.NameAt(i));
}

std::size_t ErrorCount(const ReportSnapshot& snapshot)
{
    return snapshot.errors.size() + (snapshot.moreErrors ? snapshot.moreErrors->Size() : 0);
}

} // namespace ConversionReport
