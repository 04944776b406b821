// The FHIR directory import: what each Plan-Net resource becomes, what is left out and why, every
// kind of source, hostile files, and the crawl of a FHIR server over loopback HTTP.
#include "data/Dataset.h"
#include "data/StopRequested.h"
#include "geo/Gazetteer.h"
#include "http/HttpUrl.h"
#include "import/FhirImport.h"
#include "import/FhirServerCrawler.h"
#include "support/ScriptedHttpServer.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <sys/stat.h>

#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace Qt::StringLiterals;

using namespace vozurive;
using namespace vozurive::service;

namespace {

// The build has to define the macro as a string literal, because it is joined here with the
// literal after it.
const std::string fixtures = VOZURIVE_FIXTURES_DIR "/fhir/";
// Uses the constant above, which is initialized first because it is defined first in the same
// file.
const std::string directory = fixtures + "directory";

struct Imported
{
    DatasetDraft dataset;
    ImportReport report;
};

// Reads the sources with neither of the optional last arguments set. The report is filled through
// the reference while read() gives back the dataset; an exception passes on to the caller.
std::unique_ptr<Imported> imported(const std::vector<std::string> &sources)
{
    auto result = std::make_unique<Imported>();
    result->dataset = FhirImport::read(sources, result->report, {}, {});
    return result;
}

// Gives a pointer into the dataset's own records, or null when no record has the ID. The pointer
// is good only as long as the dataset, and the slots check it with QVERIFY before using it.
template<typename Record> const Record *byId(std::span<const Record> records, const std::string &id)
{
    const auto found =
        std::find_if(records.begin(), records.end(), [&](const Record &record) { return record.id == id; });
    return found == records.end() ? nullptr : &*found;
}

using Names = std::vector<std::string>;

// Turns term ids into names in the order of the record, so comparisons with its result check the
// order too.
Names names(const Dataset &dataset, TermKind kind, std::span<const TermId> ids)
{
    Names names;
    for (TermId id : ids)
        names.emplace_back(dataset.termName(kind, id));
    return names;
}

// Looks up the kind first and then the reason. Null means that the kind does not occur in the
// report or that nothing was left out for exactly this reason text.
const ImportReport::Skip *skip(const ImportReport &report, const std::string &kind, const std::string &reason)
{
    const ImportReport::Kind *counts = report.kind(kind);
    if (!counts)
        return nullptr;
    const auto found = counts->skips.find(reason);
    return found == counts->skips.end() ? nullptr : &found->second;
}

// Writes the content byte for byte, replacing a file of the same name, and gives the full path.
// The stream is closed at the end of its statement, so the file can be read at once.
std::string written(const QTemporaryDir &folder, const std::string &name, const std::string &content)
{
    const std::string path = folder.filePath(QString::fromStdString(name)).toStdString();
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

// One resource as one line, without its end of line. The id is put in as it is, so it must not
// hold a quote or a backslash.
std::string practitionerLine(const std::string &id)
{
    return R"({"resourceType":"Practitioner","id":")" + id
        + R"(","name":[{"family":"Lee","given":["Ada"]}]})";
}

// Wraps resources into one page of a search answer. Without a next address the page has no links
// and so is the last one.
std::string bundleOf(const std::vector<std::string> &resources, const std::string &next = {})
{
    std::string text = R"({"resourceType":"Bundle","type":"searchset",)";
    // The link to the page itself comes first, so a reader has to choose by the relation and
    // cannot just take the first link.
    if (!next.empty())
        text += R"("link":[{"relation":"self","url":"x"},{"relation":"next","url":")" + next + R"("}],)";
    text += R"("entry":[)";
    // The comma goes before each entry but the first: two resources give
    // {"resource":A},{"resource":B}.
    for (size_t i = 0; i < resources.size(); ++i)
        text += (i ? "," : "") + std::string(R"({"resource":)") + resources[i] + "}";
    return text + "]}";
}

