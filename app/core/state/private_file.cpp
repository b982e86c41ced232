#include "private_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace kivo::state {

namespace {

QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

bool makePath(const QString& dir)
{
    if (QFileInfo(dir).isDir())
        return true;
    const QString parent = QFileInfo(dir).absolutePath();
    if (parent != dir && !makePath(parent))
        return false;
    // Created 0700 at once: a chmod afterwards would leave a moment in which others may enter.
    return ::mkdir(QFile::encodeName(dir).constData(), 0700) == 0 || (errno == EEXIST && QFileInfo(dir).isDir());
}

} // namespace

QString makePrivateFolder(const QString& path)
{
    const QString dir = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!makePath(dir))
        return u"Could not create %1: %2"_s.arg(dir, systemError());
    // The folder itself is ours whoever made it: one that others may enter or read is closed.
    struct stat st {};
    if (::stat(QFile::encodeName(dir).constData(), &st) != 0)
        return u"Could not create %1: %2"_s.arg(dir, systemError());
    if ((st.st_mode & 07777) != 0700 && ::chmod(QFile::encodeName(dir).constData(), 0700) != 0)
        return u"Could not make %1 private: %2"_s.arg(dir, systemError());
    return {};
}

QString writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    const QString dir = info.absolutePath();
    if (QString error = makePrivateFolder(dir); !error.isEmpty())
        return error;
    // QTemporaryFile creates the file with mode 0600 whatever the umask, in the target's own
    // folder so that the rename stays on one file system.
    QTemporaryFile tmp(dir + "/."_L1 + info.fileName() + ".XXXXXX"_L1);
    if (!tmp.open())
        return u"Could not write %1: %2"_s.arg(path, tmp.errorString());
    if (tmp.write(bytes) != bytes.size() || !tmp.flush())
        return u"Could not write %1: %2"_s.arg(path, tmp.errorString());
    if (::fsync(tmp.handle()) != 0)
        return u"Could not write %1: %2"_s.arg(path, systemError());
    if (std::rename(QFile::encodeName(tmp.fileName()).constData(), QFile::encodeName(info.absoluteFilePath()).constData()) != 0)
        return u"Could not write %1: %2"_s.arg(path, systemError());
    tmp.setAutoRemove(false);
    return {};
}

} // namespace kivo::state
