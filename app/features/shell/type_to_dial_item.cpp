#include "type_to_dial_item.h"

#include "home_sources.h"
#include "core/sip/sip_providers.h"
#include "core/navigation/navigation.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickWindow>
#include <utility>

namespace kivo::shell {

using navigation::AppSection;
using navigation::sectionProvider;
using navigation::dialerInputProvider;

TypeToDialItem::TypeToDialItem(QQuickItem* parent)
    : QQuickItem(parent)
    , m_container(state::Container::app())
{
}

void TypeToDialItem::itemChange(ItemChange change, const ItemChangeData& data)
{
    if (change == ItemSceneChange)
        watch(data.window);
    QQuickItem::itemChange(change, data);
}

void TypeToDialItem::watch(QQuickWindow* window)
{
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

bool TypeToDialItem::isTextField(const QQuickItem* item)
{
    // A hidden field keeps the keyboard focus it had (the dial pad under a call): it still
    // takes keys, but nobody sees it typing, so it counts as no field.
    if (!item || !item->isVisible())
        return false;
    for (; item; item = item->parentItem()) {
        if (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"))
            return !item->property("readOnly").toBool();
    }
    return false;
}

bool TypeToDialItem::canPopRoute(const QQuickItem* item)
{
    for (; item; item = item->parentItem()) {
        if (item->inherits("QQuickPopupItem"))
            return true;
        if (item->inherits("QQuickStackView") && item->property("depth").toInt() > 1)
            return true;
    }
    return false;
}

bool TypeToDialItem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::KeyPress)
        return handle(static_cast<QKeyEvent*>(event));
    return QQuickItem::eventFilter(watched, event);
}

bool TypeToDialItem::handle(QKeyEvent* e)
{
    if (!isVisible() || !m_window || !m_container)
        return false;
    if (m_waiting) {
        // The dial field takes the focus before the first character reaches it: keys typed
        // meanwhile would land in it ahead of that character.
        m_held.push_back(std::unique_ptr<QKeyEvent>(static_cast<QKeyEvent*>(e->clone())));
        return true;
    }
    const QQuickItem* focused = m_window->activeFocusItem();
    DialKey key;
    key.press = !e->isAutoRepeat();
    key.escape = e->key() == Qt::Key_Escape;
    key.commandHeld = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    key.text = e->text();
    key.textFocused = isTextField(focused);
    key.canPopRoute = key.escape && key.textFocused && canPopRoute(focused);
    const std::optional<sip::CallInfo> call = m_container->read(sip::currentCallProvider);
    key.callShown = call.has_value();
    key.callActive = call && call->phase() == sip::CallPhase::active;
    key.windowWidth = m_window->width();

    const DialKeyResult r = typeToDial(key);
    switch (r.verdict) {
    case DialKeyVerdict::pass:
        return false;
    case DialKeyVerdict::blur:
        // The field and the views around it act on Escape first (a search cancels, a chat
        // closes); only an Escape none of them wants takes the focus out of the field.
        if (offerToFocused(e))
            return true;
        // The text and whatever inside it had the focus let go of it; the focus stays with
        // the scope around them, which takes no text.
        for (QQuickItem* item = m_window->activeFocusItem(); item; item = item->parentItem()) {
            const bool text = item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
            // A field that takes the keyboard back whenever focus lands near it (the dial
            // field) reads this to know the user let go of it.
            if (text)
                item->setProperty("releasedByEscape", true);
            item->setFocus(false);
            if (text)
                break;
        }
        return true;
    case DialKeyVerdict::dial:
        // The number is to be seen and Enter to place it: the caller pane over the dial pad
        // goes and the dial field takes the keyboard, as when a number is edited before
        // calling; the next keys reach the field itself.
        m_container->notifier(callerPaneProvider).close();
        m_container->read(navigation::dialerFocusProvider)->requestFocus();
        m_container->read(dialerInputProvider)->add(r.character);
        return true;
    case DialKeyVerdict::tone:
        m_container->read(navigation::callKeypadInputProvider)->add(r.character);
        return true;
    case DialKeyVerdict::showKeypadAndDial:
        m_container->notifier(sectionProvider).show(AppSection::keypad);
        dialLater(r.character);
        return true;
    }
    return false;
}

bool TypeToDialItem::offerToFocused(QKeyEvent* e)
{
    // As the window hands a key on: to the focused item, then up its parents until one of
    // them accepts it.
    for (QQuickItem* item = m_window->activeFocusItem(); item; item = item->parentItem()) {
        e->accept();
        QCoreApplication::sendEvent(item, e);
        if (e->isAccepted())
            return true;
    }
    return false;
}

void TypeToDialItem::dialLater(const QString& character)
{
    // The dial pad exists and listens once the next frame is drawn.
    m_waiting = true;
    auto once = std::make_shared<QMetaObject::Connection>();
    auto fired = std::make_shared<bool>(false);
    QPointer<TypeToDialItem> self(this);
    // Queued: several frames can be swapped before the first call runs, and disconnecting does
    // not take back the calls already queued, so only the first one dials.
    *once = connect(m_window, &QQuickWindow::frameSwapped, this, [self, once, fired, character] {
        QObject::disconnect(*once);
        if (std::exchange(*fired, true) || !self)
            return;
        if (self->m_container)
            self->m_container->read(dialerInputProvider)->add(character);
        self->release();
    }, Qt::QueuedConnection);
    m_window->update();
}

void TypeToDialItem::release()
{
    m_waiting = false;
    // Each held key goes through the window as if typed now, this handler included: a digit
    // lands in the dial field that has the keyboard, or waits again for the next frame.
    std::vector<std::unique_ptr<QKeyEvent>> held = std::move(m_held);
    m_held.clear();
    for (std::size_t i = 0; i < held.size(); ++i) {
        if (!m_window)
            return;
        if (m_waiting) {
            for (; i < held.size(); ++i)
                m_held.push_back(std::move(held[i]));
            return;
        }
        QCoreApplication::sendEvent(m_window, held[i].get());
    }
}

} // namespace kivo::shell
