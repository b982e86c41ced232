/*
 * Lets QML animate a toast: the view writes its animated values into member-backed properties, and
 * the read-only ones are derived from them through frame() and toastFrame. No result is cached, so
 * each read computes the whole frame again from the current members. One changed signal serves
 * inputs and outputs alike, so a new value in any input re-evaluates the bindings on every output.
 * The invokable methods pass straight through to the toast rules and touch no member.
 */
#pragma once
// ToastMotion: the toast view's frame, from its animations (see toastFrame), and its drag.
// ToastEntry is the C++ toast the view shows (made by KivoKit.showToast).
#include "toast_host.h"

#include <QObject>
#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

namespace kivo::widgets {

// Registers ToastEntry through a separate gadget, so its own declaration needs no QML macros; QML
// can name the type but not construct it.
struct ToastEntryForeign {
    Q_GADGET
    QML_FOREIGN(kivo::widgets::ToastEntry)
    QML_NAMED_ELEMENT(ToastEntry)
    QML_UNCREATABLE("made by KivoKit.showToast")
};

class ToastMotion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal open MEMBER m_open NOTIFY changed)
    Q_PROPERTY(qreal swap MEMBER m_swap NOTIFY changed)
    Q_PROPERTY(qreal shake MEMBER m_shake NOTIFY changed)
    Q_PROPERTY(qreal targetWidth MEMBER m_target NOTIFY changed)
    // Below 0: no morph.
    Q_PROPERTY(qreal morphFrom MEMBER m_morphFrom NOTIFY changed)
    Q_PROPERTY(qreal capsuleHeight MEMBER m_height NOTIFY changed)
    Q_PROPERTY(qreal dragOffset MEMBER m_drag NOTIFY changed)
    Q_PROPERTY(bool error MEMBER m_error NOTIFY changed)
    Q_PROPERTY(bool reducedMotion MEMBER m_reduced NOTIFY changed)

    Q_PROPERTY(qreal width READ width NOTIFY changed)
    Q_PROPERTY(qreal contentWidth READ contentWidth NOTIFY changed)
    Q_PROPERTY(qreal scale READ scale NOTIFY changed)
    Q_PROPERTY(qreal dx READ dx NOTIFY changed)
    Q_PROPERTY(qreal dy READ dy NOTIFY changed)
    Q_PROPERTY(qreal contentOpacity READ contentOpacity NOTIFY changed)
    Q_PROPERTY(qreal strength READ strength NOTIFY changed)
    Q_PROPERTY(bool settles READ settles NOTIFY changed)
public:
    explicit ToastMotion(QObject* parent = nullptr);
    qreal width() const { return frame().width; }
    qreal contentWidth() const { return frame().contentWidth; }
    qreal scale() const { return frame().scale; }
    qreal dx() const { return frame().dx; }
    qreal dy() const { return frame().dy; }
    qreal contentOpacity() const { return frame().contentOpacity; }
    qreal strength() const { return frame().strength; }
    bool settles() const { return frame().settles; }

    Q_INVOKABLE qreal spring(qreal seconds) const { return toastSpring(seconds); }
    // Returns the new offset without storing it; dragOffset changes only when the caller writes
    // the result back.
    Q_INVOKABLE qreal draggedTo(qreal offset, qreal dy) const { return toastDragOffset(offset, dy); }
    Q_INVOKABLE bool dragLeaves(qreal offset, qreal velocityY) const { return toastDragLeaves(offset, velocityY); }
    Q_INVOKABLE qreal maxTextWidth(qreal windowWidth) const { return toastSize(windowWidth).maxTextWidth; }
    Q_INVOKABLE qreal textRaise(const QString& message, qreal fontSize) const { return toastTextRaise(message, fontSize); }
    Q_INVOKABLE qreal capsuleHeightFor(qreal textHeight) const { return toastCapsuleHeight(textHeight); }
    Q_INVOKABLE qreal capsuleWidthFor(qreal textWidth) const { return toastCapsuleWidth(textWidth); }

signals:
    void changed();

private:
    ToastFrame frame() const;
    // The defaults describe a closed toast with nothing under way: open at 0, swap settled at 1
    // and a negative morphFrom for no morph. The height of 46 equals the least that
    // toastCapsuleHeight returns.
    qreal m_open = 0, m_swap = 1, m_shake = 0, m_target = 0, m_morphFrom = -1, m_height = 46, m_drag = 0;
    bool m_error = false, m_reduced = false;
};

} // namespace kivo::widgets
