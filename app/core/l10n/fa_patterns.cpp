// Persian sentences for English texts with a variable inside. The captured name, number,
// version or reason goes in as it stands; tr localises its digits afterwards.
#include "translation.h"

namespace kivo::l10n {
namespace {

using Match = QRegularExpressionMatch;
using Builder = std::function<std::optional<QString>(const Match&)>;

// Written with "$" like every other pattern of the app, but "$" would also match before a
// final line break; the records must match the whole text only.
QRegularExpression anchored(QString pattern)
{
    // "^(\d+) lines$" becomes "^(\d+) lines\z", so "3 lines" followed by a line break does not
    // match. Just the last character is looked at, so a pattern must not end in an escaped dollar
    // sign.
    if (pattern.endsWith(u'$'))
        pattern = pattern.left(pattern.size() - 1) + QStringLiteral("\\z");
    QRegularExpression re(pattern);
    // Checked in debug builds; elsewhere an invalid expression would simply never match.
    Q_ASSERT(re.isValid());
    return re;
}

FaPattern record(const char16_t* pattern, Builder build)
{
    return FaPattern{anchored(QString::fromUtf16(pattern)), std::move(build)};
}

// A builder that puts the groups between fixed Persian pieces: pieces[0] + g1 + pieces[1] + ...
Builder splice(std::initializer_list<const char16_t*> pieces)
{
    QStringList texts;
    for (const char16_t* p : pieces)
        texts << QString::fromUtf16(p);
    // The lambda owns a copy of the texts, as the initializer list is gone by the time a match
    // arrives. Group 0 is the whole match, so counting starts at 1, and a pattern with n groups
    // needs n + 1 pieces.
    return [texts](const Match& m) -> std::optional<QString> {
        QString out = texts.value(0);
        // For "3 of 5 ready" this gives pieces[0] + 3 + pieces[1] + 5 + pieces[2]. Groups cannot
        // change places, so the Persian sentence must use them in the English order or have its
        // own builder.
        for (int i = 1; i < texts.size(); ++i)
            out += m.captured(i) + texts[i];
        return out;
    };
}

QString withoutLeadingZeros(const QString& digits)
{
    // Stops before the last digit: "07" becomes "7" and "00" becomes "0".
    qsizetype i = 0;
    while (i + 1 < digits.size() && digits[i] == u'0')
        ++i;
    return digits.mid(i);
}

std::vector<FaPattern> buildPatterns()
{
    // Each expression must mirror its English sentence to the letter, punctuation and curly quotes
    // included; if the wording changes in one place, the text no longer matches its record.
    std::vector<FaPattern> r;
    r.push_back(record(u"^To keep your account safe, this device can add devices and sign out your others once it has been signed in for a day \\((.+)\\)\\.$",
        splice({u"برای امنیت حسابتان، این دستگاه یک روز بعد از ورود می\u200cتواند دستگاه جدید اضافه کند یا حساب را از دستگاه\u200cهای دیگر خارج کند (", u")."})));
    r.push_back(record(u"^You can have up to (\\d+) devices signed in \\((\\d+) now\\)\\.$",
        splice({u"حسابتان را روی حداکثر ", u" دستگاه می\u200cتوانید داشته باشید؛ الان روی ", u" دستگاه وارد شده\u200cاید."})));
    r.push_back(record(u"^You already have (\\d+) devices, the most allowed\\. Sign one out first\\.$",
        splice({u"حسابتان الان روی ", u" دستگاه باز است که بیشترین تعداد مجاز است. اول حساب را از یکی از آن\u200cها خارج کنید."})));
    r.push_back(record(u"^Signing out “(.+)”…$", splice({u"در حال خروج حساب از «", u"»…"})));
    r.push_back(record(u"^“(.+)” is signed out\\.$", splice({u"حساب از «", u"» خارج شد."})));
    r.push_back(record(u"^“(.+)” is signed in\\.$", splice({u"«", u"» وارد حساب شد."})));
    r.push_back(record(u"^Sign Out of (\\d+) Other Devices$", splice({u"خروج از حساب در ", u" دستگاه دیگر"})));
    r.push_back(record(u"^Version (.+) is available\\.$", splice({u"نسخهٔ ", u" آمده است."})));
    r.push_back(record(u"^Answered by (.+)$", splice({u"", u" جواب داد"})));
    // The empty last piece is needed: splice adds a group together with the piece after it, so
    // without it the captured text would be dropped.
    r.push_back(record(u"^Ext\\. (.+)$", splice({u"داخلی ", u""})));
    r.push_back(record(u"^Alias of (.+)$", splice({u"متصل به ", u""})));
    // Commas and full stops are shut out, so a longer sentence that starts with "On" and contains
    // one is not taken for this label.
    r.push_back(record(u"^On ([^,.]+)$", splice({u"روی ", u""})));
    // Below one minute the text counts seconds: "Expires in 0:07" says 7 seconds, while "Expires
    // in 1:05" keeps 1:05 and says minutes.
    r.push_back(record(u"^Expires in (\\d+):(\\d+)$", [](const Match& m) -> std::optional<QString> {
        if (m.captured(1) == QLatin1String("0"))
            return QStringLiteral("تا ") + withoutLeadingZeros(m.captured(2)) + QStringLiteral(" ثانیهٔ دیگر معتبر است");
        return QStringLiteral("تا ") + m.captured(1) + u':' + m.captured(2) + QStringLiteral(" دقیقهٔ دیگر معتبر است");
    }));
    r.push_back(record(u"^(\\d+) lines$", splice({u"", u" خط"})));
    r.push_back(record(u"^(\\d+) calls$", splice({u"", u" تماس"})));
    r.push_back(record(u"^(\\d+) missed$", splice({u"", u" بی\u200cپاسخ"})));
    // The hr, min and sec records cover the forms durationWords produces, so a new form there
    // needs a record here.
    r.push_back(record(u"^(\\d+) hr (\\d+) min$", splice({u"", u" ساعت و ", u" دقیقه"})));
    r.push_back(record(u"^(\\d+) hr$", splice({u"", u" ساعت"})));
    r.push_back(record(u"^(\\d+) min (\\d+) sec$", splice({u"", u" دقیقه و ", u" ثانیه"})));
    r.push_back(record(u"^(\\d+) min$", splice({u"", u" دقیقه"})));
    r.push_back(record(u"^Version (.+) is available$", splice({u"نسخهٔ ", u" آمده است"})));
    r.push_back(record(u"^(\\d+) sec$", splice({u"", u" ثانیه"})));
    r.push_back(record(u"^(\\d+) events$", splice({u"", u" رویداد"})));
    r.push_back(record(u"^Call (.+)$", splice({u"تماس با ", u""})));
    r.push_back(record(u"^Use development account (.+)$", splice({u"استفاده از حساب توسعه ", u""})));
    r.push_back(record(u"^Not registered \\((.*)\\)$", splice({u"ثبت نشده (", u")"})));
    r.push_back(record(u"^Audio is unavailable \\((.+)\\)\\.$", splice({u"صدا در دسترس نیست (", u")."})));
    r.push_back(record(u"^Kivo returned (.+)\\.$", splice({u"کیوو خطای ", u" داد."})));
    // The lazy first group ends at the first " (", so a reason with parentheses of its own stays
    // whole: in "Could not reach server (refused (111))." the groups are "server" and "refused
    // (111)".
    r.push_back(record(u"^Could not reach (.+?) \\((.*)\\)\\.$", splice({u"ارتباط با ", u" برقرار نشد (", u")."})));
    r.push_back(record(u"^Unexpected response from (.+)\\.$", splice({u"", u" پاسخ نامعمولی داد."})));
    r.push_back(record(u"^Kivo could not verify the security certificate of (.+?) \\((.*)\\)\\.$",
        splice({u"کیوو نتوانست گواهی امنیتی ", u" را تأیید کند (", u")."})));
    r.push_back(record(u"^(.+?) does not answer over https\\. A server on this computer may use http: type http:// before its address\\.$",
        splice({u"\u2066", u"\u2069 از راه \u2066https\u2069 پاسخ نمی\u200cدهد. سروری که روی همین رایانه است شاید \u2066http\u2069 باشد: پیش از نشانی\u200cاش \u2066http://\u2069 بنویسید."})));
    r.push_back(record(u"^(.+?) does not answer over https\\. Check the server's address\\.$",
        splice({u"\u2066", u"\u2069 از راه \u2066https\u2069 پاسخ نمی\u200cدهد. نشانی سرور را بررسی کنید."})));
    r.push_back(record(u"^Could not list audio devices \\((.*)\\)\\.$", splice({u"فهرست دستگاه\u200cهای صوتی دریافت نشد (", u")."})));
    r.push_back(record(u"^Could not switch device \\((.*)\\)\\.$", splice({u"تغییر دستگاه ممکن نشد (", u")."})));
    r.push_back(record(u"^Could not load this recording \\((.*)\\)\\.$", splice({u"این ضبط بارگذاری نشد (", u")."})));
    r.push_back(record(u"^Could not play this clip \\((.*)\\)\\.$", splice({u"این بخش پخش نشد (", u")."})));
    r.push_back(record(u"^(\\d+) of (\\d+) ready$", splice({u"", u" از ", u" خط آماده"})));
    r.push_back(record(u"^(\\d+) numbers to call from$", splice({u"", u" شماره برای تماس گرفتن"})));
    r.push_back(record(u"^Step (\\d+) of (\\d+)$", splice({u"مرحله ", u" از ", u""})));
    return r;
}

} // namespace

const std::vector<FaPattern>& faPatterns()
{
    // Compiled once, on the first call; the reference stays valid until the process exits.
    static const std::vector<FaPattern> patterns = buildPatterns();
    return patterns;
}

} // namespace kivo::l10n
