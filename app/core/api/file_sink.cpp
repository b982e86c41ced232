#include "file_sink.h"

#include "core/state/private_file.h"

#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace kivo::api {

FileSink::FileSink(QString target)
    : m_target(std::move(target))
{
}

FileSink::~FileSink() = default;

bool FileSink::open()
{
    if (m_file)
        return true;
    const QFileInfo info(m_target);
    if (QString error = state::makePrivateFolder(info.absolutePath()); !error.isEmpty()) {
        m_error = error;
        return false;
    }
    // Mode 0600 whatever the umask, in the target's folder so the rename stays on one file system.
    auto file = std::make_unique<QTemporaryFile>(info.absolutePath() + "/."_L1 + info.fileName() + ".XXXXXX"_L1);
    if (!file->open()) {
        m_error = u"Could not write %1: %2"_s.arg(m_target, file->errorString());
        return false;
    }
    // Named at once (Qt may keep it nameless until asked), so the rename needs no second step.
    file->fileName();
    m_file = std::move(file);
    return true;
}

bool FileSink::write(const QByteArray& bytes)
{
    if (!m_error.isEmpty())
        return false;
    if (bytes.isEmpty())
        return true;
    if (!open())
        return false;
    // Straight to disk: what has arrived is never held back in a buffer of ours.
    if (m_file->write(bytes) != bytes.size() || !m_file->flush()) {
        m_error = u"Could not write %1: %2"_s.arg(m_target, m_file->errorString());
        return false;
    }
    m_size += bytes.size();
    return true;
}

QString FileSink::commit()
{
    if (!m_error.isEmpty())
        return m_error;
    if (!open())
        return m_error;
    if (!m_file->flush() || ::fsync(m_file->handle()) != 0)
        return u"Could not write %1: %2"_s.arg(m_target, QString::fromLocal8Bit(std::strerror(errno)));
    if (std::rename(QFile::encodeName(m_file->fileName()).constData(), QFile::encodeName(m_target).constData()) != 0)
        return u"Could not write %1: %2"_s.arg(m_target, QString::fromLocal8Bit(std::strerror(errno)));
    m_file->setAutoRemove(false);
    m_file.reset();
    return {};
}

} // namespace kivo::api
