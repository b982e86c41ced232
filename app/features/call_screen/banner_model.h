/*
 * Gives the banner's QML its values, computed on each read from the inherited scene state and two
 * flags the view sets. Notifications are split by cause: changed for what follows the call,
 * lookChanged for what also follows the flags, and textsChanged for the status line, which passing
 * time alone can alter. A new property must name a signal that is raised for all of its inputs, or
 * its bindings go stale.
 */
#pragma once
// The incoming banner's view model: the call's name and status line, which rows show under
// the main row and the height they need, and whether the banner pulses.
#include "banner_rules.h"
#include "call_scene_object.h"

#include <QColor>

namespace kivo::call_screen {

class BannerModel : public kivo::call_screen::CallSceneObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY lookChanged)
    Q_PROPERTY(bool reducedMotion READ reducedMotion WRITE setReducedMotion NOTIFY lookChanged)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(bool showsNumber READ showsNumber NOTIFY changed)
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY textsChanged)
    Q_PROPERTY(QColor statusColor READ statusColor NOTIFY lookChanged)
    Q_PROPERTY(bool noticeRow READ noticeRow NOTIFY changed)
    Q_PROPERTY(bool heldRows READ heldRows NOTIFY changed)
    Q_PROPERTY(bool waitingRow READ waitingRow NOTIFY changed)
    Q_PROPERTY(int contentHeight READ contentHeight NOTIFY changed)
    Q_PROPERTY(bool pulses READ pulses NOTIFY lookChanged)
    Q_PROPERTY(QString ourNumberLabel READ ourNumberLabel NOTIFY changed)
public:
    explicit BannerModel(QObject* parent = nullptr);
    // Takes the container explicitly; the other constructor delegates here with the application's
    // own.
    BannerModel(state::Container* container, QObject* parent = nullptr);

    bool dark() const { return m_dark; }
    void setDark(bool on);
    bool reducedMotion() const { return m_reducedMotion; }
    void setReducedMotion(bool on);
    QString name() const;
    bool showsNumber() const;
    QString statusLine() const;
    QColor statusColor() const;
    bool noticeRow() const { return rows().notice; }
    // Tells only whether there are held rows; contentHeight uses their number.
    bool heldRows() const { return rows().held > 0; }
    bool waitingRow() const { return rows().waiting; }
    // Without a call the height is 0, not the 72 that bannerHeight gives for empty rows.
    int contentHeight() const { return hasCall() ? bannerHeight(rows()) : 0; }
    bool pulses() const;
    QString ourNumberLabel() const { return views().ourNumberLabel.value_or(QString()); }

Q_SIGNALS:
    void lookChanged();
    void textsChanged();

protected:
    void sync(const std::optional<sip::CallInfo>& previous) override;
    // The elapsed time moves on with no change to the call, so a tick refreshes the status line
    // and leaves the other bindings alone.
    void onTick() override { Q_EMIT textsChanged(); }

private:
    BannerRows rows() const;
    QString rawName() const;

    bool m_dark = true;
    bool m_reducedMotion = false;
};

} // namespace kivo::call_screen
