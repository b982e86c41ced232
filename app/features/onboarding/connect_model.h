#pragma once
// The connect screen's state and operations: the way of signing in, the four texts, the busy
// flag and the error line. It calls only the session controller (and the language controller
// for the language toggle); when sign-in succeeds the root replaces the screen.
#include "connect_rules.h"
#include "core/state/view_model.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace kivo::onboarding {

class ConnectModel : public kivo::state::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Mode mode READ mode NOTIFY modeChanged)
    Q_PROPERTY(QString server READ server WRITE setServer NOTIFY serverChanged)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY usernameChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(bool passwordShown READ passwordShown WRITE setPasswordShown NOTIFY passwordShownChanged)
    // Restoring the saved session failed (the error says why): "Try again" restores it again.
    Q_PROPERTY(bool canRetry READ canRetry NOTIFY canRetryChanged)
    // English; the text views translate them.
    Q_PROPERTY(QString intro READ intro NOTIFY modeChanged)
    Q_PROPERTY(QString submitLabel READ submitLabel NOTIFY submitLabelChanged)
    // The interface language's code, and the toggle's choices: {code, name, rightToLeft}.
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)
    Q_PROPERTY(QVariantList languages READ languages CONSTANT)
public:
    enum Mode { Code, Password };
    Q_ENUM(Mode)

    explicit ConnectModel(QObject* parent = nullptr);
    // Tests give their own container.
    explicit ConnectModel(state::Container* container, QObject* parent = nullptr);

    Mode mode() const { return m_mode; }
    QString server() const { return m_server; }
    void setServer(const QString& text);
    QString code() const { return m_code; }
    void setCode(const QString& text);
    QString username() const { return m_username; }
    void setUsername(const QString& text);
    QString password() const { return m_password; }
    void setPassword(const QString& text);
    bool busy() const { return m_busy; }
    QString error() const { return m_error; }
    bool passwordShown() const { return m_passwordShown; }
    void setPasswordShown(bool on);
    bool canRetry() const { return m_canRetry; }
    QString intro() const { return introText(connectMode()); }
    QString submitLabel() const { return onboarding::submitLabel(connectMode(), m_busy); }
    QString language() const { return m_language; }
    QVariantList languages() const;

    // Ignored while busy and for the current mode; the texts stay, the error goes.
    Q_INVOKABLE void chooseMode(int mode);
    // The button, or Enter in the code or password field. A press while busy does nothing.
    Q_INVOKABLE void submit();
    // Every change the user makes to the code field: a whole connection link fills the
    // server and the code (without connecting).
    Q_INVOKABLE void editCode(const QString& text);
    // Reads the clipboard: a connection link fills both fields and connects at once.
    Q_INVOKABLE void pasteLink();
    Q_INVOKABLE void chooseLanguage(const QString& code);
    // Restores the saved session again (after the keyring was unlocked, say), so this device
    // keeps its own sign-in instead of becoming another device on the server.
    Q_INVOKABLE void retry();
    Q_INVOKABLE QColor tintFill(const QColor& primary, bool dark) const { return onboarding::tintFill(primary, dark); }

Q_SIGNALS:
    void modeChanged();
    void serverChanged();
    void codeChanged();
    void usernameChanged();
    void passwordChanged();
    void busyChanged();
    void errorChanged();
    void passwordShownChanged();
    void submitLabelChanged();
    void languageChanged();
    void canRetryChanged();

private:
    ConnectMode connectMode() const { return m_mode == Code ? ConnectMode::code : ConnectMode::password; }
    void setBusy(bool on);
    void setError(const QString& text, bool aboutServerText = false);
    void setCanRetry(bool on);
    void finished(std::exception_ptr error);
    void followSession();

    Mode m_mode = Code;
    QString m_server, m_code, m_username, m_password;
    bool m_busy = false;
    QString m_error;
    // The error is about what the server field held (empty, or no usable address): it goes
    // as soon as the field is edited.
    bool m_errorAboutServerText = false;
    bool m_passwordShown = false;
    bool m_canRetry = false;
    QString m_language;
};

} // namespace kivo::onboarding
