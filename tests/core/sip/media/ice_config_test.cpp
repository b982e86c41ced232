#include "core/sip/media/ice_config.h"

#include <gtest/gtest.h>

using namespace kivo::media;
using kivo::sip::IceServer;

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

TEST(IceConfig, NoServersNoUris)
{
    const IceUris uris = iceUris({});
    EXPECT_TRUE(uris.stun.isEmpty());
    EXPECT_TRUE(uris.turn.isEmpty());
}
