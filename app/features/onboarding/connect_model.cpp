/*
 * Drives the connect screen's form: user input and session changes both end in setters that signal
 * only on a real change. A sign-in runs from submit, which checks the address and sets busy,
 * through the session controller to finished, which shows or logs a failure and clears busy.
 * Separately, followSession turns the session's own state into the error line, the retry offer and
 * a prefilled server. The busy flag keeps submit, pasteLink, retry and mode changes from
 * overlapping a running attempt.
 */
#include "connect_model.h"

#include "onboarding_log.h"
#include "core/api/kivo_api.h"
#include "core/api/provisioning_link.h"
#include "core/l10n/preference_providers.h"
#include "core/session/session_providers.h"

#include <QClipboard>
#include <QDebug>
#include <QGuiApplication>
#include <QPointer>

namespace kivo::onboarding {

ConnectModel::ConnectModel(QObject* parent)
    : ConnectModel(state::Container::app(), parent)
{
}

ConnectModel::ConnectModel(state::Container* container, QObject* parent)
    : ViewModel(container, parent)
{
    // Without a container nothing is followed and submit, retry and chooseLanguage do nothing, but
    // the fields can still be edited.
    if (!m_container)
        return;
    listen(l10n::languageProvider, [this](const l10n::AppLanguage& l) {
        m_language = l10n::code(l);
        Q_EMIT languageChanged();
    }, true);
    followSession();
}

void ConnectModel::followSession()
{
    // The last session's server again; when the server ended it, why the user is here.
    listen(session::sessionEndProvider, [this](const std::optional<session::SessionEnd>& end) {
        if (!end)
            return;
        // Only a blank field is filled, so an address the user has already typed is not
        // overwritten.
        if (m_server.trimmed().isEmpty())
            setServer(end->server);
        if (end->byServer)
            setError(sessionEndedText());
    }, true);
    // Restoring the saved session failed: why, and the offer to try again.
    listen(session::sessionProvider, [this](const session::SessionState& s) {
        // While a restore is running the previous error and the retry offer stay as they are; they
        // are judged again once it has settled.
        if (s.isLoading())
            return;
        setCanRetry(s.hasError());
        if (!s.hasError())
            return;
        // failureText knows no wording for some failures, and this general sentence stands in, so
        // a retry offer comes with a reason.
        setError(failureText(s.error()).value_or(QStringLiteral("Kivo could not open your saved sign-in.")));
        // The saved session's server stays in the field: the user who signs in anew instead of
        // trying again need not remember it.
        try {
            // An exception_ptr can only be inspected by rethrowing it. Only SecretStoreError
            // carries the server here; other types are swallowed, as their text is already set.
            std::rethrow_exception(s.error());
        } catch (const session::SecretStoreError& e) {
            if (m_server.trimmed().isEmpty() && !e.server().isEmpty())
                setServer(e.server());
        } catch (...) {
        }
    }, true);
}

void ConnectModel::setServer(const QString& text)
{
    if (text == m_server)
        return;
    m_server = text;
    Q_EMIT serverChanged();
    // Errors about something else, such as a refused password, survive an edit of the address.
    // Blank input keeps the error too: typing one space does not dismiss "Enter your Kivo server
    // address."
    if (m_errorAboutServerText && !text.trimmed().isEmpty())
        setError({});
}

void ConnectModel::setCode(const QString& text)
{
    if (text == m_code)
        return;
    m_code = text;
    Q_EMIT codeChanged();
}

void ConnectModel::setUsername(const QString& text)
{
    if (text == m_username)
        return;
    m_username = text;
    Q_EMIT usernameChanged();
}

void ConnectModel::setPassword(const QString& text)
{
    if (text == m_password)
        return;
    m_password = text;
    Q_EMIT passwordChanged();
}

void ConnectModel::setPasswordShown(bool on)
{
    if (on == m_passwordShown)
        return;
    m_passwordShown = on;
    Q_EMIT passwordShownChanged();
}

void ConnectModel::setBusy(bool on)
{
    if (on == m_busy)
        return;
    m_busy = on;
    Q_EMIT busyChanged();
    // The label's wording depends on busy as well as on the mode, so both setters have to announce
    // it.
    Q_EMIT submitLabelChanged();
}

void ConnectModel::setError(const QString& text, bool aboutServerText)
{
    // Set before the early return, because the same text can come back with a different cause. An
    // empty text resets the flag.
    m_errorAboutServerText = aboutServerText && !text.isEmpty();
    if (text == m_error)
        return;
    m_error = text;
    Q_EMIT errorChanged();
}

void ConnectModel::setCanRetry(bool on)
{
    if (on == m_canRetry)
        return;
    m_canRetry = on;
    Q_EMIT canRetryChanged();
}

QVariantList ConnectModel::languages() const
{
    QVariantList out;
    for (l10n::AppLanguage l : {l10n::AppLanguage::en, l10n::AppLanguage::fa}) {
        out.append(QVariantMap{{QStringLiteral("code"), l10n::code(l)}, {QStringLiteral("name"), l10n::nativeName(l)},
            {QStringLiteral("rightToLeft"), l10n::direction(l) == Qt::RightToLeft}});
    }
    return out;
}

void ConnectModel::chooseMode(int mode)
{
    // QML hands over a plain int, so values outside the enum are turned away before the cast
    // below.
    if (m_busy || mode == m_mode || (mode != Code && mode != Password))
        return;
    m_mode = Mode(mode);
    // Why the saved sign-in could not be opened stays with its "Try again".
    if (!m_canRetry)
        setError({});
    Q_EMIT modeChanged();
    Q_EMIT submitLabelChanged();
}

void ConnectModel::submit()
{
    if (m_busy || !m_container)
        return;
    const QString server = m_server.trimmed();
    if (const auto problem = serverProblem(server)) {
        // Marked as being about the server text, so the next non-blank edit of that field clears
        // it.
        setError(*problem, true);
        return;
    }
    setBusy(true);
    setError({});
    // The reply may arrive after the screen and this model are gone; the QPointer is then null and
    // the result is dropped.
    QPointer<ConnectModel> self(this);
    auto done = [self](std::exception_ptr error) {
        if (self)
            self->finished(error);
    };
    session::SessionController& session = m_container->notifier(session::sessionProvider);
    if (m_mode == Code)
        session.signInWithCode(server, m_code.trimmed(), done);
    else
        session.signInWithPassword(server, m_username.trimmed(), m_password, done);
}

void ConnectModel::finished(std::exception_ptr error)
{
    if (error) {
        // The address passed the check before the request, so it reads here as well.
        QString address;
        // The normalized address is only needed to name the server in failureText's "Unexpected
        // response" message.
        try {
            address = api::KivoApi::normalizeServer(m_server.trimmed());
        } catch (const api::FormatError&) {
        }
        if (const auto text = failureText(error, address)) {
            setError(*text);
        } else {
            // Nothing the user could act on (a refused certificate, an interrupted sign-in):
            // reported for whoever reads the log, and the form is ready for another try.
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                qCWarning(onboardingLog).noquote() << "signing in failed:" << e.what();
            } catch (...) {
                qCWarning(onboardingLog) << "signing in failed";
            }
        }
    }
    // Reached on success and on failure alike; otherwise the form would stay locked.
    setBusy(false);
}

