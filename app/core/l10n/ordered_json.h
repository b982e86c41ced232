#pragma once
// A JSON object that keeps its keys in the order in which they first entered it, for the small
// preference files that are written back whole (QJsonObject sorts its keys).
#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace kivo::l10n {

class OrderedJsonObject {
public:
    OrderedJsonObject() = default;
    OrderedJsonObject(std::initializer_list<QPair<QString, QJsonValue>> pairs);

    // The object in `json`; nothing when it is not valid JSON or not an object.
    static std::optional<OrderedJsonObject> parse(const QByteArray& json);

    QJsonValue value(const QString& key) const; // Undefined when absent
    bool contains(const QString& key) const;
    // Replaces the value of a present key in place, or appends the key.
    void insert(const QString& key, const QJsonValue& value);
    // Every pair of `other` inserted in its order.
    void merge(const OrderedJsonObject& other);

    const QList<QPair<QString, QJsonValue>>& pairs() const { return m_pairs; }
    bool isEmpty() const { return m_pairs.isEmpty(); }
    QByteArray toCompactJson() const;

    friend bool operator==(const OrderedJsonObject&, const OrderedJsonObject&) = default;

private:
    QList<QPair<QString, QJsonValue>> m_pairs;
};

} // namespace kivo::l10n
