#pragma once
// Writing our own files: readable only by the user, and never seen half-written.
#include <QByteArray>
#include <QString>

namespace kivo::state {

// Replaces the file at `path` with `bytes`: a temporary file beside it is written, flushed to
// disk and renamed over it, so a reader finds the old content or the new, never a mix. The file
// ends with mode 0600 in a folder made private as makePrivateFolder does. Returns "" or what
// failed; on failure the old file stays untouched and no temporary file is left behind.
QString writeFileAtomically(const QString& path, const QByteArray& bytes);

// Creates the folder and any missing folders above it, each with mode 0700; the folder itself
// ends with mode 0700 also when it existed with another, while folders above it that existed
// are left as they are. Returns "" or what failed.
QString makePrivateFolder(const QString& path);

} // namespace kivo::state
