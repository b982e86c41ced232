#pragma once
// Navigation for QML: the shell's state and the operations other screens call.
//
//   Navigation.show(AppSection.Settings); Navigation.back()
//   Navigation.openSearch()                          // the shell opens the search on every request
//   Navigation.dial("5")                             // type-to-dial; the dial pad hears onDialInput
//                                                    // (a call's keypad hears onCallKeypadInput)
//   Navigation.reloadSection(AppSection.Recents, function(error) { refreshing = false })
#include "core/state/view_model.h"
#include "navigation.h"

#include <QJSValue>
#include <QObject>
#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

namespace kivo::navigation {

// The sections for QML, in the same order as AppSection.
namespace AppSectionQml {
Q_NAMESPACE
QML_NAMED_ELEMENT(AppSection)
enum Value { Keypad, Recents, Contacts, Voicemail, Settings };
Q_ENUM_NS(Value)
} // namespace AppSectionQml

class NavigationObject : public kivo::state::ViewModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(Navigation)
    QML_SINGLETON
    Q_PROPERTY(int section READ section NOTIFY sectionChanged)
    Q_PROPERTY(int backTarget READ backTarget NOTIFY sectionChanged)
    Q_PROPERTY(bool callMinimized READ callMinimized NOTIFY callMinimizedChanged)
    Q_PROPERTY(int searchRequest READ searchRequest NOTIFY searchRequested)
public:
    explicit NavigationObject(QObject* parent = nullptr);
    // Tests give their own container.
    NavigationObject(state::Container* container, QObject* parent = nullptr);
    static NavigationObject* create(QQmlEngine*, QJSEngine*) { return new NavigationObject; }

    int section() const { return m_section; }
    int backTarget() const;
    bool callMinimized() const { return m_minimized; }
    int searchRequest() const { return m_search; }

    Q_INVOKABLE void show(int section);
    Q_INVOKABLE void back();
    Q_INVOKABLE void restoreCall();
    Q_INVOKABLE void openSearch();
    Q_INVOKABLE void dial(const QString& character);
    Q_INVOKABLE void focusDialer();
    // `done` (optional) is called with nothing once the data is back, or with the error text.
    Q_INVOKABLE void reloadSection(int section, const QJSValue& done = QJSValue());
    // "AppSection.recents" for AppSection.Recents.
    Q_INVOKABLE QString sectionText(int section) const;

Q_SIGNALS:
    void sectionChanged();
    void callMinimizedChanged();
    void searchRequested();
    void dialInput(const QString& character);
    void callKeypadInput(const QString& character);
    void dialerFocusRequested();

private:
    int m_section = int(AppSection::recents);
    bool m_minimized = false;
    int m_search = 0;
};

} // namespace kivo::navigation
