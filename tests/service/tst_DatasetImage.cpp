// The dataset image beside a database: made when missing, served mapped when current, refused
// with its reason and made again when damaged, foreign or stale, and kept in memory when it cannot
// be written; served, it answers as the records it was made from.
#include "answers/RecordJson.h"
#include "data/Dataset.h"
#include "data/ImageLayout.h"
#include "demo/DatasetGenerator.h"
#include "store/DatasetImageFile.h"
#include "store/DatasetStore.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>

#include <csignal>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

using namespace Qt::StringLiterals;
using namespace vozurive::service;

namespace {

// Reads byte for byte, without skipping white space, so two results can be compared as whole
// files. A missing file reads as empty.
std::string contents(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// The temporary stream is flushed and closed within the statement, so the next open() sees all the
// bytes.
void overwrite(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// What the service answers of every record: their detail answers, one after the other.
std::string answers(const Dataset &dataset)
{
    // The origins are fixed so that answers made from different datasets can be compared as text;
    // only the records can make them differ.
    AnswerContext context;
    context.photoOrigin = "http://127.0.0.1";
    context.origin = searchOrigin;
    JsonWriter out;
    // Walks by index, so the order of the records counts too: the same records in another order
    // give another text.
    for (uint32_t i = 0; i < dataset.doctors.size(); ++i)
        RecordJson::doctorDetail(out, dataset, i, context);
    for (uint32_t i = 0; i < dataset.locations.size(); ++i)
        RecordJson::locationDetail(out, dataset, i, context);
    return out.take();
}

} // namespace

// Qt Test runs initTestCase() once and init() before every test and every data row. The tests
// share one database, so a test that changes it must put the first records back, while the image
// is removed for each of them.
class tst_DatasetImage : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    // Built from m_folder, as m_image is built from this path, so the three members must stay
    // declared in this order.
    const std::string m_database = QString(m_folder.path() + u"/directory.db"_s).toStdString();
    const std::string m_image = DatasetImageFile::imagePath(m_database);
    std::vector<std::string> m_log;
    std::string m_expected; // the answers of the records saved

    // Clears the log first, so logged() speaks of the latest open only.
    Dataset open()
    {
        m_log.clear();
        return DatasetImageFile::open(m_database, [this](const std::string &line) { m_log.push_back(line); });
    }

    bool logged(const std::string &part) const
    {
        return std::any_of(m_log.begin(), m_log.end(),
                           [&](const std::string &line) { return line.find(part) != std::string::npos; });
    }

private Q_SLOTS:
    void initTestCase()
    {
        const DatasetDraft draft = DatasetGenerator().generate(80, 12);
        DatasetStore::save(draft, m_database);
        // Made straight from the draft, without the database or an image, so a comparison with it
        // covers the way through both.
        m_expected = answers(Dataset::build(draft));
    }

    // Every test begins without an image and makes its own. Removing a file that does not exist is
    // no error here.
    void init() { std::filesystem::remove(m_image); }

    void madeOnceThenMapped()
    {
        const Dataset made = open();
        // Already the open that makes the image serves it mapped; it does not keep the copy it
        // built.
        QVERIFY(made.mapped());
        QVERIFY(logged("made the dataset image " + m_image));
        QVERIFY(answers(made) == m_expected);
        const std::string bytes = contents(m_image);

        const Dataset again = open();
        QVERIFY(again.mapped());
        QVERIFY(m_log.empty()); // current: neither refused nor made again
        QVERIFY(answers(again) == m_expected);
        // Unchanged bytes show that the second open did not write the file again, beyond its
        // having logged nothing.
        QVERIFY(contents(m_image) == bytes);
        QVERIFY(!QFile::exists(QString::fromStdString(m_image + ".partial")));
        QVERIFY(!QFile::exists(QString::fromStdString(m_image + ".lock")));
    }

    // Each row names one kind of damage and a part of the log line that must give the reason, so a
    // refusal for some other reason fails the test.
    void refusedThenMadeAgain_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("reason");
        QTest::newRow("truncated") << u"truncate"_s << u"bytes long, not the"_s;
        QTest::newRow("shorter than a header") << u"stub"_s << u"shorter than an image header"_s;
        QTest::newRow("byte flipped in a record") << u"flip doctor"_s << u"doctor section is damaged"_s;
        QTest::newRow("byte flipped in a text") << u"flip heap"_s << u"heap section is damaged"_s;
        QTest::newRow("section out of bounds") << u"offset"_s << u"header is damaged"_s;
        QTest::newRow("another program's file") << u"foreign"_s << u"not a dataset image"_s;
        QTest::newRow("another format version") << u"version"_s << u"format version 99"_s;
    }

