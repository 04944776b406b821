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
        }
        return u"unknown"_s;
    }();
    return u"ServiceFailure.Kind."_s + name;
}

} // namespace vozurive
