/*
 * Stands in for the SIP service in call tests: both ways of starting a call append their arguments
 * to public lists and report success before returning.
 */
#pragma once
// A call engine that only records what it is asked to dial, with a block the test sets.
#include "core/sip/sip_providers.h"

#include <QDateTime>
#include <QStringList>

namespace kivo::calls::test {

class RecordingEngine : public sip::IdleSipService {
public:
    struct Dialled {
        QString target;
        std::optional<int> lineId;
        bool operator==(const Dialled&) const = default;
    };
    struct Continued {
        QString target;
        std::optional<QString> name;
        QString number;
        QDateTime startedAt;
    };

    void call(const QString& number, std::optional<int> lineId, std::function<void(bool)> done) override
    {
        // The entry is added before done runs, so the callback can already see it. An empty done
        // would throw.
        dialled.append({number, lineId});
        done(true);
    }
    void continueCall(const QString& target, const std::optional<QString>& name, const QString& number,
        const QDateTime& startedAt, std::function<void(bool)> done) override
    {
        continued.append({target, name, number, startedAt});
        done(true);
    }
    std::optional<sip::NewCallBlock> newCallBlock() const override { return block; }

    // Only newCallBlock reports this; a call made while it is set is still recorded and succeeds.
    std::optional<sip::NewCallBlock> block;
    QList<Dialled> dialled;
    QList<Continued> continued;
};

} // namespace kivo::calls::test
