// Small helpers that many wizard parts share: word booleans, object-type
// group names, tree sorting and icons, ODBC character columns, the client
// tools of the targets and the title text.
#pragma once

#include <sys/types.h>

#include <QIcon>
#include <QString>
#include <QVarLengthArray>

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

class QLineEdit;
class QWidget;

namespace Vqe {
class U8CString;
}

namespace MorvaneDMWzd {

class DMAbstractObject;

// The object-type groups; the index orders the groups everywhere.
extern const std::array<const char*, 14> g_DbObjectTypes;

// The tree icon of a group, or of one object of it when single is set.
QIcon getIcon(QString name, bool single);

namespace accessories {

QString boolToTF(bool value);
QString boolToYN(bool value);
bool textToBool(const QString& text);
QString textToYN(const QString& text);
QString VQDBCstringToQString(Vqe::U8CString& text);

void setExistingFile(QWidget* parent, QLineEdit* edit, QString caption, QString filter);
void setExistingDir(QWidget* parent, QLineEdit* edit, QString caption);
// The folder at path and its missing parents. A folder made here gets its
// mode as given, whatever the umask: the leaf `mode`, a parent 0755; a
// folder that is there already is left as it is. False when one cannot be
// made or path is no folder.
bool mkpath(QString path, mode_t mode = 0755);

// bytes as the whole file at path, with the mode given whatever the umask
// (0600 for what holds a secret or what the import reads or runs): written
// beside it and renamed over it, never through a link planted at its name.
// False on failure, with `error` (when given) naming the file and the step.
bool writeWholeFile(QString const& path, QByteArray const& bytes, mode_t mode, QString* error = nullptr);

// The first folder from `folder` up to the root that a user other than its
// owner could change things in (written by the group or others, without
// the sticky bit that keeps others from renaming what they do not own);
// empty when there is none. What stands in such a folder could be swapped by another
// user before the wizard runs it.
QString folderOthersCanChange(QString const& folder);

// The three compare with every blank removed, letter case included.
bool containsGroup(QString tag);
QString typeNameByTag(QString tag);
int objectIndex(QString name);

bool dmRootObjectLessThan(const DMAbstractObject* a, const DMAbstractObject* b);
bool dmAbstractObjectLessThan(const DMAbstractObject* a, const DMAbstractObject* b);

// One character column (0-based) of the current row of an ODBC statement;
// the null string for NULL, an unknown length or a driver error.
QString qGetStringData(void* statement, int column, qint64 columnSize, bool utf8);
QString fromSQLTCHAR(const QVarLengthArray<unsigned char, 256>& buffer, qint64 size);

// dbmsName -> (client-tool folder option, tool file name), filled once.
extern std::map<QString, std::pair<QString, QString>> BinOptions;
void initBinOptions();
QString getWizardOptionName(const QString& dbmsName);
QString getImportToolFilename(const QString& dbmsName);
std::vector<QString> getWizardOptionNames();

QString getEditionStr(bool bold, bool registeredMark);

} // namespace accessories
} // namespace MorvaneDMWzd

namespace VqQtApp::accessories {
std::string getThousandSeparatedNumber(unsigned long value, char separator);
}
