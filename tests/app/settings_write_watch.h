#pragma once

#include <QString>
#include <QStringList>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/fanotify.h>
#include <unistd.h>

// Records every version of the files written in a folder, in the order they were written,
// from the moment it is made. Each version is read through the descriptor the kernel hands
// over with the event, so a version that a later write replaced is still there to read.
// Needs CAP_SYS_ADMIN; isWatching() says whether it got it.
class SettingsWriteWatch
{
public:
    explicit SettingsWriteWatch(const QString &folder)
        : m_fan(fanotify_init(FAN_CLASS_NOTIF | FAN_NONBLOCK | FAN_CLOEXEC, O_RDONLY))
    {
        if (m_fan >= 0
            && fanotify_mark(m_fan, FAN_MARK_ADD, FAN_CLOSE_WRITE | FAN_EVENT_ON_CHILD, AT_FDCWD,
                             folder.toLocal8Bit().constData())
                != 0) {
            ::close(m_fan);
            m_fan = -1;
        }
    }
    ~SettingsWriteWatch()
    {
        if (m_fan >= 0)
            ::close(m_fan);
    }
    SettingsWriteWatch(const SettingsWriteWatch &) = delete;
    SettingsWriteWatch &operator=(const SettingsWriteWatch &) = delete;

    bool isWatching() const { return m_fan >= 0; }

    // The distinct contents written so far, oldest first; lock files are left out.
    QStringList versions()
    {
        alignas(fanotify_event_metadata) char buffer[16384];
        ssize_t length;
        while ((length = ::read(m_fan, buffer, sizeof buffer)) > 0) {
            auto *event = reinterpret_cast<fanotify_event_metadata *>(buffer);
            for (; FAN_EVENT_OK(event, length); event = FAN_EVENT_NEXT(event, length)) {
                if (event->fd < 0)
                    continue;
                if (!nameOf(event->fd).contains(QLatin1String(".lock"))) {
                    const QString content = contentOf(event->fd);
                    if (!content.isEmpty()
                        && (m_versions.isEmpty() || m_versions.last() != content))
                        m_versions.append(content);
                }
                ::close(event->fd);
            }
        }
        return m_versions;
    }

private:
    static QString nameOf(int fd)
    {
        char target[4096] = {};
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t size = ::readlink(link.c_str(), target, sizeof target - 1);
        return QString::fromLocal8Bit(target, size > 0 ? size : 0);
    }
    static QString contentOf(int fd)
    {
        std::string content;
        char chunk[4096];
        ssize_t size;
        off_t offset = 0;
        while ((size = ::pread(fd, chunk, sizeof chunk, offset)) > 0) {
            content.append(chunk, std::size_t(size));
            offset += size;
        }
        return QString::fromStdString(content);
    }

    int m_fan;
    QStringList m_versions;
};
