#pragma once
// A container signed in to the local Kivo server as the sample data's "sara", for the chat
// providers, drafts and notifications.
#include "../../../core/data/provider_test_support.h"

namespace kivo::inbox::test {

struct ChatFixture : testing::ProviderFixture {
    // Signs in with `username` in the profile, so the chat data knows who "me" is.
    void signInAs(const QString& server, const QString& token, const QString& username = QStringLiteral("sara"))
    {
        session::PhoneSession s;
        s.api = std::make_shared<api::KivoApi>(server, token);
        api::PhoneProfile profile;
        profile.username = username;
        s = s.withProfile(profile);
        c.notifier(testing::testSessionProvider).set(s);
        c.flush();
    }
};

} // namespace kivo::inbox::test
