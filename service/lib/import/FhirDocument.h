#pragma once

#include "import/ImportReport.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vozurive::service {

// One JSON text of a FHIR source: a resource, or a Bundle of them (entries in entries too). It is
// parsed only when its nesting stays within maxDepth, since the parser itself sets no bound.
class FhirDocument
{
public:
    static constexpr int maxDepth = 64;

    using Sink = std::function<void(const nlohmann::json &resource)>;

    // The parsed text; none, with the reason in `error`, when it is not JSON or nests too deep.
    static std::optional<nlohmann::json> parse(std::string_view text, std::string &error);

    // Hands each resource of a parsed document to the sink (a Bundle's entries, not the Bundle) and
    // returns how many there were. A document or entry without a known resource type is counted as
    // a bad line of the source.
    static size_t deliver(const nlohmann::json &document, const Sink &sink, ImportReport &report,
                          std::string_view source, uint64_t line);

    // Whether the name is one of the resource types of FHIR R4.
    static bool isResourceType(std::string_view name);
};

} // namespace vozurive::service
