#pragma once
// The owner of the call screen's transfer and add-call dial pads: always ready, no dialled
// numbers to recall, no call-ID lookup, the phone panel's suggestions for what is typed, and a
// call action that transfers the screen's call or adds a call to it.
#include "call_screen_model.h"
#include "features/calls/dial_source.h"
#include "features/calls/phone_panel_model.h"

#include <QPointer>

namespace kivo::call_screen {

class InCallPad : public calls::DialSource {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kivo::call_screen::CallScreenModel* screen READ screen WRITE setScreen NOTIFY screenChanged)
    // Add a call (true) or transfer the call (false).
    Q_PROPERTY(bool adding READ adding WRITE setAdding NOTIFY addingChanged)
public:
    explicit InCallPad(QObject* parent = nullptr);
    InCallPad(state::Container* container, QObject* parent = nullptr);

    CallScreenModel* screen() const { return m_screen; }
    void setScreen(CallScreenModel* screen);
    bool adding() const { return m_adding; }
    void setAdding(bool adding);

    bool ready() const override { return true; }
    bool connecting() const override { return false; }
    QString statusText() const override { return QStringLiteral("Connecting…"); }
    QList<calls::DialMatch> matches(const QString& text) const override;
    void call(const QString& number) override;

Q_SIGNALS:
    void screenChanged();
    void addingChanged();

private:
    calls::PhonePanelModel m_matcher;
    QPointer<CallScreenModel> m_screen;
    bool m_adding = false;
};

} // namespace kivo::call_screen
