#pragma once
// The state of the two pick-one controls, for their views.
//
// SettingsSelectModel: the entries of a SettingsSelect pane, its value text and the search.
// SegmentedModel: the tabs of a GlassSegmented in screen order and the picks it reports.
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace kivo::widgets {

class SettingsSelectModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // [{value, label}], labels in English.
    Q_PROPERTY(QVariantList options READ options WRITE setOptions NOTIFY inputChanged)
    Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY inputChanged)
    // The label of an extra first entry that stands for no value; "" for none.
    Q_PROPERTY(QString noneLabel READ noneLabel WRITE setNoneLabel NOTIFY inputChanged)
    Q_PROPERTY(QString placeholder READ placeholder WRITE setPlaceholder NOTIFY inputChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY inputChanged)
    // English; the row translates it.
    Q_PROPERTY(QString valueText READ valueText NOTIFY outputChanged)
    // [{value, label, checked, none}] that match the query, in order.
    Q_PROPERTY(QVariantList entries READ entries NOTIFY outputChanged)
    Q_PROPERTY(bool searchable READ searchable NOTIFY outputChanged)
    Q_PROPERTY(bool canOpen READ canOpen NOTIFY outputChanged)
public:
    explicit SettingsSelectModel(QObject* parent = nullptr);

    QVariantList options() const { return m_options; }
    void setOptions(const QVariantList& v);
    QVariant value() const { return m_value; }
    void setValue(const QVariant& v);
    QString noneLabel() const { return m_noneLabel; }
    void setNoneLabel(const QString& v);
    QString placeholder() const { return m_placeholder; }
    void setPlaceholder(const QString& v);
    QString query() const { return m_query; }
    void setQuery(const QString& v);

    QString valueText() const;
    QVariantList entries() const;
    bool searchable() const;
    bool canOpen() const { return !m_options.isEmpty(); }

    // The pane's greatest height for a row whose bottom edge is at `rowBottom` in a window
    // `windowHeight` high; and its box relative to the row.
    Q_INVOKABLE qreal paneMaxHeight(qreal windowHeight, qreal rowBottom) const;
    Q_INVOKABLE QRectF paneBox(qreal rowWidth, qreal rowHeight, qreal paneHeight, bool rightToLeft) const;

signals:
    void inputChanged();
    void outputChanged();

private:
    void changed();
    QVariantList m_options;
    QVariant m_value;
    QString m_noneLabel;
    QString m_placeholder;
    QString m_query;
};

class SegmentedModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList labels READ labels WRITE setLabels NOTIFY changed)
    Q_PROPERTY(QVariantList badges READ badges WRITE setBadges NOTIFY changed)
    Q_PROPERTY(int selected READ selected WRITE setSelected NOTIFY changed)
    Q_PROPERTY(bool rightToLeft READ rightToLeft WRITE setRightToLeft NOTIFY changed)
    // [{label (translated), badge, index, badgeText, spoken}] from left to right: the count as
    // its badge reads it, and the segment's name for a screen reader, both in the language's digits.
    Q_PROPERTY(QVariantList tabs READ tabs NOTIFY changed)
    Q_PROPERTY(int selectedPosition READ selectedPosition NOTIFY changed)
public:
    explicit SegmentedModel(QObject* parent = nullptr);

    QStringList labels() const { return m_labels; }
    void setLabels(const QStringList& v);
    QVariantList badges() const { return m_badges; }
    void setBadges(const QVariantList& v);
    int selected() const { return m_selected; }
    void setSelected(int v);
    bool rightToLeft() const { return m_rtl; }
    void setRightToLeft(bool v);

    QVariantList tabs() const;
    int selectedPosition() const;
    // The segment shown at a position from the left.
    Q_INVOKABLE int indexAt(int position) const;
    // Whether choosing `index` is to be reported (not the selected one).
    Q_INVOKABLE bool reports(int index) const;

signals:
    void changed();

private:
    QStringList m_labels;
    QVariantList m_badges;
    int m_selected = 0;
    bool m_rtl = false;
};

} // namespace kivo::widgets
