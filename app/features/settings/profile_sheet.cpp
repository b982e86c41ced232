/*
 * Feeds the profile block from the session and the lines, and carries out its name, photo and copy
 * actions. A change in either provider rebuilds the shown fields in one pass and then signals it.
 * Name and photo changes go to the session's notifier, whose callbacks hold guarded pointers
 * because the model may be gone when they arrive. Photo upload and removal share one runner, which
 * owns the busy flag and turns the outcome into a toast or a failure text.
 */
#include "profile_sheet.h"

#include "core/api/failure_text.h"
#include "core/l10n/translation.h"
#include "core/platform/profile_photo.h"
#include "core/session/active_line.h"
#include "core/session/session_providers.h"
#include "profile_sheet_rules.h"
#include "settings_log.h"

#include <QClipboard>
#include <QDebug>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>

namespace kivo::settings {

namespace {

const QVariantMap doneToast;

const QString photoUnusable = QStringLiteral("The photo could not be used.");
const QString noPicker = QStringLiteral("Kivo can't show a file picker on this computer.");

// Where the desktop offers no file dialog of its own, Qt Quick draws one, built from modules of
// its own that an installation may lack (Qt.labs.folderlistmodel is a package of its own).
// Opened without them, that dialog fails to load and the next read of its choice crashes, so
// they are tried first in the engine that would build it.
bool quickFileDialogLoads(QQmlEngine& engine)
{
    // Only the imports matter here: nothing is created from the probe, and it does not become
    // ready when one of the modules fails to load.
    QQmlComponent probe(&engine);
    probe.setData("import QtQml\nimport QtQuick.Dialogs\nimport QtQuick.Dialogs.quickimpl\n"
                  "import Qt.labs.folderlistmodel\nQtObject {}\n",
        QUrl());
    if (probe.isReady())
        return true;
    qCWarning(settingsLog).noquote() << "no file picker can open:" << probe.errorString().trimmed();
    return false;
}

QVariantMap row(const QString& kind, const QString& title, const QString& number)
{
    return {{QStringLiteral("kind"), kind}, {QStringLiteral("title"), title}, {QStringLiteral("number"), number}};
}

} // namespace

ProfileModel::ProfileModel(QObject* parent)
    : ProfileModel(state::Container::app(), parent)
{
}

ProfileModel::ProfileModel(state::Container* container, QObject* parent)
    : ViewModel(container, parent)
{
    if (!m_container)
        return;
    auto refresh = [this](const auto&) { update(); };
    listen(session::sessionProvider, refresh);
    listen(session::linesProvider, refresh);
    update();
}

void ProfileModel::update()
{
    const session::SessionState s = m_container->read(session::sessionProvider);
    const auto* settled = s.settled();
    // An unsettled session and a settled one without a user both end as nullopt. This is a copy,
    // and `profile` below points into it, so it has to outlive every use of that pointer.
    const std::optional<session::PhoneSession> current = settled ? *settled : std::nullopt;
    const api::PhoneProfile* profile = current && current->profile ? &*current->profile : nullptr;
    // Kept until the end, where nameMoved needs the old name beside the new one.
    const QString before = m_displayName;
    m_shown = profile != nullptr;
    m_displayName = current ? current->displayName() : QString();
    m_username = profile ? profile->username : QString();
    m_avatarVersion = profile ? int(profile->avatarVersion) : 0;
    m_organisation = profile ? profile->tenantName.value_or(QString()) : QString();
    m_sections.clear();
    if (profile) {
        for (const session::LineState& l : m_container->read(session::linesProvider)) {
            QVariantList rows{row(QStringLiteral("extension"), QStringLiteral("Extension"), l.line.extension)};
            for (const OwnNumber& n : numbersOf(profile->lines, l.line))
                rows.append(row(n.aliasOf ? QStringLiteral("alias") : QStringLiteral("number"), ownNumberTitle(n), n.number));
            // The list is still empty only for the first line, so a single heading stands above
            // all the sections.
            m_sections.append(QVariantMap{
                {QStringLiteral("title"), m_sections.isEmpty() ? QStringLiteral("Your numbers") : QString()},
                {QStringLiteral("rows"), rows}});
        }
    }
    Q_EMIT changed();
    // Sent after changed(), when the properties already hold the new values for a handler that
    // reads them.
    if (before != m_displayName)
        Q_EMIT nameMoved(m_displayName, before);
}

QString ProfileModel::commitName(const QString& typed)
{
    const auto name = nameToSend(typed, m_displayName);
    // Nothing is sent here. With "Ann" as the current name, blank input gives "Ann" back to the
    // editor, while " Ann " stays as typed.
    if (!name)
        return typed.trimmed().isEmpty() ? m_displayName : typed;
    QPointer<ProfileModel> self(this);
    m_container->notifier(session::sessionProvider).updateDisplayName(*name, [self](std::exception_ptr error) {
        // A rename the server refused says why; any other failure of it keeps quiet.
        const QString text = self ? api::failureText(error, QString()) : QString();
        if (!text.isEmpty())
            Q_EMIT self->failed(text);
    });
    // Returned without waiting for the server; m_displayName itself changes only when update()
    // reads a new name from the session.
    return typed;
}

void ProfileModel::usePhoto(const QUrl& file)
{
    if (m_busy)
        return;
    const auto bytes = platform::readPictureFile(file.isLocalFile() ? file.toLocalFile() : file.toString());
    if (!bytes) {
        Q_EMIT failed(l10n::tr(photoUnusable));
        return;
    }
    QPointer<ProfileModel> self(this);
    // The bytes are already read, so the picking step merely hands them over.
    platform::pickProfilePhoto([bytes](auto give) { give(bytes); },
        [self](std::optional<QByteArray> png, std::exception_ptr error) {
            if (!self)
                return;
            // A result without a picture counts as a failure even when no error came with it.
            if (error || !png) {
                Q_EMIT self->failed(l10n::tr(photoUnusable));
                return;
            }
            // Copied out because the upload may still be running after this callback and its `png`
            // have ended.
            const QByteArray picture = *png;
            state::Container* c = self->m_container;
            self->run([c, picture](auto done) { c->notifier(session::sessionProvider).setAvatar(picture, done); },
                QStringLiteral("Profile photo updated."));
        });
}

bool ProfileModel::canPickPhoto()
{
    QQmlEngine* engine = qmlEngine(this);
    // An object that QML did not create has no engine; that is answered like a picker that cannot
    // load.
    if (engine && quickFileDialogLoads(*engine))
        return true;
    Q_EMIT failed(l10n::tr(noPicker));
    return false;
}

void ProfileModel::removePhoto()
{
    // Version 0 is also what update() stores without a profile, so there is no picture to remove
    // then.
    if (m_busy || m_avatarVersion < 1)
        return;
    state::Container* c = m_container;
    run([c](auto done) { c->notifier(session::sessionProvider).removeAvatar(done); }, QStringLiteral("Profile photo removed."));
}

void ProfileModel::copyNumber(const QString& number)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(number);
    Q_EMIT toast(l10n::tr(QStringLiteral("Number copied")), doneToast);
}

void ProfileModel::run(std::function<void(std::function<void(std::exception_ptr)>)> action, const QString& done)
{
    // Set before the action starts, so that one which completes at once still leaves the flag
    // false.
    m_busy = true;
    Q_EMIT busyChanged();
    QPointer<ProfileModel> self(this);
    action([self, done](std::exception_ptr error) {
        if (!self)
            return;
        // Cleared before the outcome is announced, so a handler of the toast or failure can start
        // the next photo action.
        self->m_busy = false;
        Q_EMIT self->busyChanged();
        if (!error) {
            Q_EMIT self->toast(l10n::tr(done), doneToast);
            return;
        }
        Q_EMIT self->failed(api::failureText(error, l10n::tr(photoUnusable)));
    });
}

} // namespace kivo::settings
