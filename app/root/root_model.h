#pragma once
// The root view's window onto the state: which screen to show, the rebuild key and the
// text direction. While signed in it keeps the app-wide providers alive.
#include "core/theme/text_style.h"
#include "root_state.h"
#include "core/state/view_model.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace kivo::root {

class RootModel : public kivo::state::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString screen READ screen NOTIFY screenChanged)
    Q_PROPERTY(QString rebuildKey READ rebuildKey NOTIFY interfaceChanged)
    Q_PROPERTY(QString language READ language NOTIFY interfaceChanged)
    Q_PROPERTY(bool rightToLeft READ rightToLeft NOTIFY interfaceChanged)
    Q_PROPERTY(double textScale READ textScale CONSTANT)
public:
    explicit RootModel(QObject* parent = nullptr);
    // Tests give their own container.
    RootModel(state::Container* container, QObject* parent = nullptr);

    QString screen() const { return screenName(m_screen); }
    QString rebuildKey() const { return m_key.text(); }
    QString language() const { return m_key.language; }
    bool rightToLeft() const { return m_key.rtl; }
    double textScale() const { return theme::kTextScale; }
    bool keepingAppWideProviders() const { return !m_appWide.empty(); }

    // Ends the app (Ctrl+Q).
    Q_INVOKABLE void quit();

Q_SIGNALS:
    void screenChanged();
    void interfaceChanged();

private:
    void update();

    RootScreen m_screen = RootScreen::loading;
    InterfaceKey m_key;
    SessionPhase m_phase = SessionPhase::loading;
    call_ui::DesktopMode m_mode = call_ui::DesktopMode::full;
    std::vector<state::Subscription> m_appWide;
};

} // namespace kivo::root
