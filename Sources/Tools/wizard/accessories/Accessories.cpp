#include "accessories/Accessories.h"

#include "catalogues/XmlTargetReader.h"
#include "model/DMAbstractObject.h"
#include "strings/U8CString.h"

#include "files/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPixmap>

#include <algorithm>
#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace MorvaneDMWzd {

const std::array<const char*, 14> g_DbObjectTypes = {
    "Tables",   "Views",    "Stored Procedures", "Functions", "Triggers",   "Packages", "User Accounts",
    "User Defined Types", "Sequences", "Synonyms", "Macros", "Exceptions", "Events", "Java",
};

QIcon getIcon(QString name, bool single)
{
    const int s = single ? 1 : 0;
    int n = -1;
    if (name == "Database" || name == "Macros")
        n = 1;
    else if (name == "Tables")
        n = 3 + s;
    else if (name == "Packages")
        n = 9 + s;
    else if (name == "Stored Procedures" || name == "StoredProcedures")
        n = 12 - s;
    else if (name == "Functions")
        n = 13 + s;
    else if (name == "Views")
        n = 15 + s;
    else if (name == "Triggers")
        n = 17 + s;
    else if (name == "User Accounts" || name == "User Defined Types" || name == "UserAccounts" ||
             name == "UserDefinedTypes")
        n = 20 - s;
    else if (name == "Sequences")
        n = 22 + s;
    else if (name == "Synonyms")
        n = 23 - s;
    else if (name == "Exceptions")
        n = 0;
    else if (name == "Events")
        n = 25;
    else if (name == "Java")
        n = 27;
    if (n < 0)
        return QIcon();
    const QPixmap strip(":/images/tree.bmp");
    return QIcon(strip.copy(16 * n, 0, 16, 16));
}