    void refusedThenMadeAgain()
    {
        QFETCH(QString, damage);
        QFETCH(QString, reason);
        // Only makes a sound image. The dataset returned is dropped at once, so none is alive
        // while the file is overwritten below.
        open();
        std::string bytes = contents(m_image);
        const std::string good = bytes;
        // Refers to the untouched copy, not to the bytes about to be changed, so it stays valid
        // when those are resized or replaced.
        const auto &header = *reinterpret_cast<const ImageHeader *>(good.data());
        if (damage == u"truncate") {
            // The header stays whole, so the length it leads to no longer matches the file's.
            bytes.resize(bytes.size() - 100);
        } else if (damage == u"stub") {
            bytes.resize(20);
        } else if (damage == u"flip doctor") {
            // Changes a single bit near the start of the doctor section. Offsets and lengths in
            // the header stay right, so the contents of the section have to be checked to notice
            // it.
            bytes[header.sections[imageLayout::doctorSection].offset + 17] ^= 0x10;
        } else if (damage == u"flip heap") {
            const ImageSection &heap = header.sections[imageLayout::heapSection];
            bytes[heap.offset + heap.size / 2] ^= 0x01;
        } else if (damage == u"offset") {
            // An offset of 1 GiB, far past the end of such a small image. The reason expected is a
            // damaged header, not a damaged heap section.
            reinterpret_cast<ImageHeader *>(bytes.data())->sections[imageLayout::heapSection].offset = 1u
                << 30;
        } else if (damage == u"foreign") {
            // 15 characters and 4096 zero bytes, 4111 in all. The row expects the file to be
            // refused for what it is, not as too short.
            bytes = "SQLite format 3" + std::string(4096, '\0');
        } else {
            // The row expects the version to be named in the reason, not the header to be called
            // damaged, though a header field was changed here as well.
            reinterpret_cast<ImageHeader *>(bytes.data())->version = 99;
        }
        overwrite(m_image, bytes);

        const Dataset served = open();
        QVERIFY2(logged("refused the dataset image " + m_image + ": "), m_log.front().c_str());
        QVERIFY2(logged(reason.toStdString()), m_log.front().c_str());
        QVERIFY(logged("made the dataset image"));
        QVERIFY(served.mapped());
        QVERIFY(answers(served) == m_expected);
        // The image made again is the same byte for byte, so making it must depend on nothing but
        // the database: no time stamp or random value may enter it.
        QVERIFY(contents(m_image) == good);
    }

    // The database saved anew: the image of the save before is stale.
    void staleImageIsMadeAgain()
    {
        open();
        const std::string before = contents(m_image);
        // The generator must give the same records for the same numbers; the change of one name is
        // then the only difference from the database saved before.
        DatasetDraft changed = DatasetGenerator().generate(80, 12);
        changed.doctors[5].lastName = "Quintero";
        DatasetStore::save(changed, m_database);

        const Dataset served = open();
        QVERIFY(logged("made from another state of the database"));
        QVERIFY(served.doctors[5].lastName == "Quintero");
        QVERIFY(answers(served) == answers(Dataset::build(changed)));
        QVERIFY(contents(m_image) != before);
        // open() clears the log before the second half is evaluated, so this asks that the image
        // just made counts as current and is opened in silence.
        QVERIFY(open().mapped() && m_log.empty());

        // m_expected was taken from these records, and the tests that follow compare with it.
        DatasetStore::save(DatasetGenerator().generate(80, 12), m_database); // as the other tests expect
    }

    // A folder where the image cannot be written (here: its temporary name is taken by a folder
    // that is not empty): the image is made in memory and served from there.
    void unwritableImageIsServedFromMemory()
    {
        std::filesystem::create_directory(m_image + ".partial");
        overwrite(m_image + ".partial/kept", "a file");
        const Dataset served = open();
        // Removed before the first check, because a failed QVERIFY returns from the function and
        // would leave the folder in the way of later tests.
        std::filesystem::remove_all(m_image + ".partial");
        QVERIFY(logged("cannot write the dataset image"));
        QVERIFY(logged("serving it from memory"));
        QVERIFY(!served.mapped());
        QVERIFY(!QFile::exists(QString::fromStdString(m_image)));
        QVERIFY(answers(served) == m_expected);
    }