// Gives the lines without their ends, so the resources of an NDJSON fixture can be put into a
// Bundle.
std::vector<std::string> fixtureLines(const std::string &file)
{
    std::ifstream in(fixtures + file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string fixtureText(const std::string &file)
{
    std::ifstream in(fixtures + file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the call and gives the message of the exception of the expected type; fails the test (and
// gives an empty text) when it throws none or another.
template<typename Exception> std::string thrownBy(const std::function<void()> &call)
{
    // The handlers are tried in order, so the expected type has to come first; it also matches
    // exceptions derived from it.
    try {
        call();
    } catch (const Exception &error) {
        return error.what();
    } catch (const std::exception &error) {
        // The text of the unexpected exception goes to the log, because the caller sees only an
        // empty message and could not tell the cause.
        qWarning("threw another exception: %s", error.what());
        return {};
    }
    qWarning("threw nothing");
    return {};
}

// An HTTP server on another loopback address, which only counts the requests it gets.
class CountingServer
{
public:
    // The port is bound before the thread starts, so port() is known once the constructor is done.
    // A failed bind gives no positive port, which the tests check.
    explicit CountingServer(const char *host)
    {
        // The pattern matches any path, and the answer is a usable Bundle: a crawler that came
        // here would find a practitioner and not an error.
        m_server.Get(".*", [this](const httplib::Request &, httplib::Response &response) {
            ++m_requests;
            response.set_content(bundleOf({ practitionerLine("elsewhere") }), "application/fhir+json");
        });
        m_port = m_server.bind_to_any_port(host);
        // listen_after_bind() returns only after stop(), so it needs a thread of its own.
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // stop() before the loop runs would not end it.
        for (int i = 0; i < 500 && !m_server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~CountingServer()
    {
        // stop() has to come before join(), which would otherwise wait for a loop that never ends.
        m_server.stop();
        m_thread.join();
    }
    int port() const { return m_port; }
    int requests() const { return m_requests; }

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    // Counted on the server's threads and read on the test's thread, hence atomic.
    std::atomic<int> m_requests { 0 };
};

// An HTTPS server on 127.0.0.1 whose certificate is self-signed, so that no client can verify it.
class SelfSignedServer
{
public:
    // Makes a fresh RSA key and certificate in memory, then serves with them. The fields have to
    // be set before the certificate is signed, since the signature covers them.
    SelfSignedServer()
        : m_key(EVP_RSA_gen(2048))
        , m_certificate(X509_new())
    {
        ASN1_INTEGER_set(X509_get_serialNumber(m_certificate), 1);
        // The certificate is valid from now on for 3600 seconds, so its dates are no reason to
        // refuse it.
        X509_gmtime_adj(X509_getm_notBefore(m_certificate), 0);
        X509_gmtime_adj(X509_getm_notAfter(m_certificate), 3600);
        X509_set_pubkey(m_certificate, m_key);
        X509_NAME *name = X509_get_subject_name(m_certificate);
        // The common name is the address the client connects to. The length -1 lets OpenSSL
        // measure the text itself.
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char *>("127.0.0.1"), -1, -1, 0);
        // Issuer and subject are the same name, and the certificate is signed below with its own
        // key: that makes it self-signed.
        X509_set_issuer_name(m_certificate, name);
        X509_sign(m_certificate, m_key, EVP_sha256());
        m_server = std::make_unique<httplib::SSLServer>(m_certificate, m_key);
        // The handler runs only once the TLS handshake is done and a request has arrived, so the
        // count stays 0 when the client turns away at the certificate.
        m_server->Get(".*", [this](const httplib::Request &, httplib::Response &response) {
            ++m_answered;
            response.set_content(bundleOf({ practitionerLine("a") }), "application/fhir+json");
        });
        m_port = m_server->bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server->listen_after_bind(); });
        // Waits at most 500 times 10 ms, about five seconds, for the loop to run, since a stop()
        // before that would not end it.
        for (int i = 0; i < 500 && !m_server->is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~SelfSignedServer()
    {
        // The loop is stopped and its thread joined before the certificate and the key are given
        // back, as connections still being served use them.
        m_server->stop();
        m_thread.join();
        X509_free(m_certificate);
        EVP_PKEY_free(m_key);
    }
    int port() const { return m_port; }
    int answered() const { return m_answered; }

private:
    EVP_PKEY *m_key;
    X509 *m_certificate;
    std::unique_ptr<httplib::SSLServer> m_server;
    std::thread m_thread;
    int m_port = 0;
    std::atomic<int> m_answered { 0 };
};

} // namespace

// The fixture directory is read once and only looked at afterwards. The slots that need other
// sources, or a server, make their own report and dataset.
class tst_FhirImport : public QObject
{
    Q_OBJECT

    std::unique_ptr<Imported> m_fixture;
    std::unique_ptr<Dataset> m_served; // the fixture's dataset as the service serves it

private Q_SLOTS:
    void initTestCase()
    {
        // The two sources are read as one import. The single file adds one practitioner and one
        // role to the folder's: 6 instead of 5, and 9 instead of 8.
        m_fixture = imported({ directory, fixtures + "unknown-gender.json" });
        m_served = std::make_unique<Dataset>(Dataset::build(m_fixture->dataset));
    }

    // Checks the doctors one by one, as they look after Dataset::build(): terms by name, and the
    // rarer fields through details().
    void practitionersWithAPlacedRoleBecomeDoctors()
    {
        const Dataset &dataset = *m_served;
        // Six practitioners are read. kim-inactive and noor-unplaced have no role that can be
        // used, which leaves four.
        QCOMPARE(dataset.doctors.size(), size_t(4));

        const ImageDoctor *mauro = byId(dataset.doctors, "P-mauro-cormier");
        QVERIFY(mauro);
        QCOMPARE(mauro->wholeName, "Mauro Cormier, APRN");
        QCOMPARE(mauro->npi, "1234567893");
        QCOMPARE(mauro->gender, 'M');
        QCOMPARE(names(dataset, TermKind::language, mauro->languages), (Names { "Spanish", "English" }));
        QCOMPARE(names(dataset, TermKind::specialty, mauro->specialties), Names { "Family Medicine" });
        QCOMPARE(names(dataset, TermKind::insurance, mauro->insurances),
                 (Names { "Harbor Health HMO Network", "Harbor Health Gold HMO" }));
        QCOMPARE(names(dataset, TermKind::affiliation, mauro->affiliations),
                 Names { "Harbor Medical Group" });
        QVERIFY(mauro->has(DoctorFlag::acceptNewPatients));
        // The two flags are checked against each other: this specialty makes a primary care doctor
        // and not a specialist.
        QVERIFY(mauro->has(DoctorFlag::isPcp) && !mauro->has(DoctorFlag::isSpecialist));
        QCOMPARE(mauro->details().providerPhone, "5625550142");
        QCOMPARE(mauro->details().fax, "5625550143");
        QCOMPARE(mauro->details().email, "mauro.cormier@harbor.example");
        QCOMPARE(mauro->details().education.size(), size_t(1));
        QCOMPARE(mauro->details().education[0].educationType, "Master of Science in Nursing");
        QCOMPARE(mauro->details().education[0].schoolName, "California State University, Long Beach");
        QCOMPARE(mauro->details().education[0].yearGraduated, 2011);
        // The role changed later than the Practitioner.
        QCOMPARE(mauro->details().lastUpdated, "2024-05-02");
        QCOMPARE(mauro->locations.size(), size_t(1));
        // The doctor's list holds indices into dataset.locations, not IDs.
        QCOMPARE(dataset.locations[mauro->locations[0]].id, "L-harbor-clinic");

        // A network named by a full URL with a version; existing patients only is no new patient.
        const ImageDoctor *ana = byId(dataset.doctors, "P-ana-reyes");
        QVERIFY(ana);
        QCOMPARE(ana->wholeName, "Ana L. Reyes, MD");
        QCOMPARE(ana->gender, 'F');
        QCOMPARE(names(dataset, TermKind::language, ana->languages), (Names { "Spanish", "Vietnamese" }));
        QCOMPARE(names(dataset, TermKind::insurance, ana->insurances), Names { "Coastal PPO Network" });
        QVERIFY(!ana->has(DoctorFlag::acceptNewPatients));
        QVERIFY(ana->has(DoctorFlag::isSpecialist));
        QCOMPARE(ana->details().education[0].educationType, "Doctor of Medicine");
        QCOMPARE(ana->details().lastUpdated, "2024-02-10");

        // Two roles: their specialties, networks and locations together.
        const ImageDoctor *samuel = byId(dataset.doctors, "P-samuel-okafor");
        QVERIFY(samuel);
        // The suffix and the credentials are kept apart, and the whole name puts them together
        // again: the suffix after a space, the credentials after a comma.
        QCOMPARE(samuel->suffix, "Jr.");
        QCOMPARE(samuel->credentials, "MD");
        QCOMPARE(samuel->wholeName, "Samuel Okafor Jr., MD");
        QCOMPARE(names(dataset, TermKind::language, samuel->languages), Names { "Igbo" });
        QCOMPARE(names(dataset, TermKind::specialty, samuel->specialties),
                 (Names { "Pediatrics", "Cardiology" }));
        // The networks of both roles are joined, and a name appears once in the list.
        QCOMPARE(names(dataset, TermKind::insurance, samuel->insurances),
                 (Names { "Harbor Health HMO Network", "Harbor Health Gold HMO", "Coastal PPO Network" }));
        QCOMPARE(samuel->locations.size(), size_t(2));

        // Only a name text, and a gender that is neither.
        const ImageDoctor *jordan = byId(dataset.doctors, "P-jordan-lee");
        QVERIFY(jordan);
        // There are no separate name parts here, so the first and the last name have to be taken
        // out of the text.
        QCOMPARE(jordan->firstName, "Jordan");
        QCOMPARE(jordan->lastName, "Lee");
        QCOMPARE(jordan->credentials, "LCSW");
        QCOMPARE(jordan->gender, 'U');
        QCOMPARE(names(dataset, TermKind::language, jordan->languages), Names { "Korean" });
    }

    // Checks one location with its own position and hours, and one where both have to be found
    // elsewhere.
    void locationsAreThoseTheServiceCanPlace()
    {
        const Dataset &dataset = *m_served;
        // Three locations are read; mobile-unit has neither a position nor a ZIP code that can be
        // placed, so two remain.
        QCOMPARE(dataset.locations.size(), size_t(2));

        const ImageLocation *harbor = byId(dataset.locations, "L-harbor-clinic");
        QVERIFY(harbor);
        QCOMPARE(harbor->name, "Harbor Family Clinic");
        QCOMPARE(harbor->npi, "1555555555");
        QCOMPARE(oneLineAddress(*harbor, harbor->details()), "1 Pine Ave, Suite 200, Long Beach, CA 90802");
        QCOMPARE(harbor->point.longitude, -118.19);
        QCOMPARE(harbor->point.latitude, 33.77);
        QCOMPARE(harbor->details().phone, "5625550100"); // ranked before the other number
        QCOMPARE(harbor->details().websiteUrl, "https://harbor.example/clinic");
        QCOMPARE(names(dataset, TermKind::locationType, harbor->typeNames), Names { "Urgent Care" });
        QCOMPARE(names(dataset, TermKind::service, harbor->services),
                 (Names { "Flu shots", "Travel vaccines" }));
        // Only the presence of these names is checked, so their order, or a further name, does not
        // fail the test.
        const Names insurances = names(dataset, TermKind::insurance, harbor->insurances);
        for (const char *name :
             { "Harbor Health HMO Network", "Harbor Health Gold HMO", "Coastal PPO Network" })
            QVERIFY2(std::find(insurances.begin(), insurances.end(), name) != insurances.end(), name);
        QCOMPARE(harbor->hours.size(), size_t(1));
        QCOMPARE(harbor->hours[0].serviceTypeName, "Urgent Care");
        QCOMPARE(harbor->hours[0].hours.description(),
                 "Mon-Fri 8:00 AM-5:00 PM, Sat 9:00 AM-1:00 PM, Sun closed");
        QCOMPARE(harbor->details().bioHtml, "<p>Accessibility: ADA compliant, Public transit options.</p>");
        QCOMPARE(harbor->details().lastUpdated, "2024-04-04");
        // Three of the four doctors have a role at this clinic. The list is made from the doctors'
        // side, so it also checks that both directions agree.
        QCOMPARE(harbor->doctors.size(), size_t(3));

        // No position: placed at its ZIP code; no hours of its own: those of the role there.
        const ImageLocation *bayview = byId(dataset.locations, "L-bayview-heart");
        QVERIFY(bayview);
        // The expected point is asked from the gazetteer and not written as numbers, so newer
        // place data does not break the test.
        const auto place = Gazetteer::unitedStates().find("90803");
        QVERIFY(place);
        QCOMPARE(bayview->zipCode, "90803");
        QCOMPARE(bayview->point.longitude, place->point.longitude);
        QCOMPARE(bayview->point.latitude, place->point.latitude);
        QCOMPARE(names(dataset, TermKind::locationType, bayview->typeNames), Names { "Hospital" });
        QCOMPARE(bayview->hours.size(), size_t(1));
        QCOMPARE(bayview->hours[0].hours.description(), "Mon-Fri 9:00 AM-5:00 PM, Sat-Sun closed");
        QCOMPARE(bayview->details().lastUpdated, "2023-12-24");
    }

    // Each row names a kind of resource, the reason and an example ID. The reasons are the keys of
    // the report, so a row has to use their exact wording.
    void everythingLeftOutIsReported_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("id");
        QTest::newRow("inactive role") << "PractitionerRole"
                                       << "not active"
                                       << "role-kim";
        // This practitioner has two roles, and each fails for its own reason. Both are reported,
        // and so is the practitioner further down, who is left with no role.
        QTest::newRow("role without a location") << "PractitionerRole"
                                                 << "no location"
                                                 << "role-noor-1";
        QTest::newRow("role at an unplaced location") << "PractitionerRole"
                                                      << "no location that can be placed"
                                                      << "role-noor-2";
        QTest::newRow("role of a missing practitioner") << "PractitionerRole"
                                                        << "refers to a Practitioner that was not read"
                                                        << "role-ghost";
        // The role's own row says that it is not active; this one says what follows for the
        // practitioner.
        QTest::newRow("practitioner with an inactive role")
            << "Practitioner"
            << "no active role at a location that can be placed"
            << "kim-inactive";
        QTest::newRow("practitioner without a usable role")
            << "Practitioner"
            << "no active role at a location that can be placed"
            << "noor-unplaced";
        QTest::newRow("location neither with a position nor a known ZIP code")
            << "Location"
            << "neither a position nor a ZIP code that can be placed"
            << "mobile-unit";
        // Missing targets are reported under the kind Reference, with type and ID together,
        // because there is no resource of their own to report.
        QTest::newRow("missing location of a service") << "Reference"
                                                       << "to a resource that was not read"
                                                       << "Location/closed-site";
        QTest::newRow("missing network of a role") << "Reference"
                                                   << "to a resource that was not read"
                                                   << "Organization/net-gone";
        QTest::newRow("a type the directory does not use") << "Endpoint"
                                                           << "not used by the directory"
                                                           << "portal";
    }

    void everythingLeftOutIsReported()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QFETCH(QString, id);
        const ImportReport::Skip *found = skip(m_fixture->report, kind.toStdString(), reason.toStdString());
        // skip() gives null for an unknown kind or reason, so this has to be checked before the
        // examples are read.
        QVERIFY(found);
        QVERIFY(std::find(found->examples.begin(), found->examples.end(), id.toStdString())
                != found->examples.end());
    }

    // Ties the numbers to the skips above, so a resource cannot go missing without a reason.
    void reportCountsWhatWasReadAndUsed()
    {
        const ImportReport &report = m_fixture->report;
        QCOMPARE(report.kind("Practitioner")->read, size_t(6));
        QCOMPARE(report.kind("Practitioner")->used, size_t(4));
        // Nine roles are read. role-kim, role-noor-1, role-noor-2 and role-ghost are left out,
        // which leaves five.
        QCOMPARE(report.kind("PractitionerRole")->read, size_t(9));
        QCOMPARE(report.kind("PractitionerRole")->used, size_t(5));
        QCOMPARE(report.kind("Location")->used, size_t(2));
        QCOMPARE(report.kind("InsurancePlan")->used, size_t(1));
        QCOMPARE(report.kind("OrganizationAffiliation")->used, size_t(1));
        QCOMPARE(report.badLineCount(), size_t(0));
    }

    // The last three columns are how many resources of the kind are read and how many doctors and
    // locations result from that source alone.
    void eachKindOfSource_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("read");
        QTest::addColumn<int>("doctors");
        QTest::addColumn<int>("locations");
        // Practitioners alone give no doctor, however many are read, because a doctor needs a role
        // at a location.
        QTest::newRow("NDJSON") << "directory/practitioners.ndjson"
                                << "Practitioner" << 5 << 0 << 0;
        // One of the three locations cannot be placed, hence two. They need no doctor to be kept.
        QTest::newRow("Bundle") << "directory/places.json"
                                << "Location" << 3 << 0 << 2;
        QTest::newRow("one resource") << "directory/plan.json"
                                      << "InsurancePlan" << 1 << 0 << 0;
        // Only the folder brings practitioners, roles and locations together, so this is the row
        // that gives doctors. It shows that references work from one file to another.
        QTest::newRow("folder") << "directory"
                                << "PractitionerRole" << 8 << 3 << 2;
    }

    void eachKindOfSource()
    {
        QFETCH(QString, source);
        QFETCH(QString, kind);
        QFETCH(int, read);
        QFETCH(int, doctors);
        QFETCH(int, locations);
        const auto result = imported({ fixtures + source.toStdString() });
        // The kind may be missing from the report, so this check protects the next line, which
        // uses the pointer.
        QVERIFY(result->report.kind(kind.toStdString()));
        QCOMPARE(result->report.kind(kind.toStdString())->read, size_t(read));
        QCOMPARE(result->dataset.doctors.size(), size_t(doctors));
        QCOMPARE(result->dataset.locations.size(), size_t(locations));
        QCOMPARE(result->report.badLineCount(), size_t(0));
    }

    // Each row is a single line that cannot be used, with the reason expected for it.
    void badLinesAreCountedAndTheRestRead_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not JSON") << "Practitioner Ada Lee"
                                  << "not JSON";
        QTest::newRow("no resource type") << R"({"id":"x","name":[]})"
                                          << "no resourceType";
        QTest::newRow("unknown resource type") << R"({"resourceType":"Doctor","id":"x"})"
                                               << "unknown resourceType";
        // The line is a proper Bundle, so the reason has to say which entry is bad; entries are
        // counted from 1.
        QTest::newRow("bad entry of a bundle")
            << QString::fromStdString(bundleOf({ R"({"id":"y"})" })) << "entry 1: no resourceType";
        // 200 arrays inside each other are valid JSON but far past the limit of 64, so the depth
        // is the only reason to refuse the line.
        const std::string deep = std::string(200, '[') + std::string(200, ']');
        QTest::newRow("deep nesting")
            << QString::fromStdString(R"({"resourceType":"Practitioner","x":)" + deep + "}")
            << "nested deeper than 64 levels";
    }

    void badLinesAreCountedAndTheRestRead()
    {
        QFETCH(QString, line);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        // The bad line between two good ones, and a truncated last line without its end of line.
        const std::string truncated = practitionerLine("d").substr(0, 30);
        // The file has five lines: a, an empty one, the bad one, c, and the cut one. The first 30
        // characters of a practitioner end just after "Practitioner", before the closing brace, so
        // the last line is no JSON.
        const std::string path = written(folder, "lines.ndjson",
                                         practitionerLine("a") + "\n\n" + line.toStdString() + "\n"
                                             + practitionerLine("c") + "\n" + truncated);
        ImportReport report;
        FhirImport::read({ path }, report, {}, {});
        // Only a and c count as read; the cut practitioner d does not.
        QCOMPARE(report.kind("Practitioner")->read, size_t(2));
        QCOMPARE(report.badLineCount(), size_t(2));
        // The empty line is counted for the numbering but is not a bad line itself, so the bad
        // line is number 3.
        QCOMPARE(report.badLines()[0].line, uint64_t(3));
        QCOMPARE(report.badLines()[0].reason, reason.toStdString());
        QCOMPARE(report.badLines()[0].source, path);
        QCOMPARE(report.badLines()[1].line, uint64_t(5));
        QCOMPARE(report.badLines()[1].reason, "not JSON");
    }

    void aLineTooLongIsSkippedWithoutHoldingIt()
    {
        QTemporaryDir folder;
        const std::string path = folder.filePath(u"long.ndjson"_s).toStdString();
        {
            // The stream lives in a block of its own, so the file is complete on disk before it is
            // read.
            std::ofstream out(path, std::ios::binary);
            out << practitionerLine("first") << "\n"
                << "{\"resourceType\":\"Practitioner\",\"id\":\"big\",\"x\":\"";
            // A block of 1 MiB is written 100 times, which makes the line more than six times as
            // long as the 16 MiB allowed. The line is whole JSON, so its length is the only thing
            // wrong with it.
            const std::string block(1 << 20, 'a');
            for (int i = 0; i < 100; ++i)
                out << block;
            out << "\"}\n" << practitionerLine("after") << "\n";
        }
        ImportReport report;
        FhirImport::read({ path }, report, {}, {});
        // The practitioner after the long line is read too, so the reader has to find the end of
        // that line and go on from there.
        QCOMPARE(report.kind("Practitioner")->read, size_t(2));
        QCOMPARE(report.badLineCount(), size_t(1));
        QCOMPARE(report.badLines()[0].line, uint64_t(2));
        QCOMPARE(report.badLines()[0].reason, "longer than 16 MiB");
    }

    // A bad line among good ones is only counted, but a source that holds no FHIR resource at all
    // is refused. The rows are such sources.
    void whatIsNotFhirIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("content");
        QTest::newRow("CSV") << "providers.csv"
                             << "npi,name,city\n1234567893,Ada Lee,Long Beach\n";
        QTest::newRow("CSV named NDJSON") << "providers.ndjson"
                                          << "npi,name,city\n1234567893,Ada Lee,Long Beach\n";
        QTest::newRow("HTML page") << "index.json"
                                   << "<!DOCTYPE html><html><body>Sign in</body></html>";
        QTest::newRow("empty file") << "empty.ndjson"
                                    << "";
        // Valid JSON is not enough: neither this row nor the next has a resource in it.
        QTest::newRow("JSON without a resource") << "settings.json"
                                                 << R"({"name":"directory","version":2})";
        QTest::newRow("NDJSON without a resource") << "rows.ndjson"
                                                   << "{\"a\":1}\n{\"b\":2}\n";
    }

    void whatIsNotFhirIsRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, content);
        QTemporaryDir folder;
        const std::string path = written(folder, name.toStdString(), content.toStdString());
        ImportReport report;
        const std::string message =
            thrownBy<ImportRefused>([&] { FhirImport::read({ path }, report, {}, {}); });
        // The message has to name the file, so that the user of a large folder can find it.
        QVERIFY2(message.find(path) != std::string::npos, message.c_str());
        // In a folder, the same file refuses the whole import.
        written(folder, "good.ndjson", practitionerLine("a") + "\n");
        // Only names ending in .json or .ndjson are tried in a folder; for providers.csv the
        // direct import above is the whole test. The good file beside the bad one must not make
        // the import pass.
        if (name.endsWith(u".json"_s) || name.endsWith(u".ndjson"_s))
            QVERIFY(!thrownBy<ImportRefused>([&] {
                         ImportReport again;
                         FhirImport::read({ folder.path().toStdString() }, again, {}, {});
                     }).empty());
    }

    // Checks what a walk through a folder does with entries that are not plain files.
    void specialFilesNeverBlockAndLinksNeverLoop()
    {
        QTemporaryDir folder;
        written(folder, "good.ndjson", practitionerLine("a") + "\n");
        // Opening a FIFO to read waits until somebody opens it to write. Nobody does here, so an
        // import that opened it would hang.
        const std::string fifo = folder.filePath(u"pipe.ndjson"_s).toStdString();
        QCOMPARE(::mkfifo(fifo.c_str(), 0600), 0);
        // The link leads back to the folder that holds it, so a walk that followed it would go on
        // through loop/loop/loop.
        std::filesystem::create_directory_symlink(folder.path().toStdString(),
                                                  folder.filePath(u"loop"_s).toStdString());
        ImportReport report;
        FhirImport::read({ folder.path().toStdString() }, report, {}, {});
        // Exactly one: the good file is read, and it is not read again through the link.
        QCOMPARE(report.kind("Practitioner")->read, size_t(1));

        // Named on its own, a FIFO is an error, at once.
        const std::string message =
            thrownBy<std::runtime_error>([&] { FhirImport::read({ fifo }, report, {}, {}); });
        // The walk passes over a FIFO in a folder, but one that the user names gets a message
        // saying why it cannot be read.
        QVERIFY2(message.find("not a regular file") != std::string::npos, message.c_str());
        const std::string missing = thrownBy<std::runtime_error>(
            [&] { FhirImport::read({ folder.filePath(u"none.ndjson"_s).toStdString() }, report, {}, {}); });
        QVERIFY2(missing.find("none.ndjson") != std::string::npos, missing.c_str());
    }

    void aRequestedStopEndsTheImport()
    {
        std::stop_source stop;
        // The stop is requested before the import starts. thrownBy() gives an empty text when
        // another exception or none comes, so a text that is not empty means StopRequested.
        stop.request_stop();
        ImportReport report;
        QVERIFY(!thrownBy<StopRequested>([&] {
                     FhirImport::read({ directory }, report, {}, stop.get_token());
                 }).empty());
    }

    // Crawls a scripted server whose second page of practitioners points to another server, then
    // checks what was asked, what was reported and what became of the resources.
    void crawlFollowsNextLinksOnlyOnTheSameServer()
    {
        test::ScriptedHttpServer server;
        // Plain HTTP is allowed on this address too, so only the rule about staying on the same
        // server can keep the crawler from it.
        CountingServer elsewhere("127.0.0.2");
        QVERIFY(elsewhere.port() > 0);
        const std::string base = server.baseUrl().toStdString() + "/fhir";
        const auto practitioners = fixtureLines("directory/practitioners.ndjson");
        // Answers by the page in the request: the first page holds one practitioner and leads to
        // page 2, and page 2 holds two more and leads to the other server.
        server.on("/fhir/Practitioner", [&](const test::ScriptedHttpServer::RecordedRequest &request) {
            const bool second = request.target.find("page=2") != std::string::npos;
            test::ScriptedHttpServer::Response response;
            response.contentType = "application/fhir+json";
            // The link to page 2 carries _count=100 itself, because the check at the end expects
            // it in each request and the crawler takes a next link as it is given.
            response.body = second ? bundleOf({ practitioners[1], practitioners[2] },
                                              "http://127.0.0.2:" + std::to_string(elsewhere.port())
                                                  + "/fhir/Practitioner?page=3")
                                   : bundleOf({ practitioners[0] }, base + "/Practitioner?page=2&_count=100");
            return response;
        });
        server.on("/fhir/PractitionerRole", { 200, bundleOf(fixtureLines("directory/roles.ndjson")) });
        // This fixture is a Bundle already. The plan in the next line is a single resource and has
        // to be wrapped into one.
        server.on("/fhir/Location", { 200, fixtureText("directory/places.json") });
        server.on("/fhir/InsurancePlan", { 200, bundleOf({ fixtureText("directory/plan.json") }) });
        // An empty Bundle is a valid answer and means that the server has none of these.
        for (const char *type : { "/fhir/Organization", "/fhir/HealthcareService" })
            server.on(type, { 200, bundleOf({}) });
        // A server that does not offer a type the directory can do without.
        server.on("/fhir/OrganizationAffiliation", { 404, R"({"resourceType":"OperationOutcome"})" });

        const auto result = imported({ base });
        // The three doctors come from both pages, one from the first and two from the second.
        QCOMPARE(result->dataset.doctors.size(), size_t(3));
        QCOMPARE(result->dataset.locations.size(), size_t(2));
        // The other server must not even be asked; asking it and dropping the answer would not be
        // enough.
        QCOMPARE(elsewhere.requests(), 0);
        const ImportReport::Skip *notFollowed =
            skip(result->report, "Practitioner", "next page at another address, not followed");
        QVERIFY(notFollowed);
        // The other server's port differs from run to run, so only the 17 characters up to the
        // colon before it are compared.
        QCOMPARE(notFollowed->examples.front().substr(0, 17), "http://127.0.0.2:");
        QVERIFY(skip(result->report, "OrganizationAffiliation", "not offered by the server (HTTP 404)"));
        const auto pages = server.requestsTo("/fhir/Practitioner");
        // One request for each of the two pages on this server, and none for page 3.
        QCOMPARE(pages.size(), size_t(2));
        for (const auto &request : server.requests()) {
            QCOMPARE(request.header("accept"), "application/fhir+json");
            QVERIFY2(request.target.find("_count=100") != std::string::npos, request.target.c_str());
        }
    }

    // The second column says which exception is expected: a refusal when the server does not speak
    // FHIR, and a plain runtime error when a crawl fails or passes a limit.
    void crawlBoundsAndRefusals_data()
    {
        QTest::addColumn<QString>("script"); // what the server answers to Practitioner
        QTest::addColumn<bool>("refused"); // ImportRefused, or else std::runtime_error
        QTest::addColumn<QString>("message");
        QTest::newRow("an HTML page") << "html" << true << "did not answer a FHIR Bundle";
        QTest::newRow("an answer over the bound") << "large" << false << "an answer larger than";
        QTest::newRow("a redirect to another port") << "redirect" << false << "redirects to";
        QTest::newRow("a server error") << "error" << false << "answered HTTP 500";
        // Each page names itself as the next one, so only the limit on pages ends this crawl.
        QTest::newRow("a next link to itself, without end")
            << "loop" << false << "more than 3 pages of Practitioner";
    }

    // Only the answer for Practitioner differs between the rows; the limits are made small so that
    // they are reached at once.
    void crawlBoundsAndRefusals()
    {
        QFETCH(QString, script);
        QFETCH(bool, refused);
        QFETCH(QString, message);
        test::ScriptedHttpServer server;
        // Starts from a good answer, well below the 1000 bytes set further down, and the branches
        // then change what their row needs.
        test::ScriptedHttpServer::Response answer { 200, bundleOf({ practitionerLine("a") }) };
        if (script == u"html")
            answer = { 200, "<html><body>Welcome</body></html>", "text/html" };
        else if (script == u"large")
            answer.body = bundleOf({ practitionerLine(std::string(2000, 'a')) });
        else if (script == u"redirect")
            answer = {
                302, "", "text/plain", {}, { { "Location", "http://127.0.0.1:1/fhir/Practitioner" } }
            };
        else if (script == u"error")
            answer = { 500, "{}" };
        else if (script == u"loop")
            answer.body =
                bundleOf({ practitionerLine("a") }, server.baseUrl().toStdString() + "/fhir/Practitioner");
        server.on("/fhir/Practitioner", answer);
        server.on("/fhir/PractitionerRole", { 500, "{}" });

        ImportReport report;
        // The limits go into the crawler when it is made, so they have to be set first. The id of
        // 2000 characters in the large answer passes 1000 bytes on its own, and the loop ends
        // after 3 pages.
        FhirServerCrawler::Limits limits;
        limits.maxAnswerBytes = 1000;
        limits.maxPagesPerType = 3;
        // The resources found are dropped, since only the way the crawl ends matters here.
        FhirServerCrawler crawler(
            report, [](const nlohmann::json &) {}, {}, {}, limits);
        const auto crawl = [&] { crawler.crawl(server.baseUrl().toStdString() + "/fhir"); };
        // The type is a template argument, so the two cases need two calls. An exception of
        // another type gives an empty text, and the check below then fails.
        const std::string thrown =
            refused ? thrownBy<ImportRefused>(crawl) : thrownBy<std::runtime_error>(crawl);
        QVERIFY2(thrown.find(message.toStdString()) != std::string::npos, thrown.c_str());
    }

    void crawlVerifiesCertificates()
    {
        SelfSignedServer server;
        QVERIFY(server.port() > 0);
        ImportReport report;
        // HTTPS to this address is allowed by the address rule, so the certificate is what stands
        // in the way.
        const std::string url = "https://127.0.0.1:" + std::to_string(server.port()) + "/fhir";
        const std::string message =
            thrownBy<std::runtime_error>([&] { FhirImport::read({ url }, report, {}, {}); });
        QVERIFY2(message.find("certificate could not be verified") != std::string::npos, message.c_str());
        // The connection has to end before a request is sent, not after an answer was received.
        QCOMPARE(server.answered(), 0);
    }

    // The rule: HTTPS to any host, plain HTTP only to this machine. The rows after the loopback
    // ones are addresses that look close to it or are malformed.
    void crawlAddressRule_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https anywhere") << "https://fhir.example.org/r4" << true;
        QTest::newRow("http on 127.0.0.1") << "http://127.0.0.1:8080/fhir" << true;
        QTest::newRow("http on another loopback address") << "http://127.8.9.10/fhir" << true;
        QTest::newRow("http on ::1") << "http://[::1]:8080/fhir" << true;
        // Host names do not depend on upper or lower case.
        QTest::newRow("http on localhost") << "http://LOCALHOST:8080/" << true;
        QTest::newRow("http elsewhere") << "http://fhir.example.org/r4" << false;
        QTest::newRow("http on a private address") << "http://10.0.0.1/fhir" << false;
        // This is a DNS name which may lead anywhere, so the whole host has to be compared and not
        // only how it begins.
        QTest::newRow("a loopback-looking name") << "http://127.0.0.1.example.org/fhir" << false;
        QTest::newRow("short IPv4 form") << "http://127.1/fhir" << false;
        QTest::newRow("user information") << "https://user@fhir.example.org/" << false;
        QTest::newRow("another scheme") << "ftp://fhir.example.org/" << false;
        // The highest port is 65535.
        QTest::newRow("port out of range") << "https://fhir.example.org:70000/" << false;
    }

    void crawlAddressRule()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        const auto parsed = HttpUrl::parse(url.toStdString());
        // An address may fail in two ways, by not being parsed or by not being allowed; both count
        // as refused here.
        QCOMPARE(parsed && parsed->allowed(), allowed);
        // For a refused address the import itself is tried too, so the rule is shown to be applied
        // there. The allowed ones are not tried, as that would contact the hosts they name.
        if (!allowed) {
            ImportReport report;
            QVERIFY(!thrownBy<ImportRefused>([&] {
                         FhirImport::read({ url.toStdString() }, report, {}, {});
                     }).empty());
        }
    }
};

QTEST_GUILESS_MAIN(tst_FhirImport)
#include "tst_FhirImport.moc"
