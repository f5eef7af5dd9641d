// Small text and option helpers shared by the generator's units.
#pragma once

#include "access/CVQDBOptionWrapper.h"
#include "strings/U8CString.h"

#include <ctime>
#include <memory>
#include <optional>
#include <string>

class IMorvaneInternal;
class IVQDBObjectInfo;

namespace DDL {

class ScriptDialect;

// A text option of an object, a column or the run's session; empty when
// absent.
template <class Owner>
std::string OptionText(const Owner& owner, const char* name)
{
    Vqe::U8CString value;
    CVQDBOptionWrapper::GetParam(owner, name, value);
    return value.c_str();
}
std::string SessionText(IMorvaneInternal* morvane, const char* name);
// "1", or "Yes" in any letter case.
bool IsTrueText(const std::string& text);
std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// ctime's text, with its line feed.
std::string CTimeLine(time_t time);
std::string WithoutNewlines(std::string text);
void RemoveAll(std::string& text, const std::string& what);
std::string Trimmed(const std::string& text);
// The driver's output name of an object's table (flags false, true).
std::string OutTableName(IMorvaneInternal* morvane, const std::shared_ptr<IVQDBObjectInfo>& object);
// The name an import script's lines give the object: its log name, or where
// the run placed it when the script is the source's own DDL (the MySQL
// family into itself, whose target database is not the source's).
std::string ImportedName(IMorvaneInternal* morvane, const std::shared_ptr<IVQDBObjectInfo>& object);

// The head of a table script's usage text: the rule, "How to use this
// script:" and one entry for each word the script takes in the run's import
// order (`dataOnly`: the data alone; `ddlOnly`: a Ready run's DDL alone),
// then the foreign-key word when the table has a foreign-key file.
std::string TableScriptUsage(const ScriptDialect& dialect, const std::string& shownName, short importOrder,
                             bool dataOnly, bool ddlOnly, bool foreignKeys);

// The converter plug-in's translator information goes to the driver, with
// the script's name when one is given. The plug-in's interface
// (IVQDBSQLConverter2) is not declared in this tree yet: until it is, the
// driver has no converter to ask and these do nothing.
void HandOverTranslatorInfo(IMorvaneInternal* morvane, std::optional<bool> ddlName);
void SwitchOffTranslatorDevelopmentMode(IMorvaneInternal* morvane);

} // namespace DDL
