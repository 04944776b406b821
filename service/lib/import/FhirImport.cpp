/*
 * Runs every source through one builder: the file reader and the server crawler share a sink that
 * adds each resource, and the directory is built only after the last source. References between
 * resources of different sources can thus meet in the same builder.
 */
#include "import/FhirImport.h"

#include "data/StopRequested.h"
#include "geo/Gazetteer.h"
#include "import/FhirDirectoryBuilder.h"
#include "import/FhirFileReader.h"
#include "import/FhirServerCrawler.h"

namespace vozurive::service {

DatasetDraft FhirImport::read(const std::vector<std::string> &sources, ImportReport &report,
                              const std::function<void(std::string_view status)> &progress,
                              std::stop_token stop)
{
    // A ZIP code missing from the gazetteer gives no point.
    FhirDirectoryBuilder builder(report, [](const std::string &zipCode) -> std::optional<GeoPoint> {
        const auto place = Gazetteer::unitedStates().find(zipCode);
        return place ? std::optional<GeoPoint>(place->point) : std::nullopt;
    });
    const auto status = [&](std::string_view text) {
        if (progress)
            progress(text);
    };
    // Runs for each resource; the stop check and status come only when the count is a multiple of
    // 10000.
    const FhirDocument::Sink sink = [&](const nlohmann::json &resource) {
        builder.add(resource);
        if (builder.resourceCount() % 10000 == 0) {
            throwIfStopRequested(stop);
            status(std::to_string(builder.resourceCount()) + " resources read");
        }
    };
    FhirFileReader files(report, sink, stop);
    FhirServerCrawler server(report, sink, status, stop, FhirServerCrawler::Limits {});
    for (const std::string &source : sources) {
        status("reading " + source);
        if (FhirServerCrawler::isUrl(source))
            server.crawl(source);
        else
            files.read(source);
    }
    // Reached only when no source threw.
    status("building the directory from " + std::to_string(builder.resourceCount()) + " resources");
    return builder.build(stop);
}

} // namespace vozurive::service
