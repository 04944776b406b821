// Reading speed of the FHIR directory import from files: writes N synthetic Plan-Net resources
// (practitioners, their roles, locations, networks and plans, each filled like a real directory's)
// as NDJSON files in a temporary folder, reads them with FhirImport::read and prints resources per
// second beside the goal. The files are made before the clock starts.
#include "import/FhirImport.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace vozurive::service;

namespace {

// Compared with the measured rate only for the met or missed word at the end; a missed goal does
// not change the exit status.
constexpr double goalPerSecond = 20000;
// Ends with a slash, so a profile or extension name can be appended to it directly.
const std::string planNet = "http://hl7.org/fhir/us/davinci-pdex-plan-net/StructureDefinition/";

// Builds one Practitioner on a single line, because NDJSON holds one resource per line; the raw
// literals must therefore stay free of line breaks. The NPI is a literal 1 followed by a number
// from 100000000 to 999999998, so it has ten digits for any i: i = 5 gives 1100000005.
std::string practitioner(size_t i)
{
    const std::string id = std::to_string(i);
    return R"({"resourceType":"Practitioner","id":"pr-)" + id
        + R"(","meta":{"lastUpdated":"2024-03-01T10:00:00Z","profile":[")" + planNet
        + R"(plannet-Practitioner"]},"identifier":[{"system":"http://hl7.org/fhir/sid/us-npi","value":"1)"
        + std::to_string(100000000 + i % 899999999)
        + R"("}],"active":true,"name":[{"use":"official","family":"Family)" + id + R"(","given":["Given)" + id
        + R"(","Middle"],"suffix":["MD"]}],"gender":")" + (i % 2 ? "male" : "female")
        + R"(","communication":[{"coding":[{"system":"urn:ietf:bcp:47","code":"en","display":"English"}]},)"
          R"({"coding":[{"system":"urn:ietf:bcp:47","code":"es"}]}],"qualification":[{"code":{"coding":[{"system":)"
          R"("http://terminology.hl7.org/CodeSystem/v2-0360","code":"MD"}],"text":"Doctor of Medicine"},"issuer":)"
          R"({"display":"State University School of Medicine"},"period":{"start":"2004-06-01"}}]})";
}

// Links practitioner i to one of the eight networks and one of the locations that main writes, so
// its references resolve inside the same folder. `locations` must not be zero, since it is a
// divisor. With 30000 locations, role 30005 points at pr-30005, net-5 and lo-5.
std::string role(size_t i, size_t locations)
{
    const std::string id = std::to_string(i);
    return R"({"resourceType":"PractitionerRole","id":"ro-)" + id
        + R"(","meta":{"lastUpdated":"2024-05-02T10:00:00Z"},"extension":[{"url":")" + planNet
        + R"(network-reference","valueReference":{"reference":"Organization/net-)" + std::to_string(i % 8)
        + R"("}},{"url":")" + planNet
        + R"(newpatients","extension":[{"url":"acceptingPatients","valueCodeableConcept":{"coding":[{"code":"newpt"}]}}]}],)"
          R"("active":true,"practitioner":{"reference":"Practitioner/pr-)"
        + id + R"("},"location":[{"reference":"Location/lo-)" + std::to_string(i % locations)
        + R"("}],"specialty":[{"coding":[{"system":"http://nucc.org/provider-taxonomy","code":"207Q00000X",)"
          R"("display":"Family Medicine"}]}],"telecom":[{"system":"phone","value":"(562) 555-0142"},)"
          R"({"system":"fax","value":"(562) 555-0143"}],"availableTime":[{"daysOfWeek":["mon","tue","wed","thu",)"
          R"("fri"],"availableStartTime":"08:00:00","availableEndTime":"17:00:00"}]})";
}

// The longitude steps through 100 values from -118.2 to -118.101 and then repeats, while the
// latitude stays fixed: i = 250 gives -118.2 + 0.050 = -118.150000.
std::string location(size_t i)
{
    const std::string id = std::to_string(i);
    return R"({"resourceType":"Location","id":"lo-)" + id
        + R"(","meta":{"lastUpdated":"2024-04-04T10:00:00Z"},"status":"active","name":"Clinic )" + id
        + R"(","extension":[{"url":")" + planNet
        + R"(accessibility","valueCodeableConcept":{"coding":[{"code":"adacomp"}]}}],"telecom":[{"system":"phone",)"
          R"("value":"(562) 555-0100"}],"address":{"line":[")"
        + id
        + R"( Ocean Blvd"],"city":"Long Beach","state":"CA","postalCode":"90802"},"position":{"longitude":)"
        + std::to_string(-118.2 + double(i % 100) / 1000)
        + R"(,"latitude":33.77},"hoursOfOperation":[{"daysOfWeek":)"
          R"(["mon","tue","wed","thu","fri"],"openingTime":"08:00:00","closingTime":"17:00:00"}]})";
}

} // namespace

