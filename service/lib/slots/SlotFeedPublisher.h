#pragma once

#include "data/Dataset.h"
#include "slots/DemoSlots.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vozurive::service {

// The service's own appointment slots, the demo's, as a SMART Scheduling Links feed: a
// $bulk-publish manifest and the NDJSON files it lists, each made on demand from the records so
// that none is held whole. Locations carry their dataset ID (system `urn:vozurive:location-id`)
// and NPI, practitioners their NPI; there is one schedule per doctor and location it practises at,
// and the slots, free and busy, each carry the booking phone. Each output is split into files of a
// range of records so that no file grows large. Slots read from other feeds are not published
// again: two services reading each other would otherwise hand stale slots back and forth.
class SlotFeedPublisher
{
public:
    enum class Output { location, practitioner, schedule, slot };
    static constexpr std::array<Output, 4> outputs = { Output::location, Output::practitioner,
                                                       Output::schedule, Output::slot };

    // The FHIR resource type of an output, and the output of a type.
    static std::string_view typeName(Output output);
    static std::optional<Output> outputOf(std::string_view typeName);
    // How many records one file of the output holds.
    static std::size_t recordsPerFile(Output output);
    // The address of a file of the feed, the manifest's address given.
    static std::string fileUrl(const std::string &manifestUrl, Output output, std::size_t file);

    // Without demo slots the feed lists no file.
    SlotFeedPublisher(const Dataset &dataset, std::shared_ptr<const DemoSlots> demo);

    std::size_t files(Output output) const;
    // The records [first, last) of one of the output's files (doctors, or locations).
    std::pair<std::size_t, std::size_t> records(Output output, std::size_t file) const;
    // The manifest's JSON text.
    std::string manifest(const std::string &manifestUrl, std::chrono::sys_seconds transactionTime) const;
    // Appends the NDJSON lines of one record of the output (none for a doctor without a location).
    void appendLines(std::string &out, Output output, std::size_t record) const;

private:
    void appendLocation(std::string &out, const ImageLocation &location) const;
    void appendPractitioner(std::string &out, const ImageDoctor &doctor) const;
    void appendSchedules(std::string &out, const ImageDoctor &doctor) const;
    void appendSlots(std::string &out, const ImageDoctor &doctor) const;

    const Dataset &m_dataset;
    std::shared_ptr<const DemoSlots> m_demo;
};

} // namespace vozurive::service