    // A disk that takes only part of the image (here: a limit on the size of the files this process
    // writes): the bytes built so far move to memory, the building goes on there, and the image is
    // served from memory, the same as its file would be; no partial file is left behind.
    void imageLargerThanTheDiskIsServedFromMemory()
    {
        // A database of its own, so the larger directory does not touch the one the other tests
        // share.
        const std::string database = QString(m_folder.path() + u"/larger.db"_s).toStdString();
        const DatasetDraft draft = DatasetGenerator().generate(3000, 40);
        DatasetStore::save(draft, database);
        // Worked out before the limit is set, so nothing but the open itself runs under it.
        const std::string expected = answers(Dataset::build(draft));
        const std::string image = DatasetImageFile::imagePath(database);

        struct rlimit unlimited
        {
        };
        ::getrlimit(RLIMIT_FSIZE, &unlimited);
        // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it
        // lets the write fail with an error, as on a full disk.
        const auto ignored = std::signal(SIGXFSZ, SIG_IGN);
        // Keeps the hard limit as it was and lowers only the soft one, which the process may raise
        // again without special rights.
        struct rlimit limited = unlimited;
        // 2 << 20 is 2097152 bytes, 2 MiB.
        limited.rlim_cur = 2 << 20; // room for the first steps of the file, not for all of it
        ::setrlimit(RLIMIT_FSIZE, &limited);
        // The open() helper would clear the log, but it serves m_database, so this test clears it
        // and opens by itself.
        m_log.clear();
        const Dataset served =
            DatasetImageFile::open(database, [this](const std::string &line) { m_log.push_back(line); });
        ::setrlimit(RLIMIT_FSIZE, &unlimited);
        // Put back only after the old limit is, and before the checks, which may leave the
        // function early.
        std::signal(SIGXFSZ, ignored);

        QVERIFY(logged("cannot write the dataset image: "));
        QVERIFY(logged("serving it from memory"));
        QVERIFY(!served.mapped());
        QVERIFY(!QFile::exists(QString::fromStdString(image)));
        QVERIFY(!QFile::exists(QString::fromStdString(image + ".partial")));
        QVERIFY(answers(served) == expected);

        // With the limit gone the same database gets its image file, so the failure before left
        // nothing that hinders a later open.
        const Dataset written = DatasetImageFile::open(database, [](const std::string &) {});
        QVERIFY(written.mapped());
        QVERIFY(answers(written) == expected);
        // Guards the test itself: an image of 2 MiB or less would have fitted under the limit, and
        // the failure would not have been tried.
        QVERIFY(uint64_t(QFileInfo(QString::fromStdString(image)).size()) > limited.rlim_cur);
    }

    void recordsAreFoundById()
    {
        const Dataset served = open();
        for (uint32_t i = 0; i < served.doctors.size(); ++i)
            QCOMPARE(served.findDoctor(served.doctors[i].id), std::optional(i));
        for (uint32_t i = 0; i < served.locations.size(); ++i)
            QCOMPARE(served.findLocation(served.locations[i].id), std::optional(i));
        QCOMPARE(served.findDoctor("no such doctor"), std::nullopt);
        QCOMPARE(served.findLocation(""), std::nullopt);
        // Case and the spaces around a name do not count in this lookup. Two lookups that both
        // find nothing would be equal as well, so the next check asks for a real result.
        QCOMPARE(served.terms(TermKind::specialty).findFolded("  FAMILY medicine "),
                 served.terms(TermKind::specialty).findFolded("Family Medicine"));
        QVERIFY(served.terms(TermKind::specialty).findFolded("Family Medicine").has_value());
        for (uint32_t i = 0; i < served.doctors.size(); ++i) {
            const auto found = served.findDoctorByNpi(served.doctors[i].npi);
            // Doctors may share an NPI, so the lookup need not return i. As this holds for every
            // i, the answer must be the first doctor with that number: if 4 and 9 shared one, both
            // would have to give 4.
            QVERIFY(found && *found <= i && served.doctors[*found].npi == served.doctors[i].npi);
        }
        QCOMPARE(served.findLocationByNpi(served.locations[3].npi), std::optional<uint32_t>(3));
        QCOMPARE(served.findDoctorByNpi(""), std::nullopt);
        QCOMPARE(served.findDoctorByNpi("0000000000"), std::nullopt);
    }

