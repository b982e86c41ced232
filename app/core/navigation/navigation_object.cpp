/*
 * Mirrors the navigation providers into QML properties and passes calls from QML to their
 * notifiers. An invokable changes the provider, and the listener then stores the value before it
 * emits, so handlers read the new one. Dial characters and focus requests are not stored; they go
 * from signal to signal. Without a container the properties keep their defaults and the navigation
 * calls do nothing.
 */
#include "navigation_object.h"

#include "core/api/failure_text.h"

#include <QPointer>

namespace kivo::navigation {

NavigationObject::NavigationObject(QObject* parent)
    : NavigationObject(state::Container::app(), parent)
{
}

NavigationObject::NavigationObject(state::Container* container, QObject* parent)
    : ViewModel(container, parent)
{
    if (!m_container)
        return;
    listen(sectionProvider, [this](const AppSection& s) {
        m_section = int(s);
        Q_EMIT sectionChanged();
    }, true);
    listen(callMinimizedProvider, [this](const bool& on) {
        m_minimized = on;
        Q_EMIT callMinimizedChanged();
    }, true);
    listen(searchRequestProvider, [this](const int& n) {
        m_search = n;
        Q_EMIT searchRequested();
    }, true);
    // Reading the provider creates the input if this is its first use, so characters typed later
    // have a listener.
    connect(m_container->read(dialerInputProvider).get(), &DialerInput::input, this, &NavigationObject::dialInput);
    connect(m_container->read(callKeypadInputProvider).get(), &DialerInput::input, this,
        &NavigationObject::callKeypadInput);
    connect(m_container->read(dialerFocusProvider).get(), &FocusNode::focusRequested, this,
        &NavigationObject::dialerFocusRequested);
}

int NavigationObject::backTarget() const
{
    // Asked of the notifier each time, since the back target is not part of the provider's value.
    // show() sets it before the section changes, so it is current when sectionChanged, its notify
    // signal too, is emitted.
    return m_container ? int(m_container->notifier(sectionProvider).backTarget()) : int(AppSection::recents);
}

void NavigationObject::show(int section)
{
    // A number outside the sections is ignored: 4 opens the settings, 5 does nothing.
    if (const auto s = sectionAt(section); s && m_container)
        m_container->notifier(sectionProvider).show(*s);
}

void NavigationObject::back()
{
    if (m_container)
        m_container->notifier(sectionProvider).back();
}

void NavigationObject::restoreCall()
{
    if (m_container)
        m_container->notifier(callMinimizedProvider).restore();
}

void NavigationObject::openSearch()
{
    if (m_container)
        m_container->notifier(searchRequestProvider).open();
}

void NavigationObject::dial(const QString& character)
{
    if (m_container)
        m_container->read(dialerInputProvider)->add(character);
}

void NavigationObject::focusDialer()
{
    if (m_container)
        m_container->read(dialerFocusProvider)->requestFocus();
}

void NavigationObject::reloadSection(int section, const QJSValue& done)
{
    const auto s = sectionAt(section);
    if (!s || !m_container)
        return;
    // The data may arrive after this object is destroyed; self is then null and the script
    // function is not called.
    QPointer<NavigationObject> self(this);
    // The namespace is needed: inside the class, the plain name finds this method and hides the
    // free function.
    navigation::reloadSection(*m_container, *s, [self, done](std::exception_ptr error) mutable {
        if (!self || !done.isCallable())
            return;
        // Stays empty on success, so the script's error parameter is undefined and can be tested
        // directly.
        QJSValueList args;
        if (error)
            args << QJSValue(api::failureText(error));
        done.call(args);
    });
}

QString NavigationObject::sectionText(int section) const
{
    const auto s = sectionAt(section);
    return s ? toText(*s) : QString();
}

} // namespace kivo::navigation
