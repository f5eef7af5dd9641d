#include "OptionManager.h"

#include <QFile>
#include <QMessageBox>
#include <QSaveFile>
#include <QTextStream>
#include <QWizard>

#include <fcntl.h>
#include <unistd.h>

OptionManager* OptionManager::getInstance(QString const&, QWizard*)
{
    static OptionManager manager;
    return &manager;
}

void OptionManager::setIniFilePath(QString const& path)
{
    m_path = path;
}

QString OptionManager::iniFilePath() const
{
    return m_path;
}

void OptionManager::readIniFile()
{
    m_valid = true;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    QString section;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            section = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0 || section.isEmpty()) {
            m_valid = false;
            QMessageBox::critical(nullptr, "Velmora Morvane Wizard",
                                  QString("The options file %1 cannot be read.").arg(m_path));
            return;
        }
        const QString key = line.left(eq).trimmed();
        m_values[key] = line.mid(eq + 1).trimmed();
        m_sections[key] = section;
    }
}

bool OptionManager::isValidIni() const
{
    return m_valid;
}

bool OptionManager::writeIniFile()
{
    if (!writeFile()) {
        QMessageBox::critical(nullptr, "Velmora Morvane Wizard",
                              QString("Options file %1 couldn't be written.").arg(m_path));
        return false;
    }
    return true;
}

bool OptionManager::writeFile()
{
    // The file may hold passwords: it is owner-only before anything is
    // written, and the saved copy keeps the permissions of the file it replaces.
    if (QFile::exists(m_path)) {
        if (!QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return false;
    } else {
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        ::close(fd);
    }
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&file);
    out << "[common]\n";
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        out << it.key() << "=" << it.value() << "\n";
    out.flush();
    return file.commit();
}

QString OptionManager::getOptionValue(QString name, QString fallback) const
{
    return m_values.value(name, fallback);
}

bool OptionManager::setOptionValue(QString name, QString value)
{
    m_values[name] = value;
    return true;
}

QString OptionManager::wzdName(QString section, QString key) const
{
    return m_sections.value(key) == section && !section.isEmpty() ? key : QString();
}
