/*
 * Lets QML drive a shared FakeSessionController, turning answer words into its enum and its
 * requests into maps. Finishing or forgetting requests emits changed() after the controller has
 * acted, so bindings read the new lists.
 */
#include "fake_session_object.h"

#include <QClipboard>
#include <QGuiApplication>

namespace kivo::fakes {

FakeSessionObject::FakeSessionObject(std::shared_ptr<FakeSessionController> fake, QObject* parent)
    : QObject(parent)
    , m_fake(std::move(fake))
{
}

QVariantList FakeSessionObject::requests() const
{
    // Built anew on each read, so QML holds a snapshot that later requests do not alter.
    QVariantList out;
    for (const auto& r : m_fake->requests()) {
        out.append(QVariantMap{{QStringLiteral("kind"), r.kind}, {QStringLiteral("server"), r.server},
            {QStringLiteral("code"), r.code}, {QStringLiteral("username"), r.username},
            {QStringLiteral("password"), r.password}});
    }
    return out;
}

void FakeSessionObject::answerWith(const QString& answer, const QString& text)
{
    m_fake->answerWith(answerNamed(answer), text);
}

void FakeSessionObject::finishHeld(const QString& answer, const QString& text)
{
    // An unknown word becomes hold, which the controller then finishes as a sign-in.
    m_fake->finishHeld(answerNamed(answer), text);
    Q_EMIT changed();
}

void FakeSessionObject::forget()
{
    m_fake->forget();
    Q_EMIT changed();
}

void FakeSessionObject::setClipboard(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

} // namespace kivo::fakes
