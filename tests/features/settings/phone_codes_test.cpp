// The phone codes page dials a code on the engine's first registered line, not on the line the
// dial pad has chosen: with that line down and another up, the code still goes out.
#include "core/data/data_providers.h"
#include "core/session/active_line.h"
#include "core/session/session_providers.h"
#include "core/sip/sip_providers.h"
#include "fake_engine.h"
#include "features/settings/phone_codes_section.h"

#include <gtest/gtest.h>

using namespace kivo;
using kivo::calls::test::RecordingEngine;

namespace {

api::PhoneCode code(const QString& dial, const QString& what)
{
    return api::PhoneCode::fromJson(QJsonObject{{"code", dial}, {"name", what}});
}

session::LineState line(int id, const QString& extension, bool registered)
{
    session::LineState l;
    l.line.id = id;
    l.line.extension = extension;
    l.registered = registered;
    return l;
}

// The line the dial pad has chosen, as the test fixes it.
class ChosenLine : public session::ActiveLine {
public:
    explicit ChosenLine(api::PhoneLine line)
        : m_line(std::move(line))
    {
    }
    std::optional<session::Sender> build(state::Ref&) override { return session::Sender{m_line, std::nullopt}; }

private:
    api::PhoneLine m_line;
};

} // namespace

TEST(PhoneCodesPage, ACodeGoesOutOnTheFirstRegisteredLine)
{
    state::Container c;
    const QList<api::PhoneCode> codes{code("*72", "Forward calls")};
    c.overrideWith(data::phoneCodesProvider, std::make_shared<state::AsyncProvider<QList<api::PhoneCode>>>(
        data::phoneCodesProvider.name(), [codes](state::Ref&, state::Resolver<QList<api::PhoneCode>> done) { done(codes); }));
    // The first line, which the dial pad has chosen, is down; the second is up.
    const QList<session::LineState> lines{line(1, "101", false), line(2, "150", true)};
    c.overrideWith(session::linesProvider, state::overrideValue(session::linesProvider, lines));
    c.overrideWith(session::activeLineProvider, std::make_shared<state::NotifierProvider<session::ActiveLine>>(
        session::activeLineProvider.name(), state::Dispose::Keep, [l = lines.first().line] { return std::make_shared<ChosenLine>(l); }));
    auto engine = std::make_shared<RecordingEngine>();
    c.overrideWith(sip::sipServiceProvider, state::overrideValue(sip::sipServiceProvider, std::shared_ptr<sip::SipService>(engine)));

    settings::PhoneCodesModel model(&c);
    ASSERT_EQ(model.codes().size(), 1);
    EXPECT_TRUE(model.codes().first().toMap().value("dials").toBool()) << "a line is registered";
    model.dial("*72");
    EXPECT_EQ(engine->dialled, (QList<RecordingEngine::Dialled>{{"*72", std::nullopt}}))
        << "the engine, not the chosen line, picks where it goes";
}
