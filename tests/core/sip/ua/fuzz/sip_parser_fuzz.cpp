// libFuzzer target for everything that reads SIP text from the network: the message parser,
// the structured header readers, digest answers and the checks on outside text.
#include "core/sip/ua/digest.h"
#include "core/sip/ua/input_check.h"
#include "core/sip/ua/sdp_direction.h"
#include "core/sip/ua/sip_parser.h"

#include <cstdint>
#include <cstdlib>

using namespace kivo::sip;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const ParseResult r = parseSipMessage(input);
    // Every header reader must cope with any value, valid message or not.
    for (const QByteArray& line : input.split('\n')) {
        parseNameAddr(line);
        parseVia(line);
        parseCSeq(line);
        parseUri(line);
        if (auto c = parseChallenge(line))
            answerDigest(*c, DigestInput{"u", "p", "INVITE", "sip:x@y", line, "c", 1});
        headerTextProblem(QString::fromUtf8(line));
        QString why;
        checkTarget(QString::fromUtf8(line), &why);
    }
    sdpDirection(input);
    if (auto bad = badRequestAnswer(input))
        bad->toBytes();
    sipfragStatus(input);
    if (!r.message)
        return 0;
    const SipMessage& m = *r.message;
    requestProblem(m);
    m.topViaBranch();
    m.fromTag();
    m.toTag();
    m.cseq();
    for (const SipHeader& h : m.headers)
        m.headerValues(h.name);
    // What we read, we can write, and read back the same (the writer sets one Content-Length).
    const ParseResult again = parseSipMessage(m.toBytes());
    auto others = [](const SipMessage& x) { return x.headers.size() - x.headerCount("Content-Length"); };
    if (!again.message || others(*again.message) != others(m) || again.message->body != m.body)
        std::abort();
    return 0;
}