int main(int argc, char **argv)
{
    // Text that is not a number reads as 0, and the minimums below then still leave one doctor and
    // one location.
    const size_t wanted = argc > 1 ? size_t(std::strtoull(argv[1], nullptr, 10)) : 300000;
    // Each doctor makes two resources, a practitioner and a role. The default 300000 gives 135000
    // doctors (270000 resources) and 30000 locations, which add up to the number asked for.
    const size_t doctors = std::max<size_t>(wanted * 9 / 20, 1);
    // The minimum of 1 also keeps the modulo in role() from dividing by zero.
    const size_t locations = std::max<size_t>(wanted / 10, 1);
    // The process id keeps runs at the same time out of each other's folders.
    const auto folder =
        std::filesystem::temp_directory_path() / ("fhir-import-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        // These streams live in an inner block so that they are flushed and closed before the
        // sizes are summed and the import starts.
        std::ofstream directory(folder / "Organization.ndjson");
        for (int n = 0; n < 8; ++n)
            directory << R"({"resourceType":"Organization","id":"net-)" << n
                      << R"(","type":[{"coding":[{"code":"ntwk"}]}],"name":"Network )" << n << "\"}\n";
        // Plan n refers to network n, so the loop count must match the networks above.
        std::ofstream plans(folder / "InsurancePlan.ndjson");
        for (int n = 0; n < 8; ++n)
            plans << R"({"resourceType":"InsurancePlan","id":"plan-)" << n << R"(","name":"Plan )" << n
                  << R"(","network":[{"reference":"Organization/net-)" << n << "\"}]}\n";
        std::ofstream practitioners(folder / "Practitioner.ndjson");
        std::ofstream roles(folder / "PractitionerRole.ndjson");
        for (size_t i = 0; i < doctors; ++i) {
            practitioners << practitioner(i) << '\n';
            roles << role(i, locations) << '\n';
        }
        std::ofstream places(folder / "Location.ndjson");
        for (size_t i = 0; i < locations; ++i)
            places << location(i) << '\n';
    }
    uintmax_t bytes = 0;
    // Has to come before the folder is removed.
    for (const auto &file : std::filesystem::directory_iterator(folder))
        bytes += file.file_size();

    ImportReport report;
    const auto start = std::chrono::steady_clock::now();
    const DatasetDraft dataset = FhirImport::read({ folder.string() }, report, {}, {});
    // Taken before the cleanup, so deleting the files is not counted.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::filesystem::remove_all(folder);

    // The last 16 are the eight networks and eight plans. This counts what was written; the
    // doctors and locations printed below come from the dataset that was read.
    const size_t resources = doctors * 2 + locations + 16;
    const double perSecond = double(resources) / seconds;
    std::printf("%zu resources (%.1f MB of NDJSON) read in %.2f s: %zu doctors, %zu locations\n", resources,
                double(bytes) / 1e6, seconds, dataset.doctors.size(), dataset.locations.size());
    std::printf("%.0f resources/s (goal %.0f or more): %s\n", perSecond, goalPerSecond,
                perSecond >= goalPerSecond ? "met" : "missed");
    return 0;
}
