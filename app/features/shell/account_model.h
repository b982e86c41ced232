#pragma once
// The account chip, its menu and the Me button for QML: who is signed in, the status line
// and its colour, the mark of the Me button, the menu's entries, and what a chosen entry does.
//
//   AccountModel { id: account }
//   KivoText { text: account.statusText; color: account.statusColour }
//   account.choose(value)     // "statusSheet" when the view is to open the presence sheet
#include "account_status.h"
#include "core/state/view_model.h"

#include <QColor>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace kivo::shell {

class AccountModel : public kivo::state::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    Q_PROPERTY(QString displayName READ displayName NOTIFY changed)
    Q_PROPERTY(QString username READ username NOTIFY changed)
    Q_PROPERTY(int avatarVersion READ avatarVersion NOTIFY changed)
    // English; the text view translates it.
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(QColor statusColour READ statusColour NOTIFY changed)
    Q_PROPERTY(QColor meColour READ meColour NOTIFY changed)
    // {kind: "presence" | "divider" | "line" | "action", value, label, colour, current, ends,
    //  word, numbers, height}: texts in English, for the text views to translate.
    Q_PROPERTY(QVariantList menu READ menu NOTIFY changed)
public:
    explicit AccountModel(QObject* parent = nullptr);
    // Tests give their own container.
    explicit AccountModel(state::Container* container, QObject* parent = nullptr);

    bool signedIn() const { return m_signedIn; }
    QString displayName() const { return m_displayName; }
    QString username() const { return m_username; }
    int avatarVersion() const { return m_avatarVersion; }
    QString statusText() const { return m_status.text; }
    QColor statusColour() const { return m_status.colour; }
    QColor meColour() const { return m_me; }
    QVariantList menu() const;

    // What the menu closed with. Presences and the two pages are handled here; "statusSheet"
    // asks the view to open the presence sheet; "" for anything else.
    Q_INVOKABLE QString choose(const QString& value);

Q_SIGNALS:
    void changed();
    // Setting the presence failed: the server's text, for a toast.
    void failed(const QString& text);

private:
    void update();

    bool m_signedIn = false;
    QString m_displayName, m_username;
    int m_avatarVersion = 0;
    StatusLine m_status;
    QColor m_me;
    QList<MenuEntry> m_menu;
};

} // namespace kivo::shell