    // A search over every doctor reads the members it needs from pools of their own, never from
    // among the texts that only a record's answer reads.
    void detailsLieApartFromSearchedMembers()
    {
        const Dataset served = open();
        const std::string bytes = contents(m_image);
        const auto &header = *reinterpret_cast<const ImageHeader *>(bytes.data());
        // Where the image begins in memory, found by going back from the first doctor record by
        // the offset of its section. Text addresses can then be compared with the offsets in the
        // header.
        const char *image = reinterpret_cast<const char *>(served.doctors.data())
            - header.sections[imageLayout::doctorSection].offset;
        // The whole text must lie in the section, not just its start: in a section at 1000 of 500
        // bytes, a text of 20 bytes at 1490 ends at 1510 and is outside.
        const auto in = [&](const TextRef &text, imageLayout::Section section) {
            const auto offset = uint64_t(text.data() - image);
            return offset >= header.sections[section].offset
                && offset + text.size() <= header.sections[section].offset + header.sections[section].size;
        };
        for (uint32_t i = 0; i < served.doctors.size(); ++i) {
            const ImageDoctor &d = served.doctors[i];
            QVERIFY(in(d.sortName, imageLayout::heapSection) && in(d.id, imageLayout::heapSection));
            QVERIFY(in(d.details().bioHtml, imageLayout::detailSection));
            // Each sort name starts where the one before it ends, so going through the doctors in
            // order reads the names as one unbroken run.
            if (i > 0) // one pool of sort names
                QVERIFY(d.sortName.data() == served.doctors[i - 1].sortName.end());
        }
        for (const ImageLocation &l : served.locations)
            QVERIFY(in(l.details().addressJson, imageLayout::detailSection));
    }

    // What the image keeps for the service's start, against what the records it serves say.
    void startLookupsAgreeWithRecords()
    {
        const Dataset served = open();
        const auto byFirstWord = served.doctorsByFirstWord();
        QCOMPARE(byFirstWord.size(), served.doctors.size());
        for (size_t i = 1; i < byFirstWord.size(); ++i) {
            const ImageDoctor &before = served.doctors[byFirstWord[i - 1]];
            const ImageDoctor &after = served.doctors[byFirstWord[i]];
            // The order is strict, by first word and then by index, so no doctor can appear twice.
            // With the size checked above, every doctor is there once.
            QVERIFY(before.firstWord < after.firstWord
                    || (before.firstWord == after.firstWord && byFirstWord[i - 1] < byFirstWord[i]));
        }
        for (uint32_t i = 0; i < served.doctors.size(); ++i) {
            const std::string_view word = served.doctors[i].firstWord;
            QCOMPARE(size_t(served.firstWordLengths()[i]), word.size());
            // Compares at most the first eight bytes: two for a word of two letters, eight for one
            // of eleven. What fills a head after a shorter word is not checked.
            QVERIFY(std::memcmp(&served.firstWordHeads()[i], word.data(), std::min<size_t>(8, word.size()))
                    == 0);
        }
        const auto has = [](const ListRef<TermId> &ids, TermId id) {
            return std::find(ids.begin(), ids.end(), id) != ids.end();
        };
        // Works out both lists of each term the slow way, from the records, and compares them with
        // the stored ones.
        for (TermKind kind : imageLayout::termPlaceKinds) {
            for (TermId id = 0; id < served.terms(kind).size(); ++id) {
                // Locations where a doctor with the term practises, as against `listed`, the
                // locations that carry the term in their own record.
                std::set<uint32_t> practices;
                std::set<uint32_t> listed;
                for (const ImageDoctor &d : served.doctors) {
                    const ListRef<TermId> &ids = kind == TermKind::specialty ? d.specialties
                        : kind == TermKind::service                          ? d.services
                                                                             : d.ailments;
                    // Doctors have no location types. For that kind `ids` falls through to the
                    // ailments above, and this condition keeps them from being used.
                    if (kind != TermKind::locationType && has(ids, id))
                        practices.insert(d.locations.begin(), d.locations.end());
                }
                for (uint32_t i = 0; i < served.locations.size(); ++i) {
                    const ImageLocation &l = served.locations[i];
                    const ListRef<TermId> &ids = kind == TermKind::specialty ? l.specialties
                        : kind == TermKind::service                          ? l.services
                        : kind == TermKind::ailment                          ? l.ailments
                                                                             : l.typeNames;
                    if (has(ids, id)) {
                        listed.insert(i);
                        // For a location type, the practices are the locations of that type with
                        // at least one doctor.
                        if (kind == TermKind::locationType && !l.doctors.empty())
                            practices.insert(i);
                    }
                }
                const auto practicesServed = served.termPractices(kind, id);
                const auto listedServed = served.termLocations(kind, id);
                // A set runs in ascending order without duplicates, so the stored list must do so
                // too. Given both ends, std::equal also fails when the lengths differ.
                QVERIFY(std::equal(practices.begin(), practices.end(), practicesServed.begin(),
                                   practicesServed.end()));
                QVERIFY(std::equal(listed.begin(), listed.end(), listedServed.begin(), listedServed.end()));
            }
        }
        QVERIFY(served.termPractices(TermKind::language, 0).empty());
        // Makes sure that the comparisons above were not all between empty lists.
        QVERIFY(!served.termPractices(TermKind::specialty, 0).empty());
    }
};

// Starts the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_DatasetImage)
#include "tst_DatasetImage.moc"
