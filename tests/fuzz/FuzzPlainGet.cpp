// Reads any bytes as the head of a request, the way the service does before its HTTP library
// would, and checks that the query parameters come out as the library reads the same query. Any
// difference aborts, so the fuzzer reports it with its input.
#include "http/PlainGet.h"

#include <httplib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void checkParameters(const vozurive::service::PlainGet &request)
{
    httplib::Params expected;
    httplib::detail::parse_query_text(std::string(request.query), expected);
    if (request.parameters() != expected)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    if (const auto request = vozurive::service::PlainGet::read(bytes))
        checkParameters(*request);
    vozurive::service::PlainGet query;
    query.query = bytes;
    checkParameters(query);
    return 0;
}
