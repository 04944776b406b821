/*
 * Turns a failure's kind into text, once as a qualified name and once as advice for the user. Both
 * switches list the kinds without a default, so a compiler that warns about unhandled enumerators
 * points here when one is added; the return after each switch covers a value outside the
 * enumeration. The user's text draws on the kind, the status and the refused address, while the
 * logged message stays out of it.
 */
#include "core/search/ServiceFailure.h"

namespace vozurive {

using namespace Qt::StringLiterals;

QString ServiceFailure::kindName(Kind kind)
{
    const auto name = [kind] {
        switch (kind) {
        case Kind::unreachable:
            return u"unreachable"_s;
        case Kind::timeout:
            return u"timeout"_s;
        case Kind::httpStatus:
            return u"httpStatus"_s;
        case Kind::tooLarge:
            return u"tooLarge"_s;
        case Kind::refusedRedirect:
            return u"refusedRedirect"_s;
        case Kind::unreadableAnswer:
            return u"unreadableAnswer"_s;
        case Kind::cancelled:
            return u"cancelled"_s;
        }
        return u"unknown"_s;
    }();
    return u"ServiceFailure.Kind."_s + name;
}

QString ServiceFailure::userMessage(ShownOn page) const
{
    switch (kind) {
    case Kind::unreachable:
        // An address is set when a loopback host refused the connection, where advice about the
        // network would mislead. On the settings page the text reads "or choose another address,
        // and try again."
        if (!refusedLoopbackAddress.isEmpty())
            return u"The service at "_s + refusedLoopbackAddress
                + u" refused the connection: it is not running. Start it, or choose another address"_s
                + (page == ShownOn::settingsPage ? QString() : u" in Settings"_s) + u", and try again."_s;
        return u"The service could not be reached. Check your network connection and try again."_s;
    case Kind::timeout:
        return u"The service did not answer in time. Try again in a moment."_s;
    case Kind::httpStatus:
        // With status 503 this gives "could not answer (HTTP status 503). Try again in a moment.";
        // without a status the parenthesis drops out.
        return u"The service could not answer"_s
            + (httpStatus ? u" (HTTP status "_s + QString::number(*httpStatus) + u")"_s : QString())
            + u". Try again in a moment."_s;
    case Kind::tooLarge:
        return u"The service sent an answer too large to show."_s;
    case Kind::refusedRedirect:
        return u"The service sent the request on to an address that is not allowed."_s;
    case Kind::unreadableAnswer:
        return u"The answer of the service could not be read."_s;
    case Kind::cancelled:
        return u"The request was cancelled."_s;
    }
    return u"The service could not answer."_s;
}

} // namespace vozurive
