#include "shell/DMWzdLogger.h"

#include "files/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace MorvaneDMWzd {

std::atomic<int> DMWzdLogger::s_descriptor{-1};

DMWzdLogger& DMWzdLogger::getInstance()
{
    static DMWzdLogger logger;
    return logger;
}

DMWzdLogger::~DMWzdLogger()
{
    s_descriptor = -1;
    delete m_stream;
}

bool DMWzdLogger::open(QString const& path, QFlags<QIODeviceBase::OpenModeFlag> mode)
{
    // Whatever became of its file (a folder removed since), an open trace
    // is closed first: an open file cannot take another name.
    if (m_file.isOpen()) {
        s_descriptor = -1;
        m_file.close();
    }
    // The trace is the owner's alone (0600) whatever the umask, and a link
    // planted at its name is replaced, never written through.
    const int flags = O_WRONLY | (mode.testFlag(QIODevice::Append) ? O_APPEND : O_TRUNC);
    const int fd = Vqe::OpenOutputDescriptor(QFile::encodeName(path).toStdString(), flags, 0600);
    if (fd < 0)
        return false;
    if (::fchmod(fd, 0600) != 0) {
        ::close(fd);
        return false;
    }
    m_file.setFileName(path);
    if (!m_file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    delete m_stream;
    m_stream = new QTextStream(&m_file);
    s_descriptor = m_file.handle();
    return true;
}

DMWzdLogger& DMWzdLogger::operator<<(char const* text)
{
    if (m_stream) {
        *m_stream << text;
        m_stream->flush();
    }
    return *this;
}

DMWzdLogger& DMWzdLogger::operator<<(QString const& text)
{
    if (m_stream) {
        *m_stream << text;
        m_stream->flush();
    }
    return *this;
}

} // namespace MorvaneDMWzd
