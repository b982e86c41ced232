#include "ordered_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace kivo::l10n {
namespace {

QByteArray compact(const QJsonValue& v)
{
    if (v.isObject())
        return QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact);
    if (v.isArray())
        return QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact);
    // A document holds only objects and arrays: wrap the scalar, then drop the brackets.
    const QByteArray wrapped = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

// The keys of the outermost object of a valid JSON text, in the order they are written.
// The text has already been validated, so only strings and nesting need tracking.
QStringList topLevelKeys(const QByteArray& json)
{
    QStringList keys;
    int depth = 0;
    bool expectKey = false;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (c == '"') {
            qsizetype j = i + 1;
            while (j < json.size() && json[j] != '"')
                j += json[j] == '\\' ? 2 : 1;
            if (depth == 1 && expectKey) {
                // Decode escapes the way the parser does by reading the string as a JSON value.
                const QByteArray literal = '[' + json.mid(i, j - i + 1) + ']';
                keys << QJsonDocument::fromJson(literal).array().at(0).toString();
                expectKey = false;
            }
            i = j;
        } else if (c == '{' || c == '[') {
            ++depth;
            expectKey = depth == 1 && c == '{';
        } else if (c == '}' || c == ']') {
            --depth;
        } else if (c == ',' && depth == 1) {
            expectKey = true;
        }
    }
    return keys;
}

} // namespace

OrderedJsonObject::OrderedJsonObject(std::initializer_list<QPair<QString, QJsonValue>> pairs)
{
    for (const auto& p : pairs)
        insert(p.first, p.second);
}

std::optional<OrderedJsonObject> OrderedJsonObject::parse(const QByteArray& json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject object = doc.object();
    OrderedJsonObject out;
    // A repeated key keeps its first position and the value the parser kept.
    for (const QString& key : topLevelKeys(json)) {
        if (object.contains(key) && !out.contains(key))
            out.m_pairs.append({key, object.value(key)});
    }
    return out;
}

QJsonValue OrderedJsonObject::value(const QString& key) const
{
    for (const auto& p : m_pairs) {
        if (p.first == key)
            return p.second;
    }
    return QJsonValue(QJsonValue::Undefined);
}

bool OrderedJsonObject::contains(const QString& key) const
{
    return std::any_of(m_pairs.begin(), m_pairs.end(), [&](const auto& p) { return p.first == key; });
}

void OrderedJsonObject::insert(const QString& key, const QJsonValue& value)
{
    for (auto& p : m_pairs) {
        if (p.first == key) {
            p.second = value;
            return;
        }
    }
    m_pairs.append({key, value});
}

void OrderedJsonObject::merge(const OrderedJsonObject& other)
{
    for (const auto& p : other.m_pairs)
        insert(p.first, p.second);
}

QByteArray OrderedJsonObject::toCompactJson() const
{
    QByteArray out = "{";
    for (qsizetype i = 0; i < m_pairs.size(); ++i) {
        if (i)
            out += ',';
        out += compact(QJsonValue(m_pairs[i].first));
        out += ':';
        out += compact(m_pairs[i].second);
    }
    out += '}';
    return out;
}

} // namespace kivo::l10n
