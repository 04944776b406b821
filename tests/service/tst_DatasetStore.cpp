// The demo dataset: generated the same way every time, kept whole by the SQLite store, and made
// from a facility list by the importer.
#include "data/Dataset.h"
#include "data/StopRequested.h"
#include "demo/DatasetGenerator.h"
#include "demo/FacilityImporter.h"
#include "store/DatasetStore.h"
#include "store/DatasetWriter.h"
#include "store/SqliteDatabase.h"

#include <QTemporaryDir>
#include <QtTest>

#include <fstream>
#include <sstream>

using namespace Qt::StringLiterals;

using namespace vozurive::service;

namespace {

// Everything a record holds, as one text: two datasets are equal when their fingerprints are.
std::string fingerprint(const DatasetDraft &dataset)
{
    // Missing optional values are written as -1 further down, so a value lost on the way through
    // the store changes the text instead of vanishing from it.
    std::ostringstream out;
    // Terms are written by name and not by id, so two datasets that number their terms differently
    // still compare equal as long as each list names the same terms in the same order.
    const auto names = [&](TermKind kind, const std::vector<TermId> &ids) {
        for (const std::string &name : dataset.termNames(kind, ids))
            out << name << ';';
        // The bar closes each list, so a term that moves to the neighbouring list shows: "a;b;||"
        // is another text than "a;|b;|".
        out << '|';
    };
    for (const LocationRecord &l : dataset.locations) {
        out << l.id << l.npi << l.name << l.addressLine1 << l.addressLine2 << l.city << l.zipCode << l.phone
            << l.fax << l.email << l.websiteUrl << l.bioHtml << l.clockwiseId << l.flags
            << l.rating.average.value_or(-1) << l.rating.count << l.lastUpdated << '@' << l.point.longitude
            << ',' << l.point.latitude << '|';
        names(TermKind::locationType, l.typeNames);
        names(TermKind::service, l.services);
        names(TermKind::ailment, l.ailments);
        names(TermKind::insurance, l.insurances);
        // The hours are compared through their description text, together with the service type
        // they belong to.
        for (const ServiceHours &hours : l.hours)
            out << hours.serviceTypeName << hours.hours.description() << '|';
        out << '\n';
    }
    for (const DoctorRecord &d : dataset.doctors) {
        out << d.id << d.npi << d.firstName << d.middleName << d.lastName << d.suffix << d.credentials
            << d.gender << d.flags << d.soonestDays.value_or(-1) << d.soonestMinute << d.bioHtml
            << d.areasOfInterest << d.providerPhone << d.phoneAlt << d.phoneAltType << d.fax << d.email
            << d.medicareNumber << d.medicaidNumber << d.rating.average.value_or(-1) << d.rating.count
            << d.lastUpdated << '|';
        names(TermKind::specialty, d.specialties);
        names(TermKind::language, d.languages);
        names(TermKind::insurance, d.insurances);
        names(TermKind::affiliation, d.affiliations);
        names(TermKind::ailment, d.ailments);
        names(TermKind::service, d.services);
        // A doctor holds locations as indices into dataset.locations; they are written as the IDs
        // they lead to, in the doctor's own order. An index that points to the wrong record, or a
        // changed order, therefore changes the text.
        for (uint32_t location : d.locations)
            out << dataset.locations[location].id << ';';
        for (const EducationEntry &entry : d.education)
            out << entry.educationType << entry.schoolName << entry.yearGraduated << ';';
        out << '\n';
    }
    return out.str();
}

} // namespace

