/*
 * Implements the element tree and the listing of database objects in it. Children and items are
 * created on first request with their parent as owner, and each setter then calls Update, which
 * climbs from owner to owner. Creating an element is silent; writing to it is not. The listing
 * function relies on both to build one entry per object.
 */
#include "report/DataModelElement.h"

#include "interfaces/IVQDBObjectInfo.h"
#include "report/DataModelForAnOutside.h"

bool CDataModelElement::IsExist(const char* name)
{
    // A null name is treated as the empty name, here and in Get, because a string_view can't be
    // built from null.
    return m_children.find(std::string_view(name ? name : "")) != m_children.end();
}

IDataModelElement* CDataModelElement::Get(const char* name)
{
    const std::string_view key(name ? name : "");
    auto found = m_children.find(key);
    if (found == m_children.end())
        found = m_children.emplace(std::string(key), std::make_shared<CDataModelElement>(this)).first;
    return found->second.get();
}

void CDataModelElement::SetValue(unsigned long value)
{
    m_number = value;
    Update();
}

void CDataModelElement::Increase(unsigned long value)
{
    m_number = value;
    Update();
}

void CDataModelElement::SetString(const Vqe::U8CString& text)
{
    m_text = text;
    Update();
}

void CDataModelElement::Append(const Vqe::U8CString& text)
{
    if (!text.IsEmpty())
        m_text += text;
    // Runs for an empty text as well, so each call notifies once.
    Update();
}

IDataModelElement* CDataModelElement::GetValue(unsigned long index)
{
    // An index beyond the end isn't kept: with 2 items, asking for 5 appends the new one at 2.
    if (index < m_items.size())
        return m_items[index].get();
    m_items.push_back(std::make_shared<CDataModelElement>(this));
    return m_items.back().get();
}

IDataModelElement* CDataModelElement::FindByValue(unsigned long value)
{
    for (const auto& item : m_items) {
        auto* number = dynamic_cast<IDataModelElementNumber*>(item.get());
        if (!number)
            throw std::invalid_argument("fail !  DataModelElement incorrect cast!!");
        // The first match wins; a new item already carries number 0, so a search for 0 finds it.
        if (number->GetValue() == value)
            return item.get();
    }
    return nullptr;
}

void CDataModelElement::Update()
{
    if (m_owner)
        m_owner->Update();
}

void CommonDataModelForAnOutside::AddDBObjectToDataModelElement(const std::weak_ptr<IDataModelForAnOutside>& model,
                                                                int type,
                                                                const std::shared_ptr<IVQDBObjectInfo>& object)
{
    const auto locked = model.lock();
    if (!locked || !object)
        return;
    IDataModelElement* root = locked->Root(obj_info);
    if (!root)
        return;
    auto* list = root->Get(objects)->cast<IDataModelElementArray>();
    if (!list)
        return;
    // The object's address serves as its key and is stored as the entry's own number, which is
    // what FindByValue compares.
    const auto key = static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(object.get()));
    if (list->FindByValue(key))
        return;
    // The current size is one past the last index, so this call appends.
    IDataModelElement* entry = list->GetValue(list->GetSize());
    auto* entryNumber = entry->cast<IDataModelElementNumber>();
    if (!entryNumber)
        return;
    entryNumber->SetValue(key);

    const Vqe::U8CString schema = object->get_SchemaName();
    const Vqe::U8CString name = object->get_ObjectName();
    Vqe::U8CString text = name;
    // Without a schema the name stands alone, with no leading dot.
    if (!schema.IsEmpty()) {
        text = schema;
        text += ".";
        text += name;
    }
    // Trims the joined text only at its ends: "hr" and " emp " give "hr. emp".
    text.Trim();

    auto* nameText = entry->Get("name")->cast<IDataModelElementString>();
    if (!nameText)
        return;
    nameText->SetString(text);
    auto* typeNumber = entry->Get("type")->cast<IDataModelElementNumber>();
    if (!typeNumber)
        return;
    // Going through long sign-extends a negative type: -1 is stored as the largest unsigned long.
    typeNumber->SetValue(static_cast<unsigned long>(static_cast<long>(type)));
    auto* status = entry->Get("status")->cast<IDataModelElementNumber>();
    if (!status)
        return;
    status->SetValue(0);
}
