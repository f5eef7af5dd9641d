// Orders objects so that each follows the objects it depends on. The model
// records dependencies as weighted references (0: never to be broken); a
// cycle is broken at its weakest reference, and a cycle of unbreakable
// references stops the run with its report in the log.
#include "extraction/DependencyOrdering.h"

#include "driver/Morvane.h"
#include "reading/helpers/ObjectHelpers.h"

#include "access/CVQDBOptionWrapper.h"
#include "interfaces/IVQDBObjectInfo.h"
#include "runtime/logging/LogWrapper.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <unordered_map>
#include <vector>

using Ordering::DependencyPath;

namespace {

using ObjectPtr = std::shared_ptr<IVQDBObjectInfo>;
using IdOrderedSet = std::set<ObjectPtr, SortObjectInfoById>;

// The objects of the list a walk works on, by address, with the owning
// pointer: references name their targets without owning them, and what a
// sort returns must keep its objects alive. One index per running sort.
class MemberIndex {
public:
    explicit MemberIndex(const VQDBObjectInfoList& all) : m_list(&all)
    {
        for (const auto& object : all)
            if (object)
                m_members.emplace(object.get(), object);
        Stack().push_back(this);
    }
    ~MemberIndex() { Stack().pop_back(); }
    MemberIndex(const MemberIndex&) = delete;
    MemberIndex& operator=(const MemberIndex&) = delete;

    // The owning pointer of a member of `all`, empty for a non-member.
    static ObjectPtr Find(const VQDBObjectInfoList& all, const IVQDBObjectInfo* object)
    {
        if (!object)
            return {};
        for (auto it = Stack().rbegin(); it != Stack().rend(); ++it)
            if ((*it)->m_list == &all) {
                auto found = (*it)->m_members.find(object);
                return found == (*it)->m_members.end() ? ObjectPtr() : found->second;
            }
        // A walk called on its own, outside a sort.
        for (const auto& member : all)
            if (member.get() == object)
                return member;
        return {};
    }

private:
    static std::vector<MemberIndex*>& Stack()
    {
        static std::vector<MemberIndex*> stack;
        return stack;
    }
    const VQDBObjectInfoList* m_list;
    std::unordered_map<const IVQDBObjectInfo*, ObjectPtr> m_members;
};

// -1 when the object carries no sort status (it was never sorted).
int ReadStatus(const ObjectPtr& object)
{
    int status = -1;
    if (!CVQDBOptionWrapper::GetParam(object, "SortStatus", status))
        return -1;
    return status;
}

bool WriteStatus(const ObjectPtr& object, int status)
{
    return CVQDBOptionWrapper::SetParam(object, "SortStatus", status) == 0;
}

// References, or back references, in ascending "ObjectID" order.
IdOrderedSet ByIdOrder(const VQDBObjectInfoSet* objects)
{
    IdOrderedSet ordered;
    if (objects)
        for (const auto& object : *objects)
            if (object)
                ordered.insert(object);
    return ordered;
}

bool SameParent(const ObjectPtr& a, const ObjectPtr& b)
{
    return GetObjectParent(a).get() == GetObjectParent(b).get();
}

bool WeightReadable(const ObjectPtr& from, const ObjectPtr& to, int* weight = nullptr)
{
    int w = 0;
    if (from->RefObjects_GetWeight(to, &w) != 0)
        return false;
    if (weight)
        *weight = w;
    return true;
}

void ResetStatuses(const VQDBObjectInfoList& list, const char* failure)
{
    for (const auto& object : list)
        if (object && !WriteStatus(object, Ordering::KRV_UNSORTED_ITEM))
            CLogWrapper::WriteTrace(failure);
}

std::string TextOption(const ObjectPtr& object, const char* name)
{
    Vqe::U8CString value;
    CVQDBOptionWrapper::GetParam(object, name, value);
    return value.str();
}

} // namespace

bool ObjectTableP(const std::shared_ptr<IVQDBObjectInfo>& object)
{
    if (!object)
        return false;
    Vqe::U8CString name;
    if (!CVQDBOptionWrapper::GetParam(object, "XMLName", name)) {
        CLogWrapper::WriteTrace("\nObjectTableP GetParam(OPT_XMLName) FAILED\n");
        return false;
    }
    return name == "Table";
}

std::shared_ptr<IVQDBObjectInfo> GetObjectParent(const std::shared_ptr<IVQDBObjectInfo>& object)
{
    if (!object)
        return {};
    if (ObjectTableP(object))
        return object;
    if (!object->IsOptionValid("Parent"))
        return {};
    std::shared_ptr<IVQDBObjectInfo> parent;
    CVQDBOptionWrapper::GetParam(object, "Parent", parent);
    return parent;
}