// Each slot makes its own datasets and, where it needs files, its own temporary folder, so the
// slots can run alone or in another order.
class tst_DatasetStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void generationIsRepeatable()
    {
        // Two separate generators are used, so the equality below cannot come from state that one
        // object keeps between calls.
        const DatasetDraft first = DatasetGenerator().generate(120, 20);
        const DatasetDraft second = DatasetGenerator().generate(120, 20);
        QCOMPARE(first.doctors.size(), size_t(120));
        QCOMPARE(first.locations.size(), size_t(20));
        QVERIFY(fingerprint(first) == fingerprint(second));
        // Another constructor argument has to give other records; without this check a generator
        // that ignores its argument would pass too.
        QVERIFY(fingerprint(first) != fingerprint(DatasetGenerator(7).generate(120, 20)));

        // The doctor the client marks as "my provider" exists, next to the search origin.
        const auto doctor = Dataset::build(first).findDoctor("5990");
        // QVERIFY returns from the slot when it fails, so the optional is not dereferenced empty
        // on the next line.
        QVERIFY(doctor.has_value());
        // The index comes from the built Dataset but is used on the draft, so this relies on
        // build() keeping the doctors in the draft's order.
        const DoctorRecord &record = first.doctors[*doctor];
        QCOMPARE(first.termName(TermKind::specialty, record.specialties.front()),
                 std::string("Family Medicine"));
        // The first entry of a doctor's location list is the one measured: less than one mile from
        // the search origin.
        QVERIFY(distanceMiles(searchOrigin, first.locations[record.locations.front()].point) < 1.0);
        for (const LocationRecord &location : first.locations)
            QVERIFY(distanceMiles(searchOrigin, location.point) <= 40.0);
        // A doctor without a location could not be found by distance, and three is the most the
        // generator may give.
        for (const DoctorRecord &d : first.doctors)
            QVERIFY(d.locations.size() >= 1 && d.locations.size() <= 3);
    }

    void storeKeepsEveryRecord()
    {
        // The folder and what is in it are removed when the slot ends, also when a failed check
        // returns early.
        QTemporaryDir folder;
        const std::string path = QString(folder.path() + u"/demo.db"_s).toStdString();
        DatasetDraft generated = DatasetGenerator().generate(150, 25);
        // These values are set by hand so that the round trip covers them whatever the generator
        // drew: a gender besides the usual two, and dates of last change on a doctor and on a
        // location.
        generated.doctors[3].gender = 'U';
        generated.doctors[4].lastUpdated = "2024-02-29";
        generated.locations[2].lastUpdated = "2023-12-01";
        DatasetStore::save(generated, path);
        // save() works through a file named with ".partial" at the end; after a success only the
        // target may remain.
        QVERIFY(!QFile::exists(QString::fromStdString(path + ".partial")));
        const DatasetDraft loaded = DatasetStore::load(path);
        QVERIFY(fingerprint(generated) == fingerprint(loaded));
        // findDoctor() gives an index, so equal answers also mean that the doctor sits at the same
        // place in both datasets.
        QCOMPARE(Dataset::build(loaded).findDoctor("5990"), Dataset::build(generated).findDoctor("5990"));
    }

    // The demo's records stay what they are as the generator's code changes: a digest of every
    // value of a small dataset.
    void generatedRecordsStayTheSame()
    {
        // The digest is taken over the text of fingerprint(), so adding a field there or writing
        // the fields in another order changes it even though the records are the same. The
        // expected value then has to be renewed along with it.
        const std::string text = fingerprint(DatasetGenerator().generate(300, 30));
        uint64_t digest = 0xcbf29ce484222325ULL; // FNV-1a
        // The cast to uint8_t matters: where char is signed, a byte above 127 would be
        // sign-extended and flip the upper bits too, giving another digest than on a platform with
        // unsigned char. The multiplication is meant to wrap modulo 2^64.
        for (const char c : text)
            digest = (digest ^ uint8_t(c)) * 0x100000001b3ULL;
        QCOMPARE(QString::number(digest, 16), u"55664cd330779cb4"_s);
    }

    // Files written before the dates of last change were kept load with none.
    void versionOneFilesLoad()
    {
        QTemporaryDir folder;
        const std::string path = QString(folder.path() + u"/v1.db"_s).toStdString();
        DatasetDraft generated = DatasetGenerator().generate(60, 10);
        // One date is stored on purpose, so that the old form of the file really has something
        // less than the new one.
        generated.doctors[0].lastUpdated = "2024-02-29";
        DatasetStore::save(generated, path);
        {
            // The block closes this connection before load() opens the file. The statements need
            // the tables that save() wrote, so the database is opened here with its content.
            SqliteDatabase db(path, SqliteDatabase::Mode::create);
            // The tables and the version number are taken back together: load() has to meet a file
            // that lacks the columns and also says that it is version 1.
            db.execute("ALTER TABLE locations DROP COLUMN last_updated;"
                       "ALTER TABLE doctors DROP COLUMN last_updated;"
                       "UPDATE meta SET value = '1' WHERE key = 'schema_version';");
        }
        const DatasetDraft loaded = DatasetStore::load(path);
        // The expected dataset loses the one date set above. The other records are compared as
        // generated, so the check also relies on the generator leaving their dates empty.
        generated.doctors[0].lastUpdated.clear();
        QVERIFY(fingerprint(generated) == fingerprint(loaded));
    }

    // The target file changes only by commit()'s rename; a writer dropped, stopped or failing
    // leaves it as it was and no temporary file beside it.
    void writerTouchesNothingUntilItCommits()
    {
        QTemporaryDir folder;
        const std::string path = QString(folder.path() + u"/directory.db"_s).toStdString();
        // The name is asked from the writer, so the checks look at the file it really uses.
        const QString partial = QString::fromStdString(DatasetWriter::partialPath(path));
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before a writer starts.
        std::ofstream(path) << "the previous file\n";
        // Gives true when the target still starts with its old line and the temporary file is
        // gone. getline() drops the end of line, hence the comparison without it.
        const auto previousKept = [&] {
            std::ifstream in(path);
            std::string line;
            std::getline(in, line);
            return line == "the previous file" && !QFile::exists(partial);
        };
        // With 40 doctors and 6 locations, the indices 39 and 5 used further down are the last of
        // each.
        const DatasetDraft dataset = DatasetGenerator().generate(40, 6);
        // The explicit return type keeps the reference; a deduced one would make a copy of the
        // name at each call. The lambda refers to the dataset, which therefore has to outlive the
        // writers.
        const auto names = [&](TermKind kind, TermId id) -> const std::string & {
            return dataset.termName(kind, id);
        };
        {
            // This writer goes out of scope without commit(), so its destructor has to clean up.
            DatasetWriter writer(path, names);
            // addLocation() answers with the index the location got, counted from 0, or with
            // nothing when a location of that ID is already there.
            QCOMPARE(writer.addLocation(dataset.locations[0]), std::optional<uint32_t>(0));
            QCOMPARE(writer.addLocation(dataset.locations[0]), std::nullopt); // the same ID again
            // Shows that the temporary file does exist while the writer works; otherwise its
            // absence in previousKept() would prove nothing.
            QVERIFY(QFile::exists(partial));
        }
        QVERIFY(previousKept());
        {
            std::stop_source stop;
            DatasetWriter writer(path, names, stop.get_token());
            // This call comes before the stop is requested and has to pass, so the writer already
            // holds unfinished work when it is stopped.
            writer.addLocation(dataset.locations[0]);
            stop.request_stop();
            QVERIFY_THROWS_EXCEPTION(StopRequested, writer.addLocation(dataset.locations[1]));
            // commit() has to refuse as well: a rename after the stop would put a directory with a
            // single location in place of the previous file.
            QVERIFY_THROWS_EXCEPTION(StopRequested, writer.commit());
        }
        QVERIFY(previousKept());
        {
            DatasetWriter writer(path, names);
            QVERIFY_THROWS_EXCEPTION(DatabaseError, writer.addDoctor(dataset.doctors[0])); // no location yet
        }
        QVERIFY(previousKept());
        {
            DatasetWriter writer(path, names);
            // Locations go first and in the dataset's order, because doctors refer to them by
            // index and the indices have to mean the same in the file.
            for (const LocationRecord &location : dataset.locations)
                writer.addLocation(location);
            for (const DoctorRecord &doctor : dataset.doctors)
                writer.addDoctor(doctor);
            // More locations of a doctor, also after another doctor's: each goes after the ones before.
            writer.addDoctorLocation(0, 5);
            // The arguments are the doctor's index, then the location's. This call for doctor 1
            // falls between two calls for doctor 0, so the order has to be kept for each doctor
            // and not just for one run of calls.
            writer.addDoctorLocation(1, 4);
            writer.addDoctorLocation(0, 3);
            writer.addDoctorLocation(39, 2);
            writer.commit();
        }
        QVERIFY(!QFile::exists(partial));
        // Loading succeeds only if the rename has replaced the old text file, since a file that is
        // no database is refused.
        const DatasetDraft loaded = DatasetStore::load(path);
        QCOMPARE(loaded.doctors.size(), dataset.doctors.size());
        // Builds the expected list on a copy: the generated locations, then the added ones in the
        // order of the calls. If doctor 0 was generated with { 1 }, the list expected for it is {
        // 1, 5, 3 }.
        const auto withMore = [&](size_t doctor, std::vector<uint32_t> more) {
            std::vector<uint32_t> locations = dataset.doctors[doctor].locations;
            locations.insert(locations.end(), more.begin(), more.end());
            return locations;
        };
        QCOMPARE(loaded.doctors[0].locations, withMore(0, { 5, 3 }));
        QCOMPARE(loaded.doctors[1].locations, withMore(1, { 4 }));
        QCOMPARE(loaded.doctors[39].locations, withMore(39, { 2 }));
    }

    void requestedStopEndsGeneratingSavingAndLoading()
    {
        QTemporaryDir folder;
        const std::string path = QString(folder.path() + u"/demo.db"_s).toStdString();
        std::stop_source stopped;
        // The stop is requested before the calls begin, so the test needs neither a second thread
        // nor any timing.
        stopped.request_stop();
        QVERIFY_THROWS_EXCEPTION(StopRequested, DatasetGenerator().generate(150, 25, stopped.get_token()));
        const DatasetDraft dataset = DatasetGenerator().generate(150, 25);
        QVERIFY_THROWS_EXCEPTION(StopRequested, DatasetStore::save(dataset, path, stopped.get_token()));
        // There was no earlier file here, so a stopped save() must leave neither the target nor
        // the temporary file.
        QVERIFY(!QFile::exists(QString::fromStdString(path)));
        QVERIFY(!QFile::exists(QString::fromStdString(path + ".partial")));
        // A complete file is saved first, so the exception from load() can only come from the stop
        // and not from a missing file.
        DatasetStore::save(dataset, path);
        QVERIFY_THROWS_EXCEPTION(StopRequested, DatasetStore::load(path, stopped.get_token()));
    }

    void foreignFilesAreRefused()
    {
        QTemporaryDir folder;
        const std::string text = QString(folder.path() + u"/notes.txt"_s).toStdString();
        std::ofstream(text) << "not a database\n";
        QVERIFY_THROWS_EXCEPTION(DatabaseError, DatasetStore::load(text));
        const std::string other = QString(folder.path() + u"/other.db"_s).toStdString();
        {
            SqliteDatabase db(other, SqliteDatabase::Mode::create);
            // This is a valid SQLite database with a meta table, so the refusal has to come from
            // what it holds and not from opening it.
            db.execute("CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
                       "INSERT INTO meta VALUES('schema_version', '99');");
        }
        QVERIFY_THROWS_EXCEPTION(DatabaseError, DatasetStore::load(other));
        // SQLite can create a file that does not exist; loading has to report the missing path
        // instead of giving an empty dataset.
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 DatasetStore::load(QString(folder.path() + u"/missing.db"_s).toStdString()));
    }

    void importerMakesLocationsFromFacilities()
    {
        std::istringstream csv(
            "category,npi,name,address,city,state,zip,latitude,longitude,phone\n"
            "Urgent Care,1972694487,\"ADMIRALTY URGENT CARE, LLC\",4640 ADMIRALTY WAY,MARINA DEL REY,"
            "CA,90292,33.981136,-118.440959,3108234444\n"
            "Hospital,1295769131,HARBOR GENERAL,450 N ROXBURY DR,LONG "
            "BEACH,CA,90802,north,-118.2,5625550100\n"
            "Dialysis Center,123,Shore Kidney Care,12 Ocean Blvd,Long Beach,CA,90802,33.77,-118.19,\n");
        const FacilityList list = FacilityImporter::parse(csv);
        QCOMPARE(list.facilities.size(), size_t(2));
        QCOMPARE(list.skipped.size(), size_t(1));
        // rfind() with position 0 matches only at the start, so the reason has to begin with the
        // line number.
        QVERIFY(list.skipped.front().rfind("line 3:", 0) == 0);
        // Names in capitals are turned to mixed case, but LLC stays as it is.
        QCOMPARE(list.facilities[0].name, std::string("Admiralty Urgent Care, LLC"));
        QCOMPARE(list.facilities[0].city, std::string("Marina Del Rey"));
        QCOMPARE(list.facilities[1].name, std::string("Shore Kidney Care"));
        QVERIFY(list.facilities[1].npi.empty()); // not ten digits: one is generated

        // Here the locations come from the list, and only the doctors are counted by the caller.
        const DatasetDraft dataset = DatasetGenerator().generate(10, list.facilities);
        QCOMPARE(dataset.locations.size(), size_t(2));
        // Nearest the search origin first.
        QCOMPARE(dataset.locations[0].name, std::string("Shore Kidney Care"));
        QCOMPARE(dataset.termNames(TermKind::locationType, dataset.locations[0].typeNames),
                 std::vector<std::string> { "Dialysis Center" });
        // The facility had no usable npi, so these ten characters are the generated one.
        QCOMPARE(dataset.locations[0].npi.size(), size_t(10));
        QCOMPARE(dataset.locations[1].phone, std::string("3108234444"));
        // The CSV has no column for hours, so the generator has to fill them in.
        QVERIFY(!dataset.locations[1].hours.empty());
        for (const DoctorRecord &doctor : dataset.doctors)
            QVERIFY(!doctor.locations.empty());

        // Missing columns refuse the list as a whole, while a bad row is merely skipped.
        std::istringstream noColumns("name,city\nA,B\n");
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, FacilityImporter::parse(noColumns));
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The moc include after it
// belongs to a Q_OBJECT class that is defined in a source file.
QTEST_GUILESS_MAIN(tst_DatasetStore)
#include "tst_DatasetStore.moc"
