/*
 * Checks the message parser and writer against the RFC 4475 torture messages and against short
 * messages built here. The corpus runs as one parameterized test over a table of expected
 * outcomes, and further tests look closely at what a few of those messages give. The rest cover
 * writing a message and reading it back, replacing headers, and the kivoctl command that prints a
 * parsed message as JSON.
 */
#include "core/sip/ua/sip_headers.h"
#include "core/sip/ua/sip_parser.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QFile>
#include <gtest/gtest.h>

using namespace kivo::sip;

namespace {

QString tortureDir()
{
    return QStringLiteral(KIVO_TORTURE_DIR);
}

// Uses EXPECT because ASSERT cannot leave a function that returns a value. A file that cannot be
// opened is reported here and then gives empty bytes, which the parser rejects.
QByteArray readTorture(const char* name)
{
    QFile f(tortureDir() + QLatin1Char('/') + QLatin1String(name) + QLatin1String(".dat"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// Describes one of three outcomes: accepted, accepted but to be answered with a 400, or rejected
// with a reason. A message without From, such as insuf, is of the second kind: it can be read, so
// the sender can be told what is missing.
struct TortureCase {
    const char* file;
    bool parses;
    const char* problem = nullptr; // for messages that parse: the 400 a user agent answers, if any
    const char* why = nullptr;     // for messages that are rejected: part of the reason
};

// Each reason is only a fragment of the parser's error text, so rewording an error in sip_parser
// may mean changing it here too. A new row needs a .dat file of the same name.
const TortureCase kTorture[] = {
    {"wsinv", true}, {"intmeth", true}, {"esc01", true}, {"escnull", true}, {"esc02", true},
    {"lwsdisp", true}, {"longreq", true}, {"dblreq", true}, {"semiuri", true}, {"transports", true},
    {"mpart01", true}, {"unreason", true}, {"noreason", true},
    {"badinv01", false, nullptr, "Via"}, {"clerr", false, nullptr, "Content-Length"},
    {"ncl", false, nullptr, "Content-Length"}, {"scalar02", false, nullptr, "CSeq"},
    {"scalarlg", false, nullptr, "CSeq"}, {"quotbal", false, nullptr, "quoted"},
    {"ltgtruri", false, nullptr, "angle brackets"}, {"lwsruri", false, nullptr, "single spaces"},
    {"lwsstart", false, nullptr, "single spaces"}, {"trws", false, nullptr, "single spaces"},
    {"escruri", false, nullptr, "headers"}, {"baddate", false, nullptr, "GMT"},
    {"regbadct", false, nullptr, "Contact"}, {"badaspec", false, nullptr, "inside <URI>"},
    {"baddn", false, nullptr, "display name"}, {"badvers", false, nullptr, "version"},
    {"mismatch01", false, nullptr, "CSeq method"}, {"mismatch02", false, nullptr, "CSeq method"},
    {"bigcode", false, nullptr, "status code"},
    {"badbranch", true}, {"insuf", true, "Missing From"}, {"unkscm", true}, {"novelsc", true},
    {"unksm2", true}, {"bext01", true}, {"invut", true}, {"regaut01", true},
    {"multi01", true, "Repeated From"}, {"mcl01", true, "Conflicting Content-Length"}, {"bcast", true},
    {"zeromf", true}, {"cparam01", true}, {"cparam02", true}, {"regescrt", true}, {"sdp01", true},
    {"inv2543", true},
};

// Carries nothing of its own; it binds the table rows to the TEST_P below.
class Torture : public testing::TestWithParam<TortureCase> {};

} // namespace

// Says plainly that the folder is missing, next to the failures that every row would then give.
TEST(TortureCorpus, IsPresent) { ASSERT_TRUE(QDir(tortureDir()).exists()) << "RFC 4475 messages not found"; }

TEST_P(Torture, ParsesOrIsRejected)
{
    const TortureCase& c = GetParam();
    const ParseResult r = parseSipMessage(readTorture(c.file));
    EXPECT_EQ(r.message.has_value(), c.parses) << c.file << ": " << r.error.toStdString();
    // Responses are left out, since a user agent answers requests only.
    if (r.message && r.message->isRequest()) {
        // A row without a problem expects an empty answer, so an unexpected complaint about a good
        // message fails as well.
        EXPECT_EQ(requestProblem(*r.message), QByteArray(c.problem ? c.problem : "")) << c.file;
    }
    if (!r.message) {
        // If a message that should parse is rejected, its row has no reason. The null pointer then
        // becomes an empty string, which any error text contains, so only the first check fails.
        EXPECT_TRUE(r.error.contains(QLatin1String(c.why))) << c.file << ": " << r.error.toStdString();
    }
}

// Names each case after its file, as in Rfc4475/Torture.ParsesOrIsRejected/wsinv, so that one
// message can be picked with a filter. Such names may hold only letters, digits and underscores,
// which limits the file names too.
INSTANTIATE_TEST_SUITE_P(Rfc4475, Torture, testing::ValuesIn(kTorture),
    [](const testing::TestParamInfo<TortureCase>& info) { return std::string(info.param.file); });

TEST(SipParser, TortuousInviteGivesTheFieldsTheRfcDescribes)
{
    const auto m = parseSipMessage(readTorture("wsinv")).message;
    ASSERT_TRUE(m);
    EXPECT_EQ(m->method, "INVITE");
    EXPECT_EQ(m->requestUri, "sip:vivekg@chair-dnrc.example.com;unknownparam");
    EXPECT_EQ(m->toTag(), "1918181833n");
    EXPECT_EQ(m->fromTag(), "98asjd8");
    // Unescaping is done once: the name ends in one backslash followed by one quote.
    EXPECT_EQ(parseNameAddr(m->header("From"))->displayName, QStringLiteral("J Rosenberg \\\""));
    EXPECT_EQ(m->cseq()->number, 9u);
    EXPECT_EQ(m->cseq()->method, "INVITE");
    // A header is given as the text that was sent, so the leading zeros stay; turning it into a
    // number is left to the caller.
    EXPECT_EQ(m->header("Max-Forwards"), "0068");
    EXPECT_EQ(m->header("Subject"), ""); // "s :" with an empty value
    EXPECT_TRUE(m->hasHeader("subject"));
    // Folded lines are joined with a single space, whatever blanks the continuation began with.
    EXPECT_EQ(m->header("NewFangledHeader"), "newfangled value continued newfangled value");
    // Values are gathered from every Via line, in long or compact form, and split at commas, so an
    // index here counts values and not lines.
    const QList<QByteArray> vias = m->headerValues("via");
    ASSERT_EQ(vias.size(), 3);
    EXPECT_EQ(parseVia(vias[1])->params.value("branch"), "z9hG4bK9ikj8");
    EXPECT_EQ(parseVia(vias[2])->sentBy, "192.168.255.111");
    EXPECT_EQ(parseVia(vias[2])->params.value("branch"), "z9hG4bK30239");
    const auto contact = parseNameAddr(m->header("Contact"));
    ASSERT_TRUE(contact);
    EXPECT_EQ(contact->displayName, QStringLiteral("Quoted string \"\""));
    EXPECT_EQ(contact->params.value("newparam"), "newvalue");
    // This parameter stands without a value, so has() is what tells it from one that is absent.
    EXPECT_TRUE(contact->params.has("secondparam"));
    EXPECT_EQ(contact->params.value("q"), "0.33");
    EXPECT_EQ(m->body.size(), 150);
}

TEST(SipParser, ResponsesKeepUnusualAndEmptyReasonPhrases)
{
    const auto noReason = parseSipMessage(readTorture("noreason")).message;
    ASSERT_TRUE(noReason);
    EXPECT_EQ(noReason->statusCode, 100);
    EXPECT_EQ(noReason->reasonPhrase, "");
    const auto unusual = parseSipMessage(readTorture("unreason")).message;
    ASSERT_TRUE(unusual);
    // Signs and blanks in the phrase are kept as they came, since it is free text up to the end of
    // the line.
    EXPECT_TRUE(unusual->reasonPhrase.startsWith("= 2**3 * 5**2 "));
}

TEST(SipParser, TrailingOctetsAfterTheBodyAreIgnored)
{
    const auto m = parseSipMessage(readTorture("dblreq")).message;
    ASSERT_TRUE(m);
    // The octets left over hold another request, and they are neither added to the body nor read
    // as a second message.
    EXPECT_EQ(m->body, "");
}

TEST(SipParser, CompactFormsAndMultiValueHeaders)
{
    // Mixes compact names, repeated lines and comma lists. The To name holds both a comma and
    // escaped quotes, which must not be taken for separators.
    const QByteArray raw = "SIP/2.0 200 OK\r\n"
                           "v: SIP/2.0/WSS a.invalid;branch=z9hG4bK1, SIP/2.0/WSS b.invalid;branch=z9hG4bK2\r\n"
                           "Via: SIP/2.0/WSS c.invalid;branch=z9hG4bK3\r\n"
                           "f: <sip:a@x>;tag=1\r\nt: \"B, the \\\"second\\\"\" <sip:b@x>\r\ni: abc\r\nCSeq: 2 INVITE\r\n"
                           "Record-Route: <sip:p1;lr>, <sip:p2;lr>\r\nX-Multi: one\r\nx-multi: two, three\r\n"
                           "k: path, outbound\r\nc: application/sdp\r\nl: 3\r\n\r\nabc";
    const auto r = parseSipMessage(raw);
    ASSERT_TRUE(r.message) << r.error.toStdString();
    const SipMessage& m = *r.message;
    // Two values come from the compact line and one from the long one, in the order they appear on
    // the wire.
    EXPECT_EQ(m.headerValues("Via").size(), 3);
    EXPECT_EQ(m.topViaBranch(), "z9hG4bK1");
    EXPECT_EQ(m.callId(), "abc");
    EXPECT_EQ(parseNameAddr(m.header("To"))->displayName, QStringLiteral("B, the \"second\""));
    EXPECT_EQ(m.headerValues("record-route"), (QList<QByteArray>{"<sip:p1;lr>", "<sip:p2;lr>"}));
    // The two lines differ in case but count as one header: the first gives one value and the
    // second gives two.
    EXPECT_EQ(m.headerValues("X-MULTI"), (QList<QByteArray>{"one", "two", "three"}));
    EXPECT_EQ(m.headerValues("Supported"), (QList<QByteArray>{"path", "outbound"}));
    EXPECT_EQ(m.header("Content-Type"), "application/sdp");
    EXPECT_EQ(m.body, "abc");
}

TEST(SipParser, RejectsBrokenInput)
{
    // The statuses 99 and 700 lie just outside the valid range of 100 to 699. The name of each row
    // is what a failure prints.
    const struct {
        const char* name;
        QByteArray raw;
    } cases[] = {
        {"empty", ""},
        {"only blank lines", "\r\n\r\n"},
        {"no version", "INVITE sip:a@b\r\n\r\n"},
        {"control in header", "OPTIONS sip:a@b SIP/2.0\r\nX: a\x01b\r\n\r\n"},
        {"header without colon", "OPTIONS sip:a@b SIP/2.0\r\nNoColon\r\n\r\n"},
        {"folded start line", "OPTIONS sip:a@b SIP/2.0\r\n more\r\n\r\n"},
        {"two-digit status", "SIP/2.0 99 Odd\r\n\r\n"},
        {"status 700", "SIP/2.0 700 Odd\r\n\r\n"},
        {"bad Via", "SIP/2.0 200 OK\r\nVia: SIP/2.0/WS\r\n\r\n"},
        {"body promised, none there", "OPTIONS sip:a@b SIP/2.0\r\nContent-Length: 5\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(parseSipMessage(c.raw).message) << c.name;
}

TEST(SipWriter, WritesWhatTheParserReadsBack)
{
    SipMessage m = SipMessage::request("INVITE", "sip:bob@example.com");
    m.addHeader("Via", "SIP/2.0/WSS abc.invalid;branch=z9hG4bKx");
    m.addHeader("From", "\"A \\\"q\\\"\" <sip:a@example.com>;tag=1");
    m.addHeader("To", "<sip:bob@example.com>");
    m.addHeader("Call-ID", "c1");
    m.addHeader("CSeq", "1 INVITE");
    m.addHeader("Content-Length", "999"); // replaced by the real length
    m.body = "v=0\r\n";
    const QByteArray wire = m.toBytes();
    EXPECT_TRUE(wire.startsWith("INVITE sip:bob@example.com SIP/2.0\r\n"));
    // The body v=0 with its line ending is 5 bytes, so the 999 set above must not reach the wire.
    EXPECT_TRUE(wire.contains("Content-Length: 5\r\n\r\nv=0\r\n"));
    const auto back = parseSipMessage(wire).message;
    ASSERT_TRUE(back);
    // Via, From, To, Call-ID and CSeq plus one Content-Length: the writer puts its own in place of
    // the one added, not beside it.
    EXPECT_EQ(back->headers.size(), 6);
    EXPECT_EQ(back->body, m.body);
    EXPECT_EQ(parseNameAddr(back->header("From"))->displayName, QStringLiteral("A \"q\""));
}

TEST(KivoctlParseSip, PrintsTheStartLineAndHeadersOrWhyItIsRejected)
{
    const QString kivoctl = QStringLiteral(KIVO_KIVOCTL_PATH);
    ASSERT_TRUE(QFile::exists(kivoctl)) << "kivoctl is not built: " << kivoctl.toStdString();
    // Output that is not JSON gives an empty object, so the lookups below then fail on empty
    // values instead of crashing.
    auto run = [&](const char* file, int& exitCode) {
        QProcess p;
        p.start(kivoctl, {QStringLiteral("parse-sip"), tortureDir() + QLatin1Char('/') + QLatin1String(file) + QLatin1String(".dat")});
        EXPECT_TRUE(p.waitForFinished(10000));
        exitCode = p.exitCode();
        return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    };
    int code = -1;
    QJsonObject ok = run("esc01", code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ok[QStringLiteral("startLine")][QStringLiteral("method")].toString(), QStringLiteral("INVITE"));
    const QJsonArray headers = ok[QStringLiteral("headers")].toArray();
    // Index 3 is the fourth header of the message; the tool prints the long name even where the
    // compact one was sent.
    EXPECT_EQ(headers.at(3)[QStringLiteral("name")].toString(), QStringLiteral("Call-ID")) << "compact i: expanded";
    EXPECT_EQ(ok[QStringLiteral("bodyLength")].toInt(), 150);

    QJsonObject response = run("noreason", code);
    EXPECT_EQ(response[QStringLiteral("startLine")][QStringLiteral("statusCode")].toInt(), 100);

    QJsonObject bad = run("quotbal", code);
    // A rejected message still prints JSON with the reason, and only the exit code becomes 1.
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(bad[QStringLiteral("error")].toString().startsWith(QStringLiteral("rejected: bad To")));

    // This message can be parsed, so the exit code stays 0; the 400 is what a user agent would
    // answer, not a failure of the tool.
    QJsonObject insufficient = run("insuf", code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(insufficient[QStringLiteral("answer")].toString(), QStringLiteral("400 Missing From"));
}

TEST(SipMessage, SetHeaderReplacesEveryLineInThePlaceOfTheFirst)
{
    SipMessage m = SipMessage::request("OPTIONS", "sip:a@b");
    m.addHeader("Via", "v1");
    m.addHeader("Route", "r1");
    m.addHeader("CSeq", "1 OPTIONS");
    m.addHeader("route", "r2");
    const SipMessage shared = m; // a copy shares the headers until one changes
    m.setHeader("Route", "new");
    // Four headers become three: both Route lines go, whatever their case, and the new one takes
    // index 1, between Via and CSeq.
    ASSERT_EQ(m.headers.size(), 3);
    EXPECT_EQ(m.headers[1].name, "Route");
    EXPECT_EQ(m.headers[1].value, "new");
    // Changing one copy must leave the other with its old lines.
    EXPECT_EQ(shared.headerLines("route"), (QList<QByteArray>{"r1", "r2"}));
    // With no line to replace, the header is added at the end.
    m.setHeader("Expires", "0");
    EXPECT_EQ(m.headers.last().value, "0");
    m.removeHeader("ROUTE");
    EXPECT_FALSE(m.hasHeader("Route"));
}