void ConnectModel::editCode(const QString& text)
{
    // Ordinary text is kept as typed. If it parses as a link, the code taken from the link
    // replaces it just below.
    setCode(text);
    if (const auto link = api::ProvisioningLink::tryParse(text)) {
        setServer(link->server);
        setCode(link->code);
    }
}

void ConnectModel::pasteLink()
{
    if (m_busy)
        return;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    // A missing clipboard counts as empty text. When no link is found, both fields keep what they
    // held.
    const auto link = api::ProvisioningLink::tryParse(clipboard ? clipboard->text() : QString());
    if (!link) {
        setError(QStringLiteral("The clipboard has no Kivo connection link."));
        return;
    }
    setServer(link->server);
    setCode(link->code);
    setError({});
    submit();
}

void ConnectModel::retry()
{
    if (m_busy || !m_canRetry || !m_container)
        return;
    // Unlike submit, this leaves the old error in place while the attempt runs.
    setBusy(true);
    QPointer<ConnectModel> self(this);
    m_container->notifier(session::sessionProvider).retryRestore([self](std::exception_ptr) {
        // A failure again shows through the session's state, with its reason.
        if (self)
            self->setBusy(false);
    });
}

void ConnectModel::chooseLanguage(const QString& code)
{
    // An unknown code is ignored. m_language is not set here; it follows through the listener on
    // languageProvider.
    const auto language = l10n::languageFromCode(code);
    if (m_container && language)
        m_container->notifier(l10n::languageProvider).set(*language);
}

} // namespace kivo::onboarding
