/*
 * Converts between the text kept by a JsonStore and ordered JSON objects. Both read and write go
 * through m_file.update, so a read takes its turn among the writes. The static forms work on a
 * path directly and do not pass through that queue.
 */
#include "preference_store.h"

#include <QDir>
#include <QStandardPaths>

namespace kivo::l10n {

namespace {

OrderedJsonObject objectIn(const QByteArray& text)
{
    // Text that does not parse to an object counts as an empty one, so callers need no error path.
    return OrderedJsonObject::parse(text).value_or(OrderedJsonObject{});
}

} // namespace

// An empty folder must give an empty path: joined with the file name, it would point into the
// working directory.
PreferenceStore::PreferenceStore(QString folder, QString fileName, QObject* parent)
    : QObject(parent)
    , m_file(folder.isEmpty() ? QString() : QDir(folder).filePath(fileName))
{
    connect(&m_file, &state::JsonStore::idle, this, &PreferenceStore::idle);
}

PreferenceStore::~PreferenceStore() = default;

QString PreferenceStore::appDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

OrderedJsonObject PreferenceStore::readFile(const QString& path)
{
    return objectIn(state::JsonStore::readText(path));
}

bool PreferenceStore::writeFile(const QString& path, const OrderedJsonObject& object)
{
    // An empty result from writeText is reported as success.
    return state::JsonStore::writeText(path, object.toCompactJson()).isEmpty();
}

void PreferenceStore::read(std::function<void(const OrderedJsonObject&)> done)
{
    // The updater returns no new text, so this pass only reads.
    m_file.update([](const QByteArray&) { return std::optional<QByteArray>(); },
        [done = std::move(done)](const QByteArray& text) {
            if (done)
                done(objectIn(text));
        });
}

void PreferenceStore::write(const OrderedJsonObject& pairs, std::function<void()> done)
{
    m_file.update(
        [pairs](const QByteArray& current) {
            OrderedJsonObject object = objectIn(current);
            // Merging language = "fa" into {"language":"en","languageChosen":true} replaces the
            // first value and leaves the second key and the order as they were.
            object.merge(pairs);
            return std::optional<QByteArray>(object.toCompactJson());
        },
        [done = std::move(done)](const QByteArray&) {
            if (done)
                done();
        });
}

} // namespace kivo::l10n