namespace accessories {

std::map<QString, std::pair<QString, QString>> BinOptions;

QString boolToTF(bool value)
{
    return value ? "true" : "false";
}

QString boolToYN(bool value)
{
    return value ? "Yes" : "No";
}

bool textToBool(const QString& text)
{
    return text.compare("YES", Qt::CaseInsensitive) == 0 || text.compare("TRUE", Qt::CaseInsensitive) == 0;
}

QString textToYN(const QString& text)
{
    return textToBool(text) ? "Yes" : "No";
}

QString VQDBCstringToQString(Vqe::U8CString& text)
{
    const std::wstring wide = text.toWide();
    return QString::fromWCharArray(wide.c_str());
}

void setExistingFile(QWidget* parent, QLineEdit* edit, QString caption, QString filter)
{
    const QString file = QFileDialog::getOpenFileName(parent, caption, edit->text(), filter);
    if (!file.isEmpty())
        edit->setText(QDir::toNativeSeparators(file));
}

void setExistingDir(QWidget* parent, QLineEdit* edit, QString caption)
{
    const QString dir = QFileDialog::getExistingDirectory(parent, caption, edit->text(),
                                                          QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (!dir.isEmpty())
        edit->setText(QDir::toNativeSeparators(dir));
}

bool mkpath(QString path, mode_t mode)
{
    if (path.isEmpty())
        return false;
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    const QStringList parts = clean.split('/', Qt::SkipEmptyParts);
    QString at;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        at += "/" + parts[i];
        const QByteArray name = QFile::encodeName(at);
        const mode_t wanted = i + 1 == parts.size() ? mode : mode_t(0755);
        if (::mkdir(name.constData(), 0700) == 0) {
            // Made here: its mode is set as a whole, so no umask (000 or
            // 077) decides who may write in it.
            if (::chmod(name.constData(), wanted) != 0)
                return false;
            continue;
        }
        if (errno != EEXIST)
            return false;
    }
    struct stat status {};
    return ::stat(QFile::encodeName(clean).constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool writeWholeFile(QString const& path, QByteArray const& bytes, mode_t mode, QString* error)
{
    std::string why;
    if (Vqe::WriteWholeFile(QFile::encodeName(path).toStdString(), std::string_view(bytes.constData(), bytes.size()),
                            mode, &why))
        return true;
    if (error)
        *error = QString::fromLocal8Bit(why.c_str());
    return false;
}

QString folderOthersCanChange(QString const& folder)
{
    if (folder.isEmpty())
        return {};
    QString at = QDir::cleanPath(QDir(folder).absolutePath());
    while (true) {
        struct stat status {};
        if (::stat(QFile::encodeName(at).constData(), &status) == 0 && S_ISDIR(status.st_mode)) {
            const bool writable = (status.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (status.st_mode & S_ISVTX) == 0;
            if (writable)
                return QDir::toNativeSeparators(at);
        }
        if (at == "/" || at.isEmpty())
            return {};
        const qsizetype slash = at.lastIndexOf('/');
        at = slash <= 0 ? QStringLiteral("/") : at.left(slash);
    }
}

static QString withoutBlanks(QString text)
{
    return text.remove(' ');
}

int objectIndex(QString name)
{
    const QString key = withoutBlanks(name);
    for (std::size_t i = 0; i < g_DbObjectTypes.size(); ++i) {
        if (withoutBlanks(QString::fromLatin1(g_DbObjectTypes[i])) == key)
            return static_cast<int>(i);
    }
    return -1;
}

bool containsGroup(QString tag)
{
    return objectIndex(tag) >= 0;
}

QString typeNameByTag(QString tag)
{
    const int index = objectIndex(tag);
    return index >= 0 ? QString::fromLatin1(g_DbObjectTypes[index]) : withoutBlanks(tag);
}

bool dmRootObjectLessThan(const DMAbstractObject* a, const DMAbstractObject* b)
{
    return objectIndex(a->attribute(DMAbstractObject::AttrName).toString()) <
           objectIndex(b->attribute(DMAbstractObject::AttrName).toString());
}

bool dmAbstractObjectLessThan(const DMAbstractObject* a, const DMAbstractObject* b)
{
    const QString an = a->attribute(DMAbstractObject::AttrTargetName).toString();
    const QString bn = b->attribute(DMAbstractObject::AttrTargetName).toString();
    const int order = an.compare(bn, Qt::CaseInsensitive);
    if (order != 0)
        return order < 0;
    if (a->isOverloadedObject() && b->isOverloadedObject())
        return a->attribute(DMAbstractObject::AttrSpecificName).toString().toLower() <
               b->attribute(DMAbstractObject::AttrSpecificName).toString().toLower();
    return false;
}

void initBinOptions()
{
    if (!BinOptions.empty())
        return;
    XmlTargetReader reader(":/options/targetdirections.xml");
    BinOptions = reader.getBinOptions();
}

QString getWizardOptionName(const QString& dbmsName)
{
    const auto it = BinOptions.find(dbmsName);
    return it == BinOptions.end() ? QString() : it->second.first;
}

QString getImportToolFilename(const QString& dbmsName)
{
    const auto it = BinOptions.find(dbmsName);
    return it == BinOptions.end() ? QString() : it->second.second;
}

std::vector<QString> getWizardOptionNames()
{
    std::vector<QString> names;
    for (const auto& [dbms, option] : BinOptions)
        names.push_back(option.first);
    return names;
}

QString getEditionStr(bool bold, bool registeredMark)
{
    const QString version = QString("%0.%1.%2.%3").arg(10).arg(48).arg(7876).arg(0);
    QString product = bold ? "<b>Morvane</b>" : "Morvane";
    if (registeredMark)
        product += QChar(0x00AE);
    QString title = "Velmora Morvane Wizard";
    title.replace("Morvane", product, Qt::CaseSensitive);
    return title + " " + version + " " + "(x64)";
}

} // namespace accessories
} // namespace MorvaneDMWzd

namespace VqQtApp::accessories {

std::string getThousandSeparatedNumber(unsigned long value, char separator)
{
    const std::string digits = std::to_string(value);
    std::string out;
    int copied = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        out.push_back(*it);
        if (++copied % 3 == 0)
            out.push_back(separator);
    }
    std::reverse(out.begin(), out.end());
    if (digits.size() % 3 == 0)
        out.erase(out.begin());
    return out;
}

} // namespace VqQtApp::accessories
