#include "core/sip/media/ice_config.h"

#include <gtest/gtest.h>

using namespace kivo::media;
using kivo::sip::IceServer;

namespace {

QStringList logged;

void keepLog(QtMsgType, const QMessageLogContext&, const QString& message)
{
    logged << message;
}

} // namespace

TEST(IceConfig, ServersBecomeWebrtcbinUris)
{
    const IceUris uris = iceUris({
        IceServer{{"stun:stun.example.org:3478", "stun:second.example.org"}, {}, {}},
        IceServer{{"turn:turn.example.org:3478?transport=udp", "turns:turn.example.org:5349?transport=tcp"},
                  "user@kivo", "p:ss/w?rd"},
        IceServer{{"turn:nocreds.example.org:3478"}, {}, {}},
        IceServer{{"http://example.org", "stun:"}, {}, {}},
    });
    EXPECT_EQ(uris.stun, QStringLiteral("stun://stun.example.org:3478")); // webrtcbin takes one
    EXPECT_EQ(uris.turn, QStringList({"turn://user%40kivo:p%3Ass%2Fw%3Frd@turn.example.org:3478?transport=udp",
                                      "turns://user%40kivo:p%3Ass%2Fw%3Frd@turn.example.org:5349?transport=tcp"}));
    EXPECT_EQ(uris.ignored, QStringList({"turn:nocreds.example.org:3478", "http://example.org", "stun:"}));
}

TEST(IceConfig, StunOverTlsIsRefusedAloudNotSentInTheClear)
{
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepLog);
    const IceUris uris = iceUris({IceServer{{"stuns:secure.example.org:5349", "stun:plain.example.org"}, {}, {}}});
    qInstallMessageHandler(previous);
    EXPECT_EQ(uris.stun, QStringLiteral("stun://plain.example.org"));
    EXPECT_EQ(uris.ignored, QStringList{"stuns:secure.example.org:5349"});
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].contains(QStringLiteral("stuns:secure.example.org:5349"))) << logged[0].toStdString();
    EXPECT_TRUE(logged[0].contains(QStringLiteral("TLS"))) << logged[0].toStdString();
}

TEST(IceConfig, NoServersNoUris)
{
    const IceUris uris = iceUris({});
    EXPECT_TRUE(uris.stun.isEmpty());
    EXPECT_TRUE(uris.turn.isEmpty());
}
