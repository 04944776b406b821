// libFuzzer harness for one of the client's answer readers, chosen at build time by
// VOZURIVE_FUZZ_READER: the bytes go through the same parse as a service answer, then through the
// reader and the getters the screens use. Read errors are expected; crashes, hangs, leaks and
// undefined behaviour are not.

#include "core/json/JsonParse.h"
#include "core/log/CustomLogger.h"
#include "core/options/SearchOptionsForType.h"
#include "core/search/SearchDetailServiceResponse.h"
#include "core/search/SearchResponse.h"
#include "core/services/JsonRequest.h"
#include "core/services/TypeaheadService.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace vozurive;
using namespace Qt::StringLiterals;

namespace {

enum class Reader { options, doctorSearch, locationSearch, typeahead, detail };
constexpr Reader reader = Reader(VOZURIVE_FUZZ_READER);

void readSearch(const json::Document &answer, SearchResponseType type)
{
    if (!hasKey(answer, "matches"))
        return;
    SearchResponse response = SearchResponse::fromJson(u"card"_s, type, answer);
    (void)response.sortOrder();
    (void)response.sortOrderCode();
    (void)response.maxRadiusMiles();
    for (SearchResponseFilters &filter : response.filters()) {
        (void)filter.shouldDisplay();
        (void)filter.trueCount();
        filter.sortOptions(QStringList { u"Cardiology"_s });
        (void)filter.toJson().dump();
    }
    for (const Doctor &doctor : response.doctors())
        (void)doctor.toJson().dump();
    for (const Location &location : response.locations())
        (void)location.toJson().dump();
}

void read(const json::Document &answer)
{
    switch (reader) {
    case Reader::options:
        (void)SearchOptionsForType::fromJson(answer.root()).toJson().dump();
        break;
    case Reader::doctorSearch:
        readSearch(answer, SearchResponseType::doctors);
        break;
    case Reader::locationSearch:
        readSearch(answer, SearchResponseType::locations);
        break;
    case Reader::typeahead:
        if (hasKey(answer, "typeahead_results")) {
            for (const TypeaheadSuggestion &suggestion : TypeaheadService::readSuggestions(answer.root()))
                (void)suggestion.toString().size();
        }
        break;
    case Reader::detail:
        if (hasKey(answer, "detail")) {
            const SearchDetailServiceResponse response = SearchDetailServiceResponse::fromJson(answer);
            // The viewer's tree, built from the kept text.
            (void)response.responseData().size();
            if (response.doctor())
                (void)response.doctor()->toJson().dump();
            if (response.location())
                (void)response.location()->toJson().dump();
        }
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Malformed filters are logged; the log would only slow the run down.
    CustomLogger::setSink([](const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > std::size_t(maxAnswerBytes))
        return 0;
    try {
        const json::Document answer =
            json::parseAnswer(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
        if (answer.isJson())
            read(answer);
    } catch (const std::exception &) {
        // A read error: what the readers do with input that breaks their rules.
    }
    return 0;
}
