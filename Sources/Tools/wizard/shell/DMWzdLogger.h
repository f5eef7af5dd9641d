// The wizard's trace: one per process, writing the project's trace file.
#pragma once

#include <QFile>
#include <QIODeviceBase>
#include <QString>
#include <QTextStream>

#include <atomic>

namespace MorvaneDMWzd {

class DMWzdLogger {
public:
    static DMWzdLogger& getInstance();
    ~DMWzdLogger();

    bool open(QString const& path, QFlags<QIODeviceBase::OpenModeFlag> mode);
    // Written and flushed at once; dropped while no trace file is open.
    DMWzdLogger& operator<<(char const* text);
    DMWzdLogger& operator<<(QString const& text);

    // The descriptor of the open trace file (-1 when none), for the signal
    // handlers, which may only write(2) to it.
    static int descriptor() { return s_descriptor.load(); }

private:
    DMWzdLogger() = default;
    QFile m_file;
    QTextStream* m_stream = nullptr;
    static std::atomic<int> s_descriptor;
};

} // namespace MorvaneDMWzd
