// The NPPES import: made-up rows under the published header, read into a database and loaded back
// as the service loads it; hostile files; the CSV reader beneath it.
#include "NppesFile.h"
#include "data/Dataset.h"
#include "data/StopRequested.h"
#include "geo/Gazetteer.h"
#include "import/CsvReader.h"
#include "import/NppesImport.h"
#include "import/NppesTaxonomy.h"
#include "store/DatasetStore.h"
#include "store/DatasetWriter.h"

#include <QTemporaryDir>
#include <QtTest>

#include <fstream>
#include <sstream>

using namespace Qt::StringLiterals;

using namespace vozurive;
using namespace vozurive::service;
using test::NppesFile;

namespace {

using Values = std::map<std::string, std::string>;

const std::string practiceLine1 = "Provider First Line Business Practice Location Address";
const std::string practiceZip = "Provider Business Practice Location Address Postal Code";

// The columns that individuals and organizations share. Fax and date are written unlike the form
// the import stores, so the tests can see them converted: 562-555-0199 becomes 5625550199, and
// 02/03/2024 becomes 2024-02-03.
Values practice(const std::string &line1, const std::string &zip, const std::string &phone = "5625550100")
{
    return { { practiceLine1, line1 },
             { "Provider Second Line Business Practice Location Address", "STE 200" },
             { "Provider Business Practice Location Address City Name", "LONG BEACH" },
             { "Provider Business Practice Location Address State Name", "CA" },
             { practiceZip, zip },
             { "Provider Business Practice Location Address Telephone Number", phone },
             { "Provider Business Practice Location Address Fax Number", "562-555-0199" },
             { "Last Update Date", "02/03/2024" } };
}

// Takes the address columns by value, adds those of a person and returns the copy, so callers can
// still overwrite single columns before making the row. No sex code is set here: a row left so is
// expected to import as gender 'U'.
Values individual(const std::string &npi, const std::string &last, const std::string &first, Values values)
{
    values["NPI"] = npi;
    values["Entity Type Code"] = "1";
    values["Provider Last Name (Legal Name)"] = last;
    values["Provider First Name"] = first;
    values["Provider Credential Text"] = "M.D.";
    values["Healthcare Provider Taxonomy Code_1"] = "900000002X";
    values["Healthcare Provider Primary Taxonomy Switch_1"] = "Y";
    return values;
}

// The made-up codes that the rows use. 999999999X is left out on purpose, so that one row carries
// a code the table does not know.
std::string taxonomy()
{
    return NppesFile::taxonomyTable({ { "900000001X", "Primary Care Clinic" },
                                      { "900000002X", "Family Medicine" },
                                      { "900000003X", "Cardiology" },
                                      { "900000004X", "Pharmacy" } });
}

// Three organizations (one deactivated), seven individuals, a line with a column too few, and a
// last line cut short.
std::string fixture()
{
    std::string csv = NppesFile::header();
    // A nine-digit ZIP code, while Ruiz below has the five digits 90802: the two must still come
    // out as one address.
    Values clinic = practice("100 OCEAN BLVD", "908021234");
    // insert() leaves a key that is already there as it is, unlike the assignments in
    // individual(). None of these columns is set by practice(), so all of them take effect.
    clinic.insert({ { "NPI", "1000000001" },
                    { "Entity Type Code", "2" },
                    { "Provider Organization Name (Legal Business Name)", "HARBOR FAMILY CLINIC LLC" },
                    { "Healthcare Provider Taxonomy Code_1", "900000001X" },
                    { "Healthcare Provider Primary Taxonomy Switch_1", "Y" } });
    csv += NppesFile::row(clinic);
    // Ruiz practises at the clinic's address, written otherwise; her second code is the primary one.
    Values ruiz = individual("1000000002", "RUIZ", "ELENA", practice("100 Ocean Blvd.", "90802"));
    ruiz["Provider Middle Name"] = "M";
    ruiz["Provider Sex Code"] = "F";
    ruiz["Healthcare Provider Primary Taxonomy Switch_1"] = "N";
    ruiz["Healthcare Provider Taxonomy Code_2"] = "900000003X";
    ruiz["Healthcare Provider Primary Taxonomy Switch_2"] = "Y";
    ruiz["Healthcare Provider Taxonomy Code_3"] = "999999999X"; // not in the table
    csv += NppesFile::row(ruiz);
    // Two doctors at one address without an organization share a location made from it.
    Values chen =
        individual("1000000003", "CHEN", "DAVID", practice("12 PINE AVE", "908131111", "5625550123"));
    chen["Provider Sex Code"] = "M";
    csv += NppesFile::row(chen);
    csv += NppesFile::row(individual("1000000004", "NEIL", "PAT", practice("12 Pine Ave", "90813")));
    Values gone = individual("1000000005", "GONE", "GARY", practice("12 PINE AVE", "90813"));
    // Deactivated and never reactivated, so this row is to be skipped. Back, below, has the same
    // deactivation date but a later reactivation, and is to be kept.
    gone["NPI Deactivation Date"] = "01/05/2020";
    csv += NppesFile::row(gone);
    Values back = individual("1000000006", "BACK", "BETTY", practice("12 PINE AVE", "90813"));
    back["NPI Deactivation Date"] = "01/05/2020";
    back["NPI Reactivation Date"] = "06/01/2021";
    csv += NppesFile::row(back);
    // 00001 has the form of a ZIP code but is not in the gazetteer, so there is no point on the
    // map to give this doctor.
    csv += NppesFile::row(individual("1000000007", "FAR", "FRANK", practice("1 NOWHERE RD", "00001")));
    Values closed = practice("5 ELM ST", "90802");
    closed.insert({ { "NPI", "1000000008" },
                    { "Entity Type Code", "2" },
                    { "Provider Organization Name (Legal Business Name)", "CLOSED CLINIC" },
                    { "NPI Deactivation Date", "03/03/2023" } });
    csv += NppesFile::row(closed);
    Values pharmacy = practice("7 ELM ST", "90802");
    pharmacy.insert({ { "NPI", "1000000009" },
                      { "Entity Type Code", "2" },
                      { "Provider Organization Name (Legal Business Name)", "ELM PHARMACY" },
                      { "Healthcare Provider Taxonomy Code_1", "900000004X" },
                      { "Healthcare Provider Primary Taxonomy Switch_1", "Y" } });
    csv += NppesFile::row(pharmacy);
    std::string short_ =
        NppesFile::row(individual("1000000010", "SHORT", "SAM", practice("1 A ST", "90802")));
    // Drops everything up to and including the first comma, which leaves the row whole but one
    // column short.
    csv += short_.substr(short_.find(',') + 1); // line 11: a column too few
    csv += NppesFile::row(individual("1000000011", "LATE", "LARA", practice("1 A ST", "90802")));
    const std::string cut =
        NppesFile::row(individual("1000000012", "CUT", "CARL", practice("1 A ST", "90802")));
    // Half of the row, without its line break, as a download broken off would leave it.
    csv += cut.substr(0, cut.size() / 2); // line 13, the file ends in it
    return csv;
}

// Both results of one run: the report that write() fills in through a reference, and the dataset
// read back from the database it wrote.
struct Imported
{
    ImportReport report;
    DatasetDraft dataset;
};

// A temporary folder for one test. QTemporaryDir deletes it with its contents when the object
// goes, so paths from here are of use only while the Files object lives.
class Files
{
public:
    std::string path(const char *name) const
    {
        return QString(m_folder.path() + u'/' + QLatin1String(name)).toStdString();
    }
    std::string write(const char *name, const std::string &text) const
    {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before its path is returned. Binary mode keeps line breaks and odd bytes exactly as
        // given.
        std::ofstream(path(name), std::ios::binary) << text;
        return path(name);
    }

private:
    QTemporaryDir m_folder;
};

// Runs the whole way from CSV text to loaded dataset. The name npidata.csv matters, since the
// report gives it as the source of bad lines. The two empty arguments of write() are the progress
// callback and the stop token.
Imported import(const Files &files, const std::string &csv)
{
    const NppesTaxonomy table = NppesTaxonomy::read(files.write("nucc.csv", taxonomy()));
    Imported imported;
    NppesImport(files.write("npidata.csv", csv), table, Gazetteer::unitedStates())
        .write(files.path("out.db"), imported.report, {}, {});
    imported.dataset = DatasetStore::load(files.path("out.db"));
    return imported;
}

// Gives an empty record when the NPI is not there, so a missing doctor shows up as a failed
// comparison and not as a read past the end. The record is static because a reference to it is
// returned; a reference to a found doctor lasts only as long as the dataset.
const DoctorRecord &doctor(const DatasetDraft &dataset, const char *npi)
{
    static const DoctorRecord none;
    const auto found = std::find_if(dataset.doctors.begin(), dataset.doctors.end(),
                                    [&](const DoctorRecord &d) { return d.id == npi; });
    return found != dataset.doctors.end() ? *found : none;
}

} // namespace

