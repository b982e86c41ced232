// What a user reads for each kind of failure an action can end with.
#include "core/api/api_result.h"
#include "core/api/failure_text.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace kivo::api;
using namespace Qt::Literals::StringLiterals;

namespace {

// Does not derive from std::exception, so it has no what() text for failureText to read.
struct NotAnException {};

TEST(FailureText, EachKindOfFailure)
{
    const QString fallback = u"Couldn't send the message"_s;
    struct Case {
        // Printed when a row fails, since the rows share a single EXPECT_EQ.
        const char* name;
        std::exception_ptr error;
        // No value and an empty string differ: without a fallback the logic_error gives its own
        // "Signed out", while an empty fallback turns runtime_error("x") into no text.
        std::optional<QString> fallback;
        QString text;
    } cases[] = {
        {"no failure", nullptr, fallback, {}},
        {"the server's message", std::make_exception_ptr(KivoApiException(u"Number is not allowed."_s, 403)), fallback,
         u"Number is not allowed."_s},
        {"our own words for a client failure",
         std::make_exception_ptr(KivoApiException(u"Kivo did not respond. Check your connection."_s)), fallback,
         u"Kivo did not respond. Check your connection."_s},
        {"Persian from the server", std::make_exception_ptr(KivoApiException(u"شماره مجاز نیست."_s, 400)), fallback,
         u"شماره مجاز نیست."_s},
        {"a reply that could not be read", std::make_exception_ptr(FormatError(u"missing key id"_s)), fallback, fallback},
        {"a refused certificate", std::make_exception_ptr(CertificateError(u"The certificate was refused."_s)), fallback,
         fallback},
        {"any other exception", std::make_exception_ptr(std::runtime_error("disk full")), fallback, fallback},
        {"something that is no exception", std::make_exception_ptr(NotAnException{}), fallback, fallback},
        {"an empty message from the server", std::make_exception_ptr(KivoApiException(QString(), 500)), fallback, {}},
        {"no fallback: the failure's own text", std::make_exception_ptr(std::logic_error("Signed out")), std::nullopt,
         u"Signed out"_s},
        {"no fallback: the server's message", std::make_exception_ptr(KivoApiException(u"Gone."_s, 410)), std::nullopt,
         u"Gone."_s},
        {"no fallback and no text", std::make_exception_ptr(NotAnException{}), std::nullopt, {}},
        {"an empty fallback keeps quiet", std::make_exception_ptr(std::runtime_error("x")), QString(), {}},
    };
    // The message of a KivoApiException wins over the fallback even when it is empty, so the
    // status 500 row expects no text instead of "Couldn't send the message". FormatError and
    // CertificateError carry text too, yet give way to the fallback. A null error yields nothing,
    // although a fallback is offered.
    for (const Case& c : cases)
        EXPECT_EQ(failureText(c.error, c.fallback), c.text) << c.name;
}

} // namespace
