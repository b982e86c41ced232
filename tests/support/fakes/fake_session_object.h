#pragma once
// FakeSession for QML tests: drives a FakeSessionController and the clipboard.
//
//   FakeSession.answerWith("serverError", "Wrong password.")
//   FakeSession.requests[0].server      // what the screen asked for
//   FakeSession.finishHeld("signIn")
#include "fake_session.h"

#include <QObject>
#include <QVariantList>

namespace kivo::fakes {

class FakeSessionObject : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList requests READ requests NOTIFY changed)
    Q_PROPERTY(int held READ held NOTIFY changed)
public:
    explicit FakeSessionObject(std::shared_ptr<FakeSessionController> fake, QObject* parent = nullptr);

    QVariantList requests() const;
    int held() const { return m_fake->held(); }

    Q_INVOKABLE void answerWith(const QString& answer, const QString& text = {});
    Q_INVOKABLE void finishHeld(const QString& answer, const QString& text = {});
    Q_INVOKABLE void forget();
    Q_INVOKABLE void signOut() { m_fake->signOut(); }
    Q_INVOKABLE void setClipboard(const QString& text);

Q_SIGNALS:
    void changed();

private:
    std::shared_ptr<FakeSessionController> m_fake;
};

} // namespace kivo::fakes