std::string GetObjectDependStringRecord::GetOutObjectName(const std::shared_ptr<IVQDBObjectInfo>& object)
{
    if (!object)
        return {};
    std::shared_ptr<IVQDBObjectInfo> parent;
    if (object->IsOptionValid("Parent") && CVQDBOptionWrapper::GetParam(object, "Parent", parent) && parent &&
        parent != object)
        return GetOutObjectName(parent);
    const std::string schema = object->get_SchemaName().str();
    const std::string name = object->get_ObjectName().str();
    return schema.empty() ? name : schema + "." + name;
}

std::string GetObjectDependStringRecord::GetObjectStringRecord(const std::shared_ptr<IVQDBObjectInfo>& object)
{
    const std::string xmlName = TextOption(object, "XMLName");
    const VQDBObjectInfoSet* references = object->get_RefObjects();
    if (xmlName.empty() && (!references || references->empty()))
        return {};
    const std::string head =
        " (" + xmlName + ", " + GetOutObjectName(object) + ", " + TextOption(object, "Exclude") + " )" + ": ";
    char field[64];
    if (head.size() >= 50)
        return head;
    std::snprintf(field, sizeof field, "%-50s", head.c_str());
    return field;
}

void GetObjectDependStringRecord::operator()(const std::shared_ptr<IVQDBObjectInfo>& object)
{
    if (!object)
        return;
    const std::string head = GetObjectStringRecord(object);
    if (head.empty())
        return;
    m_text += head;
    if (const VQDBObjectInfoSet* references = object->get_RefObjects()) {
        for (const auto& target : *references) {
            int weight = 0;
            if (!target || !WeightReadable(object, target, &weight))
                continue;
            const std::string targetName = TextOption(target, "XMLName");
            if (!targetName.empty())
                m_text += " (" + targetName + ", " + GetOutObjectName(target) + ", " + std::to_string(weight) + " )";
            m_text += ", ";
        }
    }
    const std::size_t end = m_text.find_last_not_of(", ");
    m_text.erase(end == std::string::npos ? 0 : end + 1);
    m_text += "\n";
}

Vqe::U8CString Morvane::ViewDepend(const VQDBObjectInfoList& list)
{
    GetObjectDependStringRecord record;
    for (const auto& object : list)
        record(object);
    return Vqe::U8CString(record.Text());
}

VQDBObjectInfoList Morvane::SortByDepend(VQDBObjectInfoList list)
{
    VQDBObjectInfoList result;
    const MemberIndex index(list);
    std::set<const IVQDBObjectInfo*> seen;
    for (const auto& object : list) {
        if (!object)
            continue;
        const int status = ReadStatus(object);
        if (status < 0 || status > 1)
            CLogWrapper::WriteTraceF("\nSortByDepend GetParam(OPT_SortStatus) FAILED (status: %d)\n", status);
        const bool repeated = !seen.insert(object.get()).second;
        if (status == Ordering::KRV_SORTED_ITEM) {
            // Each further occurrence of a placed object adds one more copy.
            if (repeated)
                result.push_back(object);
            continue;
        }
        std::shared_ptr<IVQDBObjectInfo> breakPoint;
        DependencyPath path{{object, -1}};
        while (!CheckDependencies(path, list, result, object, breakPoint)) {
        }
    }
    ResetStatuses(list, "\nSortByDepend SetParam(OPT_SortStatus=KRV_UNSORTED_ITEM) FAILED\n");
    return result;
}