class tst_NppesImport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void individualsBecomeDoctorsAndOrganizationsLocations()
    {
        Files files;
        const Imported imported = import(files, fixture());
        const DatasetDraft &dataset = imported.dataset;
        // The draft shows what the import stored; the built Dataset shows what the service derives
        // from it, such as whole names, the doctors of a location and the pharmacy flag.
        const Dataset served = Dataset::build(dataset);
        const ImportReport &report = imported.report;

        const auto *individuals = report.kind(NppesImport::individuals);
        QVERIFY(individuals);
        // Read are Ruiz, Chen, Neil, Gone, Back, Far and Late; without Gone and Far, five are
        // used. The short row and the cut one are not among the seven: they count as bad lines.
        QCOMPARE(individuals->read, size_t(7));
        QCOMPARE(individuals->used, size_t(5));
        QCOMPARE(individuals->skips.at("NPI deactivated").examples,
                 std::vector<std::string> { "1000000005" });
        // The reasons are keys of a map and must match the import's wording exactly: at() throws
        // for a key that is not there.
        QCOMPARE(
            individuals->skips.at("a location the service cannot place (its ZIP code is not known)").examples,
            std::vector<std::string> { "1000000007" });
        const auto *organizations = report.kind(NppesImport::organizations);
        QCOMPARE(organizations->read, size_t(3));
        QCOMPARE(organizations->used, size_t(2));
        QCOMPARE(organizations->skips.at("NPI deactivated").examples,
                 std::vector<std::string> { "1000000008" });
        const auto *codes = report.kind(NppesImport::taxonomyCodes);
        // An unknown code is skipped by itself and does not cost the doctor: Ruiz is still among
        // the five used.
        QCOMPARE(codes->skipped(), size_t(1));
        QCOMPARE(codes->skips.begin()->second.examples,
                 std::vector<std::string> { "999999999X of 1000000002" });
        QCOMPARE(report.badLineCount(), size_t(2));
        QCOMPARE(report.badLines()[0].line, uint64_t(11));
        QCOMPARE(report.badLines()[0].source, std::string("npidata.csv"));
        QCOMPARE(report.badLines()[1].line, uint64_t(13));

        QCOMPARE(dataset.doctors.size(), size_t(5));
        // The two addresses are 12 Pine Ave and 1 A St. Ruiz adds none, as she is placed at the
        // clinic, and neither do the skipped rows at 5 Elm St and 1 Nowhere Rd.
        QCOMPARE(dataset.locations.size(), size_t(4)); // the clinic, the pharmacy, two addresses
        const DoctorRecord &ruiz = doctor(dataset, "1000000002");
        // The name is put together from four columns, ELENA, M, RUIZ and M.D., with the case
        // changed and the dots of the credential dropped.
        QCOMPARE(served.doctors[*served.findDoctor("1000000002")].wholeName.view(),
                 std::string_view("Elena M. Ruiz, MD"));
        QCOMPARE(ruiz.gender, 'F');
        QCOMPARE(ruiz.npi, std::string("1000000002"));
        QCOMPARE(ruiz.lastUpdated, std::string("2024-02-03"));
        QCOMPARE(ruiz.providerPhone, std::string("5625550100"));
        // Two of her three codes have names in the table; the unknown third leaves no specialty
        // behind.
        QCOMPARE(dataset.termNames(TermKind::specialty, ruiz.specialties),
                 (std::vector<std::string> { "Cardiology", "Family Medicine" }));
        QCOMPARE(ruiz.locations.size(), size_t(1));
        const LocationRecord &clinic = dataset.locations[ruiz.locations.front()];
        // The id is "L" and the organization's NPI, which shows that "100 Ocean Blvd." with a
        // five-digit ZIP code was matched to the clinic's "100 OCEAN BLVD" and made no second
        // location.
        QCOMPARE(clinic.id, std::string("L1000000001"));
        QCOMPARE(clinic.name, std::string("Harbor Family Clinic LLC"));
        QCOMPARE(clinic.addressLine1, std::string("100 Ocean Blvd"));
        QCOMPARE(clinic.addressLine2, std::string("Ste 200"));
        QCOMPARE(clinic.city, std::string("Long Beach"));
        QCOMPARE(clinic.zipCode, std::string("90802"));
        QCOMPARE(clinic.fax, std::string("5625550199"));
        QCOMPARE(clinic.lastUpdated, std::string("2024-02-03"));
        QCOMPARE(dataset.termNames(TermKind::locationType, clinic.typeNames),
                 std::vector<std::string> { "Primary Care Clinic" });
        const auto place = Gazetteer::unitedStates().find("90802");
        // The point is that of the ZIP code, not of the street address, so locations within one
        // ZIP code share it.
        QCOMPARE(clinic.point.latitude, place->point.latitude);
        QCOMPARE(clinic.point.longitude, place->point.longitude);

        // Chen, Neil and the reactivated Back share the location made from their address.
        const DoctorRecord &chen = doctor(dataset, "1000000003");
        const DoctorRecord &oneil = doctor(dataset, "1000000004");
        QCOMPARE(oneil.gender, 'U');
        QCOMPARE(oneil.lastName, std::string("Neil"));
        // The lists hold indexes into dataset.locations, so equal lists mean the very same
        // location and not two that look alike.
        QCOMPARE(chen.locations, oneil.locations);
        QCOMPARE(doctor(dataset, "1000000006").locations, chen.locations);
        const LocationRecord &office = dataset.locations[chen.locations.front()];
        // With no organization to name it, the location takes its address line as its name and the
        // type "Medical Office".
        QCOMPARE(office.name, std::string("12 Pine Ave"));
        QCOMPARE(office.phone, std::string("5625550123")); // the first doctor's
        QCOMPARE(dataset.termNames(TermKind::locationType, office.typeNames),
                 std::vector<std::string> { "Medical Office" });
        QCOMPARE(served.locations[chen.locations.front()].doctors.size(), size_t(3));

        // The service knows the pharmacy as one.
        const auto pharmacy = served.findLocation("L1000000009");
        QVERIFY(pharmacy && served.locations[*pharmacy].isPharmacy);
        QVERIFY(doctor(dataset, "1000000011").npi == "1000000011");
    }

    void anotherFileIsRefused_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("another CSV") << QByteArray("category,npi,name\nHospital,1234567890,Harbor\n");
        QTest::newRow("HTML") << QByteArray("<!DOCTYPE html>\n<html><body>Not found</body></html>\n");
        // 200,000 bytes without a line break, well beyond the 64 KiB at which the import calls a
        // line too long.
        QTest::newRow("binary") << QByteArray(200000, '\x01');
        QByteArray withoutTaxonomy = QByteArray::fromStdString(NppesFile::header());
        // The closing quote is part of the text searched for, so that only the first taxonomy
        // column is renamed and not those numbered 10 and up, which begin alike.
        withoutTaxonomy.replace("Healthcare Provider Taxonomy Code_1\"", "Taxonomy\"");
        QTest::newRow("NPPES header without the first taxonomy") << withoutTaxonomy;
    }

    void anotherFileIsRefused()
    {
        QFETCH(QByteArray, content);
        Files files;
        const NppesTaxonomy table = NppesTaxonomy::read(files.write("nucc.csv", taxonomy()));
        const std::string path = files.write("input.csv", content.toStdString());
        // The constructor itself must refuse the file, before write() is called. The taxonomy
        // table passed in is a good one, so the refusal comes from the input; the next line then
        // offers the same file as a taxonomy table.
        QVERIFY_THROWS_EXCEPTION(ImportRefused, NppesImport(path, table, Gazetteer::unitedStates()));
        QVERIFY_THROWS_EXCEPTION(ImportRefused, NppesTaxonomy::read(path));
    }

    // A line of 100 MB is passed over without being held, and the import goes on after it.
    void overlongLineIsSkipped()
    {
        Files files;
        std::string csv = NppesFile::header();
        csv += NppesFile::row(individual("1000000002", "RUIZ", "ELENA", practice("1 A ST", "90802")));
        {
            // Written piece by piece, so the test does not hold the long line in memory either:
            // 100 blocks of 1 MiB. The inner scope closes the stream, and so completes the file,
            // before the import opens it.
            std::ofstream out(files.path("npidata.csv"), std::ios::binary);
            // The quote opens one huge field that is closed after the last block, so the line is
            // well formed and its length is all that is wrong with it.
            out << csv << '"';
            const std::string block(1 << 20, 'x');
            for (int i = 0; i < 100; ++i)
                out << block;
            out << "\"\r\n"
                << NppesFile::row(individual("1000000003", "CHEN", "DAVID", practice("1 A ST", "90802")));
        }
        const NppesTaxonomy table = NppesTaxonomy::read(files.write("nucc.csv", taxonomy()));
        ImportReport report;
        NppesImport(files.path("npidata.csv"), table, Gazetteer::unitedStates())
            .write(files.path("out.db"), report, {}, {});
        QCOMPARE(report.badLineCount(), size_t(1));
        QCOMPARE(report.badLines()[0].line, uint64_t(3));
        QCOMPARE(report.badLines()[0].reason, std::string("longer than 64 KiB"));
        const Dataset dataset = Dataset::build(DatasetStore::load(files.path("out.db")));
        QCOMPARE(dataset.doctors.size(), size_t(2));
        QVERIFY(dataset.findDoctor("1000000003").has_value());
    }

    void stopLeavesNoFile()
    {
        Files files;
        const NppesTaxonomy table = NppesTaxonomy::read(files.write("nucc.csv", taxonomy()));
        std::string csv = NppesFile::header();
        // Each row has an NPI and a street address of its own, so there are 10,000 different
        // doctors to read when the stop comes.
        for (int i = 0; i < 10000; ++i)
            csv += NppesFile::row(individual(std::to_string(1100000000 + i), "RUIZ", "ELENA",
                                             practice(std::to_string(i) + " A ST", "90802")));
        NppesImport import(files.write("npidata.csv", csv), table, Gazetteer::unitedStates());
        std::stop_source stop;
        ImportReport report;
        // The stop comes while the rows are read.
        const auto progress = [&](std::string_view status) {
            // A QVERIFY that fails in here leaves the lambda only, not the test. The stop is then
            // not requested by that call.
            QVERIFY(status.starts_with("read "));
            stop.request_stop();
        };
        // The stop is requested only from the progress callback, so if that were never called,
        // write() would run to its end and the missing exception would fail the test.
        QVERIFY_THROWS_EXCEPTION(StopRequested,
                                 import.write(files.path("out.db"), report, progress, stop.get_token()));
        QVERIFY(!QFile::exists(QString::fromStdString(files.path("out.db"))));
        // Neither the finished database nor the file at the writer's partial path may stay behind.
        QVERIFY(!QFile::exists(QString::fromStdString(DatasetWriter::partialPath(files.path("out.db")))));
    }

    void csvRecordsAreSplitByTheirQuotes_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("records"); // fields joined by '|'; "!" for a record that is bad
        // The empty quotes at the end are a field too, hence the closing '|' in the expected text.
        QTest::newRow("plain and quoted")
            << QByteArray("a,b,c\n\"d\",\"e,f\",\"\"\n") << QStringList { u"a|b|c"_s, u"d|e,f|"_s };
        QTest::newRow("doubled quotes")
            << QByteArray("\"say \"\"hi\"\"\",x\n") << QStringList { u"say \"hi\"|x"_s };
        // Blank lines give no record at all, rather than one with a single empty field.
        QTest::newRow("CRLF and blank lines")
            << QByteArray("a,b\r\n\r\n\nc,d\r\n") << QStringList { u"a|b"_s, u"c|d"_s };
        QTest::newRow("line break in quotes")
            << QByteArray("\"one\ntwo\",3\nz,\n") << QStringList { u"one\ntwo|3"_s, u"z|"_s };
        QTest::newRow("no line break at the end") << QByteArray("a,b") << QStringList { u"a|b"_s };
        // The quote is never closed, so the line break after it belongs to the field and the file
        // ends within the record: one bad record, not two.
        QTest::newRow("ends inside quotes")
            << QByteArray("a,b\n\"open,c\n") << QStringList { u"a|b"_s, u"!"_s };
        QTest::newRow("too long, then on") << QByteArray("a,b\n" + QByteArray(100, 'x') + ",y\nc,d\n")
                                           << QStringList { u"a|b"_s, u"!"_s, u"c|d"_s };
    }

    void csvRecordsAreSplitByTheirQuotes()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, records);
        Files files;
        // The limit of 64 is small enough for the row with 100 x's to exceed it, while the other
        // texts stay below it as a whole.
        CsvReader reader(files.write("some.csv", text.toStdString()), 64);
        QStringList read;
        CsvReader::Record record;
        while (reader.next(record)) {
            QStringList fields;
            // The same record is filled again on the next call, so its fields are copied into
            // QStrings before that.
            for (std::string_view field : record.fields)
                fields.append(QString::fromUtf8(field.data(), qsizetype(field.size())));
            // A bad record is noted as "!" whatever fields it carries, so the test does not depend
            // on them.
            read.append(record.status == CsvReader::Record::Status::whole ? fields.join(u'|') : u"!"_s);
        }
        QCOMPARE(read, records);
        // The count takes in quotes, line breaks and the records passed over, so at the end it
        // equals the size of the text.
        QCOMPARE(reader.bytesRead(), uint64_t(text.size()));
    }
};

QTEST_GUILESS_MAIN(tst_NppesImport)
#include "tst_NppesImport.moc"
