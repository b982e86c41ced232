#pragma once
// One interface preference kept under one key of a preference file. It holds its state at
// creation at once and reads the file in the background; the stored value replaces the state
// when it differs, unless the user set the preference while the file was still being read
// (their choice is newer than the file). `set` changes the state and merges its one key into
// the file.
#include "preference_store.h"

#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

namespace kivo::l10n {

class PreferenceBase : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // True once the background read has been applied (or overtaken by a set).
    bool isLoaded() const { return m_loaded; }

signals:
    void changed();
    void loaded();

protected:
    bool m_loaded = false;
    bool m_setBeforeLoad = false;
};

template <typename T>
class Preference : public PreferenceBase {
public:
    struct Rules {
        QString key;
        // The stored value, or nothing when it is absent or does not count.
        std::function<std::optional<T>(const QJsonValue&)> decode;
        std::function<QJsonValue(const T&)> encode;
        // Runs whenever the state changes (the global mirrors).
        std::function<void(const T&)> mirror = {};
    };

    Preference(PreferenceStore& store, T initial, Rules rules, QObject* parent = nullptr)
        : PreferenceBase(parent)
        , m_store(store)
        , m_state(std::move(initial))
        , m_rules(std::move(rules))
    {
        m_store.read([this, guard = QPointer<PreferenceBase>(this)](const OrderedJsonObject& file) {
            if (guard)
                applyLoaded(file);
        });
    }

    const T& state() const { return m_state; }

    void set(const T& value)
    {
        // Before the file has been read the state is only the default, so a choice equal to it
        // may still differ from what is stored: save it, or the stored value would come back.
        const bool unread = !m_loaded;
        if (unread)
            m_setBeforeLoad = true;
        if (value == m_state && !unread)
            return;
        if (!(value == m_state))
            replace(value);
        m_store.write(OrderedJsonObject{{m_rules.key, m_rules.encode(value)}});
    }

protected:
    void replace(const T& value)
    {
        m_state = value;
        if (m_rules.mirror)
            m_rules.mirror(value);
        emit changed();
    }

    // The value the file yields for this preference; subclasses with a time-dependent
    // fallback override it.
    virtual std::optional<T> loadedValue(const OrderedJsonObject& file)
    {
        return m_rules.decode(file.value(m_rules.key));
    }

    PreferenceStore& m_store;

private:
    void applyLoaded(const OrderedJsonObject& file)
    {
        if (!m_setBeforeLoad) {
            if (auto stored = loadedValue(file); stored && !(*stored == m_state))
                replace(*stored);
        }
        m_loaded = true;
        emit loaded();
    }

    T m_state;
    Rules m_rules;
};

// A stored boolean counts only as the JSON boolean opposite to the preference's default.
std::function<std::optional<bool>(const QJsonValue&)> onlyBool(bool counts);
QJsonValue encodeBool(const bool& v);

} // namespace kivo::l10n
