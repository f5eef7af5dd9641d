#include "model/TargetTypeCheck.h"

#include "datatypes/DataTypeLookups.h"
#include "datatypes/DataTypeRegistry.h"
#include "dbms/DbInfo.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

#include <utility>

namespace MorvaneDMWzd {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("MorvaneDMWzd::TargetTypeCheck", text);
}

QString targetName(const DB_VERSION_INFO& target)
{
    const QString name = QString::fromUtf8(VQDB::CDbInfo().findDbInfo(target).visibleName.c_str());
    return name.isEmpty() ? tr("The target") : name;
}

// One entry of a bracketed list: a size (Oracle's "20 CHAR" among them), a
// word such as MAX, or a quoted value (an ENUM's).
bool isParameter(const QString& item)
{
    static const QRegularExpression size("^[0-9]+( [A-Za-z]+)?$");
    static const QRegularExpression word("^[A-Za-z_][A-Za-z_0-9]*$");
    static const QRegularExpression quoted("^'([^']|'')*'$");
    return size.match(item).hasMatch() || word.match(item).hasMatch() || quoted.match(item).hasMatch();
}

// The shape of a declaration: a name of words, then any number of bracketed
// lists each after a word, words between and after them, and array brackets
// at the end. Empty when the text has it.
QString shapeRefusal(const QString& text)
{
    if (!text.at(0).isLetter() || text.at(0).unicode() > 127)
        return tr("A type begins with its name.");
    // The entries of the open bracketed list: a comma in a quoted value
    // separates none.
    QStringList items;
    QString item;
    bool open = false;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text.at(at);
        if (open && c == '\'') {
            // A quoted value runs to its closing quote; a doubled one is a
            // quote of the value.
            item += c;
            for (++at; at < text.size(); ++at) {
                item += text.at(at);
                if (text.at(at) == '\'' && (at + 1 >= text.size() || text.at(at + 1) != '\''))
                    break;
                if (text.at(at) == '\'')
                    item += text.at(++at);
            }
            if (at >= text.size())
                return tr("A quoted value of the type has no closing quote.");
            continue;
        }
        if (c == '(') {
            if (open)
                return tr("The brackets of the type do not match.");
            const QString before = text.left(at).trimmed();
            if (before.isEmpty() || !before.back().isLetterOrNumber())
                return tr("A bracketed list of a type follows a word.");
            open = true;
            items.clear();
            item.clear();
            continue;
        }
        if (open && c == ',') {
            items << item;
            item.clear();
            continue;
        }
        if (c == ')') {
            if (!open)
                return tr("The brackets of the type do not match.");
            open = false;
            items << item;
            for (const QString& entry : std::as_const(items)) {
                if (!isParameter(entry.trimmed()))
                    return tr("\"%1\" is no size or value of a type.").arg(entry.trimmed());
            }
            continue;
        }
        if (open) {
            item += c;
            continue;
        }
        const bool plain = c.unicode() < 128 && (c.isLetterOrNumber() || c == '_' || c == ' ');
        if (!plain && c != '[' && c != ']')
            return tr("\"%1\" has no place in a type outside its brackets.").arg(c);
    }
    if (open)
        return tr("The brackets of the type do not match.");
    // Array brackets close the declaration, each pair empty or a size.
    static const QRegularExpression arrays("^[^\\[\\]]*(\\[[0-9]*\\])*$");
    if (!arrays.match(text).hasMatch())
        return tr("The square brackets of the type do not match.");
    return {};
}

// The name a type table keys a declaration by: upper case, sizes emptied
// to "()" (the core's own key form), blanks single.
QString key(const QString& text, const DB_VERSION_INFO& target)
{
    const Vqe::U8CString folded = VQDB::NormalizeTypeName(Vqe::U8CString(text.toUtf8().constData()), target);
    return QString::fromUtf8(folded.c_str()).simplified();
}

// Whether the target knows the declaration's name: its own type table
// (with the sizes' place or without it, as the table spells the name), or
// a type the core's mapping writes into it.
bool knownName(const QString& written, const DB_VERSION_INFO& target)
{
    static const QRegularExpression sizes("\\s*\\([^)]*\\)");
    static const QRegularExpression arrays("(\\[[0-9]*\\])+$");
    static const QRegularExpression attributes("(\\s+(UNSIGNED|SIGNED|ZEROFILL))+$",
                                               QRegularExpression::CaseInsensitiveOption);
    QString declaration = written;
    // The MySQL family's attributes of a number type follow its name.
    const bool mysqlFamily = target.dbmsType == VQDB_DB_MySQL || target.dbmsType == VQDB_DB_MARIADB;
    if (mysqlFamily)
        declaration.remove(attributes);
    QStringList forms = {declaration, QString(declaration).remove(sizes).simplified()};
    if (arrays.match(declaration).hasMatch()) {
        // An array of a known type is known.
        const QString element = QString(declaration).remove(arrays);
        forms << element << QString(element).remove(sizes).simplified();
    }
    // The MySQL family's lists of values, which its type table leaves out
    // (no size range describes them).
    static const QRegularExpression valueLists("^(ENUM|SET)\\s*\\(", QRegularExpression::CaseInsensitiveOption);
    if (mysqlFamily && valueLists.match(declaration).hasMatch())
        return true;
    QStringList keys;
    for (const QString& form : std::as_const(forms)) {
        if (form.isEmpty())
            continue;
        if (VQDB::DBMSToVQDBDataType(target, Vqe::U8CString(form.toUtf8().constData())) != -1)
            return true;
        // MariaDB as a target of its own reads the type table of MariaDB
        // as a MySQL edition.
        if (target.dbmsType == VQDB_DB_MARIADB && !VQDB::HasOwnDBMSDataTypeParamsList(target)) {
            DB_VERSION_INFO edition = target;
            edition.dbmsType = VQDB_DB_MySQL;
            edition.dbmsSubType = VQDB_MySQL_FOR_MariaDB;
            if (VQDB::DBMSToVQDBDataType(edition, Vqe::U8CString(form.toUtf8().constData())) != -1)
                return true;
        }
        keys << key(form, target);
    }
    for (const SVQDBToDBMSDataType& row : VQDB::GetVQDBToDBMSDataTypeList(target)) {
        const QString written = QString::fromUtf8(row.typeName ? row.typeName : "");
        if (written.isEmpty())
            continue;
        const QString rowKey = key(written, target);
        const QString bare = QString(written).remove(sizes).simplified().toUpper();
        for (const QString& k : std::as_const(keys))
            if (k == rowKey || k == bare)
                return true;
    }
    return false;
}

} // namespace

QString targetTypeRefusal(const QString& type, const DB_VERSION_INFO& target)
{
    const QString text = type.simplified();
    if (text.isEmpty())
        return tr("The target type is empty.");
    if (QString refusal = shapeRefusal(text); !refusal.isEmpty())
        return refusal;
    // Without a target there is no table to look the name up in.
    if (target.dbmsType == kVQDBUnknownDatabaseType || knownName(text, target))
        return {};
    static const QRegularExpression sizes("\\s*\\([^)]*\\)");
    const QString name = QString(text).remove(sizes).simplified();
    return tr("%1 has no data type %2.").arg(targetName(target), name);
}

} // namespace MorvaneDMWzd
