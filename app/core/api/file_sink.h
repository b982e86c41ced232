#pragma once
// The body of a download written to disk as it arrives, so a long recording never sits whole
// in memory: into a private temporary file beside the target, which takes the target's name
// only once the body is complete (a reader never finds half a recording under that name).
#include <QByteArray>
#include <QString>
#include <memory>

class QTemporaryFile;

namespace kivo::api {

class FileSink {
public:
    explicit FileSink(QString target);
    ~FileSink(); // an uncommitted temporary file is removed

    // Appends bytes; false once a write has failed (error() says what).
    bool write(const QByteArray& bytes);
    qint64 size() const { return m_size; }
    // Flushes to disk and renames the file into place; "" or what failed.
    QString commit();
    QString error() const { return m_error; }

private:
    bool open();

    QString m_target;
    std::unique_ptr<QTemporaryFile> m_file;
    qint64 m_size = 0;
    QString m_error;
};

} // namespace kivo::api
