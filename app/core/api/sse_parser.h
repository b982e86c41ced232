#pragma once
// Reading server-sent events: strict UTF-8 lines, then event names and ids. No I/O.
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

namespace kivo::api {

// The length of the longest prefix of `bytes` made of whole, valid UTF-8 characters, and
// whether what follows is invalid (rather than a character cut short by the end of a read).
std::pair<qsizetype, bool> validUtf8Prefix(const QByteArray& bytes);

// Splits a byte stream into lines of strict UTF-8. A line ends at LF, CR or CR LF, and a
// multi-byte character or a CR LF pair may be split across reads.
class SseLineSplitter {
public:
    // Far longer than any line of the server's; a stream that never ends its line must not
    // fill the memory.
    static constexpr qsizetype defaultMaxLine = 64 * 1024;

    // `maxLine`: the most characters a line may hold.
    explicit SseLineSplitter(qsizetype maxLine = defaultMaxLine) : m_maxLine(maxLine) {}

    // Feeds bytes; calls onLine for each complete line. Returns false at the first byte that
    // is not valid UTF-8 or that makes a line longer than allowed, after the lines before it
    // (the splitter is then unusable).
    bool feed(const QByteArray& bytes, const std::function<void(const QString&)>& onLine);

private:
    qsizetype m_maxLine;
    QByteArray m_carry; // the start of a character that the next read completes
    QString m_pending;
    bool m_afterCR = false;
};

// Turns lines into event names, remembering the last event id. A line is a field name, a colon
// and a value whose one leading space, if any, is not part of it; only "event" and "id" are used.
class SseEventParser {
public:
    // Returns the name of an event completed by this line, if any.
    std::optional<QString> line(const QString& line);
    const std::optional<QString>& lastEventId() const { return m_lastId; }
    // A new connection: a name whose block the old one never finished is dropped; the last
    // id stays.
    void newConnection() { m_pendingName.reset(); }

private:
    std::optional<QString> m_lastId;
    std::optional<QString> m_pendingName;
};

} // namespace kivo::api