bool Morvane::CheckDependencies(DependencyPath& path, VQDBObjectInfoList& all, VQDBObjectInfoList& result,
                                std::shared_ptr<IVQDBObjectInfo> object, std::shared_ptr<IVQDBObjectInfo>& breakPoint)
{
    const int status = ReadStatus(object);
    if (status < 0 || status > 1)
        CLogWrapper::WriteTraceF("\nCheckDependencies GetParam(OPT_SortStatus) FAILED (status: %d)\n", status);
    if (status == Ordering::KRV_SORTED_ITEM)
        return true;
    if (status == Ordering::KRV_PARSED_ITEM) {
        // A cycle: break it at the last object reached through a weaker
        // reference than the strongest on the path.
        const int highest = path.back().second;
        if (highest == 0) {
            CLogWrapper::WriteLog("SortByDepend - error:\n<<<\n");
            CLogWrapper::WriteLog(ViewDepend(all).c_str());
            CLogWrapper::WriteLog(">>>\n");
            throw "Calculating depend error";
        }
        for (auto pair = path.rbegin(); pair != path.rend(); ++pair)
            if (pair->second < highest) {
                breakPoint = pair->first;
                break;
            }
        return false;
    }

    std::vector<ObjectPtr> broken;
    const VQDBObjectInfoSet* references = object->get_RefObjects();
    if (references && !references->empty()) {
        if (!WriteStatus(object, Ordering::KRV_PARSED_ITEM))
            CLogWrapper::WriteTrace("\nCheckDependencies SetParam(OPT_SortStatus=KRV_PARSED_ITEM) FAILED\n");
        for (const auto& reference : ByIdOrder(references)) {
            const ObjectPtr target = MemberIndex::Find(all, reference.get());
            if (!target)
                continue;
            int weight = 0;
            if (!WeightReadable(object, target, &weight))
                continue;
            path.emplace_back(target, std::max(weight, path.back().second));
            const bool placed = CheckDependencies(path, all, result, target, breakPoint);
            path.pop_back();
            if (placed)
                continue;
            if (breakPoint.get() != object.get()) {
                if (!WriteStatus(object, Ordering::KRV_UNSORTED_ITEM))
                    CLogWrapper::WriteTrace("\nCheckDependencies SetParam(OPT_SortStatus=KRV_UNSORTED_ITEM) FAILED\n");
                return false;
            }
            // This is where the cycle breaks: the reference is not followed.
            // Within one parent it goes from the model; between tables it
            // stays, since it still says which table comes first.
            if (SameParent(target, object) &&
                std::find(broken.begin(), broken.end(), target) == broken.end())
                broken.push_back(target);
        }
    }
    if (!WriteStatus(object, Ordering::KRV_SORTED_ITEM))
        CLogWrapper::WriteTrace("\nCheckDependencies SetParam(OPT_SortStatus=KRV_SORTED_ITEM) FAILED\n");
    result.push_back(object);
    for (const auto& target : broken)
        object->RefObjects_erase(target);
    return true;
}

VQDBObjectInfoList Morvane::SortByTables(VQDBObjectInfoList list)
{
    VQDBObjectInfoList result;
    const MemberIndex index(list);
    for (const auto& object : list)
        if (ObjectTableP(object)) {
            SortRefs(list, result, object);
            SortBackRefs(list, result, object);
        }
    ResetStatuses(list, "\nnSortByTables SetParam(OPT_SortStatus=KRV_UNSORTED_ITEM) FAILED\n");
    return result;
}

void Morvane::SortRefs(VQDBObjectInfoList& all, VQDBObjectInfoList& result, std::shared_ptr<IVQDBObjectInfo> object)
{
    const VQDBObjectInfoSet* references = object->get_RefObjects();
    if (!references)
        return;
    // Marked while its references are visited, so that references of one
    // parent that still form a cycle end instead of recursing for ever.
    WriteStatus(object, Ordering::KRV_PARSED_ITEM);
    int status = Ordering::KRV_SORTED_ITEM;
    const bool table = ObjectTableP(object);
    for (const auto& reference : ByIdOrder(references)) {
        const ObjectPtr target = MemberIndex::Find(all, reference.get());
        if (!target || !WeightReadable(object, target) || ReadStatus(target) != Ordering::KRV_UNSORTED_ITEM)
            continue;
        if (SameParent(target, object))
            SortRefs(all, result, target);
        else if (!table)
            status = Ordering::KRV_DEFERRED_ITEM;
    }
    WriteStatus(object, status);
    if (status == Ordering::KRV_SORTED_ITEM)
        result.push_back(object);
}

void Morvane::SortBackRefs(VQDBObjectInfoList& all, VQDBObjectInfoList& result,
                           std::shared_ptr<IVQDBObjectInfo> object)
{
    const VQDBObjectInfoSet* referrers = object->get_BackRefObjects();
    if (!referrers)
        return;
    for (const auto& referrer : ByIdOrder(referrers)) {
        const ObjectPtr source = MemberIndex::Find(all, referrer.get());
        if (!source || !WeightReadable(source, object))
            continue;
        const int status = ReadStatus(source);
        if (status == Ordering::KRV_SORTED_ITEM)
            continue;
        if (SameParent(source, object)) {
            if (status == Ordering::KRV_DEFERRED_ITEM)
                continue;
            SortRefs(all, result, source);
            SortBackRefs(all, result, source);
        } else if (status == Ordering::KRV_DEFERRED_ITEM) {
            result.push_back(source);
            WriteStatus(source, Ordering::KRV_SORTED_ITEM);
        }
    }
}
