#pragma once
// GlassSectionBase: the measuring and nesting of a section page (the root of GlassSection).
// Its view reports every new height of the header; the section publishes the inset the body
// keeps under the floating header (HeaderInset's rules), is shown from the first report on,
// and, placed in the body of another glass section, continues that section's header.
#include "ancestor_watch.h"
#include "header_inset.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace kivo::widgets {

class GlassSectionBase : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // The glass look: the body under a floating header (else a plain column).
    Q_PROPERTY(bool liquid READ liquid WRITE setLiquid NOTIFY liquidChanged)
    // The section's list has left its top.
    Q_PROPERTY(bool scrolled READ scrolled WRITE setScrolled NOTIFY scrolledChanged)
    Q_PROPERTY(qreal headerHeight READ headerHeight NOTIFY insetChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY insetChanged)
    // The header's bottom edge: where the header of a section nested in this one's body sits.
    Q_PROPERTY(qreal headerBottom READ headerBottom NOTIFY headerBottomChanged)
    // Inside the body of another glass section.
    Q_PROPERTY(bool nested READ nested NOTIFY outerChanged)
    Q_PROPERTY(qreal outerBottom READ outerBottom NOTIFY outerChanged)
public:
    explicit GlassSectionBase(QQuickItem* parent = nullptr);

    bool liquid() const { return m_liquid; }
    void setLiquid(bool on);
    bool scrolled() const { return m_scrolled; }
    void setScrolled(bool on);
    qreal headerHeight() const { return m_inset->height(); }
    bool shown() const { return m_inset->shown(); }
    qreal headerBottom() const { return m_bottom; }
    bool nested() const;
    qreal outerBottom() const;

    // The header now measures `height`; the section hears of it after this frame.
    Q_INVOKABLE void measured(qreal height);

signals:
    void liquidChanged();
    void scrolledChanged();
    void insetChanged();
    void headerBottomChanged();
    void outerChanged();

protected:
    void componentComplete() override;

private:
    void apply();
    void followOuter();
    GlassSectionBase* outer() const;

    bool m_liquid = false;
    bool m_scrolled = false;
    qreal m_pending = 0;
    bool m_reportQueued = false;
    qreal m_bottom = 0;
    qreal m_lastHeight = 0;
    std::unique_ptr<HeaderInset> m_inset;
    AncestorWatch* m_outerWatch = nullptr;
    std::vector<QMetaObject::Connection> m_outerLinks;
};

} // namespace kivo::widgets
