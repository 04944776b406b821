/*
 * Tests the SQLite-backed list of saved doctors and locations against real files in a temporary
 * folder. The store opens its file on a worker thread and answers through coroutines, so the
 * helpers below run the event loop until a call has ended and let the tests read as straight
 * sequences. The tests then follow what the store returns, signals, logs and leaves on disk, often
 * through a second store on the same file to show that a change was written. Later tests prepare
 * the file or its folder first, as damaged, locked, read-only or in the way, and check that
 * existing data stays where it can be found and that the notice explains the state.
 */
#include "core/saved/SavedItemStore.h"
#include "core/services/JsonRequest.h"
#include "support/FileModes.h"
#include "support/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace vozurive;

namespace {

// Whole seconds from a fixed point, so expected times are exact and at(2) is later than at(1);
// negative values work too. The rows written in plain SQL below use the same base: 1700000005000
// there is at(5) here.
QDateTime at(qint64 seconds)
{
    return QDateTime::fromMSecsSinceEpoch(1'700'000'000'000 + seconds * 1000, Qt::UTC);
}

// Without the last two arguments the item has no answer: empty bytes and an invalid time.
SavedItem saved(RecordKind kind, const QString &id, const QString &name, const QDateTime &savedAt,
                const QByteArray &answer = {}, const QDateTime &answeredAt = {})
{
    SavedItem item;
    item.kind = kind;
    item.id = id;
    item.name = name;
    item.savedAt = savedAt;
    item.answer = answer;
    item.answeredAt = answeredAt;
    return item;
}

// The store once its opening has ended (it opens on its worker thread).
SavedItemStore &settled(SavedItemStore &store)
{
    // Waits with the event loop running for at most ten seconds. A store that does not settle only
    // gives a warning here; the caller's own check on its state then fails.
    if (!QTest::qWaitFor([&] { return store.access() != SavedAccess::opening; }, 10'000))
        qWarning("the store did not open in time");
    return store;
}

// The store's calls, awaited as the UI would await them.
QList<SavedItem> items(SavedItemStore &store)
{
    // waitFor() runs a nested event loop until the task ends, so queued events and signals are
    // handled during the call.
    return QCoro::waitFor(store.items());
}

// An empty optional stands for a record that is not saved or cannot be read.
std::optional<SavedItem> item(SavedItemStore &store, RecordKind kind, const QString &id)
{
    return QCoro::waitFor(store.item(kind, id));
}

bool save(SavedItemStore &store, const SavedItem &item)
{
    // Reduces the outcome to whether it was done. Tests that need the error text call the store
    // directly and keep the SavedChange.
    return QCoro::waitFor(store.save(item)).isDone();
}

bool remove(SavedItemStore &store, RecordKind kind, const QString &id)
{
    return QCoro::waitFor(store.remove(kind, id)).isDone();
}

bool updateAnswer(SavedItemStore &store, RecordKind kind, const QString &id, const QByteArray &answer,
                  const QDateTime &answeredAt)
{
    return QCoro::waitFor(store.updateAnswer(kind, id, answer, answeredAt)).isDone();
}

// Keeps the list's order and puts the kind before the ID, as in "doctor:a", because the same ID
// may be saved once for each kind.
QStringList idsOf(const QList<SavedItem> &items)
{
    QStringList ids;
    for (const SavedItem &item : items)
        ids.append(toString(item.kind) + u':' + item.id);
    return ids;
}

// A file that cannot be opened gives an empty array, just as an empty file does; where the
// difference matters, a test needs a check of its own.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed check marks the running test as failed but returns only from this helper, so the
// calling test goes on to its next line.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Runs SQL on the file with SQLite directly, as another program would.
void runSql(const QString &path, const char *sql)
{
    // sqlite3_open makes the file if there is none, which is how a database of another program is
    // made from nothing.
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    char *error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    // The message is copied before SQLite frees it, and the database is closed before the check
    // below, which returns from the function when it fails and would leave the file open.
    const QString message = QString::fromUtf8(error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, qPrintable(message));
}

// The files named "<name>.damaged-..." beside the database.
QStringList keptFiles(const QString &path)
{
    // The pattern starts with the database's own file name, so other files in the folder do not
    // count. The result is sorted by name and empty if nothing was kept aside.
    const QFileInfo info(path);
    return QDir(info.absolutePath())
        .entryList({ info.fileName() + u".damaged-*"_s }, QDir::Files, QDir::Name);
}

} // namespace

class tst_SavedItemStore : public QObject
{
    Q_OBJECT

private:
    // Replaced before each test, which deletes the folder of the test before it. The stores are
    // locals of the tests and are gone by then.
    std::unique_ptr<QTemporaryDir> m_folder;

    // In a folder that does not exist yet: the store makes it.
    QString path() const { return m_folder->filePath(u"data/saved.sqlite"_s); }

private Q_SLOTS:
    // Qt Test calls this slot by its name before each test function and before each data row, so
    // no case sees the files of another.
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
    }

    void addsAndFinds()
    {
        SavedItemStore store(path());
        QVERIFY(settled(store).isOpen());
        QVERIFY(settled(store).notice().isEmpty());
        QCOMPARE(store.path(), path());
        // The file is there before anything is saved: opening the store is enough to make both
        // folder and file.
        QVERIFY(items(store).isEmpty());
        QVERIFY(QFileInfo::exists(path()));

        // The spies start after the opening, so the counts below belong to the two saves alone.
        QSignalSpy changed(&store, &SavedItemStore::changed);
        QSignalSpy answered(&store, &SavedItemStore::answerUpdated);
        const SavedItem doctor = saved(RecordKind::doctor, u"P-1001"_s, u"Dr. Ana Ruiz"_s, at(1),
                                       R"({"doctor":{"id":"P-1001"}})", at(0));
        // The same ID as another kind is another record.
        const SavedItem location = saved(RecordKind::location, u"P-1001"_s, u"Harbor Clinic"_s, at(2));
        QVERIFY(save(store, doctor));
        QVERIFY(save(store, location));
        // One signal for each save. Saving an item together with its answer does not count as an
        // answer update.
        QCOMPARE(changed.size(), 2);
        QCOMPARE(answered.size(), 0);

        // Compared as whole items and not only by ID, newest first: the location was saved at
        // second 2, the doctor at second 1.
        QCOMPARE(items(store), (QList<SavedItem> { location, doctor }));
        QCOMPARE(item(store, RecordKind::doctor, u"P-1001"_s), doctor);
        QCOMPARE(item(store, RecordKind::location, u"P-1001"_s), location);
        // contains() answers at once, without a task to await. IDs are compared with their case,
        // so "p-1001" is another record.
        QVERIFY(store.contains(RecordKind::doctor, u"P-1001"_s));
        QVERIFY(!store.contains(RecordKind::doctor, u"p-1001"_s));
        QVERIFY(!item(store, RecordKind::location, u"P-1002"_s));
        QVERIFY(!item(store, RecordKind::location, QString()));
        // Times come back in UTC.
        QCOMPARE(item(store, RecordKind::doctor, u"P-1001"_s)->savedAt.timeSpec(), Qt::UTC);
        // An item without an answer comes back with an invalid time, not with the start of the
        // epoch.
        QVERIFY(!item(store, RecordKind::location, u"P-1001"_s)->answeredAt.isValid());
    }

    void replacesAndMovesToTheTop()
    {
        SavedItemStore store(path());
        QVERIFY(save(store, saved(RecordKind::doctor, u"a"_s, u"Dr. A"_s, at(1), "old answer", at(1))));
        QVERIFY(save(store, saved(RecordKind::doctor, u"b"_s, u"Dr. B"_s, at(2))));
        QSignalSpy changed(&store, &SavedItemStore::changed);

        // Same kind and ID, but a new name, a later time and no answer, so the comparison below
        // would show any field left over from the first save.
        const SavedItem again = saved(RecordKind::doctor, u"a"_s, u"Dr. A, MD"_s, at(3));
        QVERIFY(save(store, again));
        // Replacing an item is one change, not a removal followed by an addition.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(idsOf(items(store)), (QStringList { u"doctor:a"_s, u"doctor:b"_s }));
        // Replaced whole: the old answer does not stay behind.
        QCOMPARE(item(store, RecordKind::doctor, u"a"_s), again);

        // Re-saved at the same time as another item, it still comes first: it was saved later.
        QVERIFY(save(store, saved(RecordKind::doctor, u"b"_s, u"Dr. B"_s, at(3))));
        QCOMPARE(idsOf(items(store)), (QStringList { u"doctor:b"_s, u"doctor:a"_s }));
        QVERIFY(save(store, saved(RecordKind::doctor, u"a"_s, u"Dr. A, MD"_s, at(3))));
        QCOMPARE(idsOf(items(store)), (QStringList { u"doctor:a"_s, u"doctor:b"_s }));

        // Saved without a time, it is saved now.
        const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
        QVERIFY(save(store, saved(RecordKind::location, u"now"_s, u"Now Clinic"_s, QDateTime())));
        const std::optional<SavedItem> now = item(store, RecordKind::location, u"now"_s);
        QVERIFY(now);
        QVERIFY(now->savedAt >= before && now->savedAt <= QDateTime::currentDateTimeUtc());
        // The present is later than the fixed times of the other items, so the item saved without
        // a time stands at the top.
        QCOMPARE(idsOf(items(store)).first(), u"location:now"_s);
    }

    void newestSavedFirst()
    {
        SavedItemStore store(path());
        // Saved in this order, with these times; ties go to the later save.
        const QList<std::pair<QString, int>> saves = {
            { u"d"_s, 5 }, { u"a"_s, 1 },    { u"tie1"_s, 3 },
            { u"c"_s, 9 }, { u"tie2"_s, 3 }, { u"old"_s, -100 },
        };
        for (const auto &[id, second] : saves)
            QVERIFY(save(store, saved(RecordKind::location, id, id, at(second))));
        // Neither the order of saving nor that of the IDs gives this list. The seconds run 9, 5,
        // 3, 3, 1, -100, and of the two threes tie2 comes first because it was saved after tie1.
        const QStringList expected = { u"location:c"_s,    u"location:d"_s, u"location:tie2"_s,
                                       u"location:tie1"_s, u"location:a"_s, u"location:old"_s };
        QCOMPARE(idsOf(items(store)), expected);
    }

    void removes()
    {
        SavedItemStore store(path());
        // Both kinds use the same ID, so a removal that looked at the ID alone would take the
        // location with it.
        QVERIFY(save(store, saved(RecordKind::doctor, u"a"_s, u"Dr. A"_s, at(1))));
        QVERIFY(save(store, saved(RecordKind::location, u"a"_s, u"Clinic A"_s, at(2))));
        QSignalSpy changed(&store, &SavedItemStore::changed);

        QVERIFY(remove(store, RecordKind::doctor, u"a"_s));
        QCOMPARE(changed.size(), 1);
        QVERIFY(!store.contains(RecordKind::doctor, u"a"_s));
        QCOMPARE(idsOf(items(store)), QStringList { u"location:a"_s });

        // Nothing to remove: false, and no change told.
        QVERIFY(!remove(store, RecordKind::doctor, u"a"_s));
        QVERIFY(!remove(store, RecordKind::location, u"b"_s));
        QVERIFY(!remove(store, RecordKind::location, QString()));
        QCOMPARE(changed.size(), 1);

        // Gone for good: not there for another store on the file.
        SavedItemStore reopened(path());
        QCOMPARE(idsOf(items(reopened)), QStringList { u"location:a"_s });
    }

    void survivesAReopen()
    {
        // Declared outside the block, since the first store must be destroyed before the second
        // opens; what is read later can then only come from the file.
        QList<SavedItem> kept;
        {
            SavedItemStore store(path());
            QVERIFY(save(store, saved(RecordKind::doctor, u"P-1"_s, u"Dr. One"_s, at(1), "{}", at(1))));
            QVERIFY(save(store, saved(RecordKind::location, u"L-2"_s, u"Two"_s, at(2))));
            QVERIFY(save(store, saved(RecordKind::doctor, u"P-3"_s, u"Dr. Three"_s, at(3), "[1]", at(2))));
            kept = items(store);
            QCOMPARE(kept.size(), 3);
        }
        // Starts before the store is made, so messages from its opening are caught too.
        test::LogCapture log;
        SavedItemStore reopened(path());
        QVERIFY(settled(reopened).isOpen());
        QVERIFY(settled(reopened).notice().isEmpty());
        // The two lists must be equal in order, times and answers, including the item that has no
        // answer.
        QCOMPARE(items(reopened), kept);
        // A store that opens cleanly logs nothing and keeps nothing aside.
        QVERIFY(log.entries().isEmpty());
        QVERIFY(keptFiles(path()).isEmpty());
    }

    void updatesTheKeptAnswer()
    {
        SavedItemStore store(path());
        const SavedItem one = saved(RecordKind::doctor, u"P-1"_s, u"Dr. One"_s, at(1), "first", at(1));
        QVERIFY(save(store, one));
        // Saved later than P-1 and therefore above it; the order check further down depends on
        // this.
        QVERIFY(save(store, saved(RecordKind::doctor, u"P-2"_s, u"Dr. Two"_s, at(2))));
        QSignalSpy changed(&store, &SavedItemStore::changed);
        QSignalSpy answered(&store, &SavedItemStore::answerUpdated);

        // A new answer is told by answerUpdated and not by changed, as the list itself, its items
        // and their order stay the same.
        QVERIFY(updateAnswer(store, RecordKind::doctor, u"P-1"_s, "fresh", at(10)));
        QCOMPARE(answered.size(), 1);
        // The signal's arguments are read from the spy as variants: first the kind, then the ID.
        QCOMPARE(toString(answered.at(0).at(0).value<RecordKind>()), u"doctor"_s);
        QCOMPARE(answered.at(0).at(1).toString(), u"P-1"_s);
        QCOMPARE(changed.size(), 0);
        // Built from the first item with just the two answer fields changed, so the comparison
        // also shows that name and time of saving were left alone.
        SavedItem expected = one;
        expected.answer = "fresh";
        expected.answeredAt = at(10);
        QCOMPARE(item(store, RecordKind::doctor, u"P-1"_s), expected);
        // The answer does not move the item in the list.
        QCOMPARE(idsOf(items(store)), (QStringList { u"doctor:P-2"_s, u"doctor:P-1"_s }));

        // Not saved (or saved as the other kind): refused, nothing told, nothing added.
        QVERIFY(!updateAnswer(store, RecordKind::location, u"P-1"_s, "other", at(11)));
        QVERIFY(!updateAnswer(store, RecordKind::doctor, u"P-9"_s, "other", at(11)));
        QCOMPARE(answered.size(), 1);
        QCOMPARE(items(store).size(), 2);
        QCOMPARE(item(store, RecordKind::doctor, u"P-1"_s)->answer, QByteArray("fresh"));

        // An answer over the limit is refused and the kept one stays.
        {
            test::LogCapture log;
            // One byte above the limit. The size decides here, as the content is not looked at:
            // the bytes are all the letter x.
            QVERIFY(!updateAnswer(store, RecordKind::doctor, u"P-1"_s,
                                  QByteArray(SavedItemStore::maxAnswerBytes + 1, 'x'), at(12)));
            QCOMPARE(log.matching(u"larger than"_s).size(), 1);
        }
        QCOMPARE(item(store, RecordKind::doctor, u"P-1"_s)->answer, QByteArray("fresh"));

        // Without a time, the answer counts as received now.
        const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
        QVERIFY(updateAnswer(store, RecordKind::doctor, u"P-2"_s, "second", QDateTime()));
        QVERIFY(item(store, RecordKind::doctor, u"P-2"_s)->answeredAt >= before);

        // Kept across a reopen.
        SavedItemStore reopened(path());
        QCOMPARE(item(reopened, RecordKind::doctor, u"P-1"_s), expected);
    }

    // The signals carry the kind across a queued connection too (another thread's receiver).
    void answerUpdatedQueued()
    {
        SavedItemStore store(path());
        QVERIFY(save(store, saved(RecordKind::location, u"L-1"_s, u"Clinic"_s, at(1))));
        // Set by the lambda through a reference and declared before the receiver, so it is still
        // there for as long as the connection is.
        std::optional<std::pair<RecordKind, QString>> received;
        QObject receiver;
        // Queued although both objects live on one thread: Qt then has to copy the arguments into
        // an event by their meta-types, as it does between threads. This needs RecordKind to be
        // known to the meta-type system.
        connect(
            &store, &SavedItemStore::answerUpdated, &receiver,
            [&](RecordKind kind, const QString &id) {
                received = { kind, id };
            },
            Qt::QueuedConnection);
        QVERIFY(updateAnswer(store, RecordKind::location, u"L-1"_s, "{}", at(2)));
        // Delivery takes a turn of the event loop, so the test keeps trying instead of checking
        // once.
        QTRY_VERIFY(received.has_value());
        QCOMPARE(toString(received->first), u"location"_s);
        QCOMPARE(received->second, u"L-1"_s);
    }

    void refusesValues_data()
    {
        // A plain int, so that a row can hold 7, which is no kind the store knows.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        // Only the length of the answer; refusesValues() fills it with that many equal bytes.
        QTest::addColumn<qsizetype>("answerBytes");
        QTest::addColumn<QDateTime>("savedAt");
        // Empty when accepted; otherwise what the log line says.
        QTest::addColumn<QString>("refusal");

        const int doctor = int(RecordKind::doctor);
        // Whatever answer the reader takes for a detail can be saved.
        const qsizetype maxAnswer = maxAnswerBytes;
        // Taken from the clock because the upper limit for a time moves with it: an hour ahead is
        // accepted, two days ahead is not.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QTest::newRow("empty ID") << doctor << QString() << u"Dr. A"_s << qsizetype(0) << at(1)
                                  << u"ID is empty"_s;
        QTest::newRow("ID of 257") << doctor << QString(257, u'i') << u"Dr. A"_s << qsizetype(0) << at(1)
                                   << u"ID is longer than 256"_s;
        QTest::newRow("name of 1001") << doctor << u"a"_s << QString(1001, u'n') << qsizetype(0) << at(1)
                                      << u"name is longer than 1000"_s;
        QTest::newRow("answer over the reader's limit")
            << doctor << u"a"_s << u"Dr. A"_s << maxAnswer + 1 << at(1)
            << u"answer is larger than "_s + QString::number(maxAnswer);
        QTest::newRow("unknown kind")
            << 7 << u"a"_s << u"Dr. A"_s << qsizetype(0) << at(1) << u"neither doctor nor location"_s;
        // One hour before the lower limit, the start of 2000 in UTC. The accepted row further down
        // uses exactly that moment.
        QTest::newRow("saved in 1999") << doctor << u"a"_s << u"Dr. A"_s << qsizetype(0)
                                       << QDateTime(QDate(1999, 12, 31), QTime(23, 0), Qt::UTC)
                                       << u"before 2000 or more than a day ahead"_s;
        QTest::newRow("saved two days ahead") << doctor << u"a"_s << u"Dr. A"_s << qsizetype(0)
                                              << now.addDays(2) << u"before 2000 or more than a day ahead"_s;
        // The limits themselves are accepted.
        QTest::newRow("ID of 256") << doctor << QString(256, u'i') << u"Dr. A"_s << qsizetype(0) << at(1)
                                   << QString();
        QTest::newRow("name of 1000")
            << doctor << u"a"_s << QString(1000, u'n') << qsizetype(0) << at(1) << QString();
        // Unlike the ID, the name may be empty.
        QTest::newRow("empty name") << doctor << u"a"_s << QString() << qsizetype(0) << at(1) << QString();
        QTest::newRow("answer at the reader's limit")
            << doctor << u"a"_s << u"Dr. A"_s << maxAnswer << at(1) << QString();
        QTest::newRow("saved in 2000") << doctor << u"a"_s << u"Dr. A"_s << qsizetype(0)
                                       << QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC) << QString();
        QTest::newRow("saved an hour ahead")
            << doctor << u"a"_s << u"Dr. A"_s << qsizetype(0) << now.addSecs(3600) << QString();
    }

    void refusesValues()
    {
        QFETCH(int, kind);
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(qsizetype, answerBytes);
        QFETCH(QDateTime, savedAt);
        QFETCH(QString, refusal);

        SavedItemStore store(path());
        QVERIFY(settled(store).isOpen());
        QSignalSpy changed(&store, &SavedItemStore::changed);
        // The bytes are a row of opening braces, which is not valid JSON: the store keeps an
        // answer without checking its content. A time of the answer is set only when there is one.
        const SavedItem value = saved(RecordKind(kind), id, name, savedAt, QByteArray(answerBytes, '{'),
                                      answerBytes ? at(1) : QDateTime());
        // Starts after the store has opened, so the lines counted below come from the save alone.
        test::LogCapture log;
        const bool accepted = save(store, value);
        // An accepted value must come back unchanged, with one signal and nothing logged.
        // Returning here leaves the rest of the function to the refused rows.
        if (refusal.isEmpty()) {
            QVERIFY(accepted);
            QCOMPARE(changed.size(), 1);
            QCOMPARE(items(store), QList<SavedItem> { value });
            QVERIFY(log.entries().isEmpty());
            return;
        }
        QVERIFY(!accepted);
        QCOMPARE(changed.size(), 0);
        QVERIFY(items(store).isEmpty());
        // A refusal leaves no trace but one log line: no signal, no item, and exactly one message
        // with the reason, marked as an error.
        const QStringList lines = log.matching(refusal);
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().contains(u"error"_s, Qt::CaseInsensitive));
    }

    void keepsBytesAndTextExactly()
    {
        // Every byte value, a NUL inside, invalid UTF-8 and real UTF-8.
        QByteArray answer;
        for (int byte = 0; byte < 256; ++byte)
            answer.append(char(byte));
        answer +=
            QByteArray("\x00\xff\xfe{\"name\":\"", 9) + u"Zoë Ødegård 李 🩺"_s.toUtf8() + "\"}\xc3";
        // Texts that a careless decoder changes: a leading byte order mark, a NUL, a character
        // outside the basic plane.
        const QString id = u"\uFEFFid-é-"_s + QChar(0) + u"-🩺"_s;
        const QString name = u"Dr. Łukasz Żółć 🩺\u200f"_s;
        const SavedItem odd = saved(RecordKind::doctor, id, name, at(1), answer, at(1));
        {
            SavedItemStore store(path());
            // The ID has to work as a key as well: contains() must find it with its byte order
            // mark and the NUL inside.
            QVERIFY(save(store, odd));
            QVERIFY(store.contains(RecordKind::doctor, id));
        }
        SavedItemStore reopened(path());
        const std::optional<SavedItem> read = item(reopened, RecordKind::doctor, id);
        QVERIFY(read);
        // The fields are compared one by one before the whole item, so a failure names the field
        // that was changed.
        QCOMPARE(read->answer, answer);
        QCOMPARE(read->id, id);
        QCOMPARE(read->name, name);
        QCOMPARE(items(reopened), QList<SavedItem> { odd });

        // The last 100 bytes still hold high bytes and the broken end, so updateAnswer() is
        // checked with raw bytes as save() was.
        QVERIFY(updateAnswer(reopened, RecordKind::doctor, id, answer.right(100), at(2)));
        QCOMPARE(item(reopened, RecordKind::doctor, id)->answer, answer.right(100));
    }

    void keepsADamagedFileAside_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("reason");
        QTest::newRow("garbage bytes") << u"garbage"_s << u"it is not a database"_s;
        QTest::newRow("truncated database") << u"truncated"_s << u"it is damaged"_s;
        // A sound database, but without the store's table. It is kept aside like a damaged one, as
        // the notes in it belong to someone else.
        QTest::newRow("another program's database")
            << u"other"_s << u"it holds other data than saved items"_s;
        // Table name and version number both match here, so only a look at the columns tells that
        // the file is not the store's.
        QTest::newRow("a table of the same name, other columns")
            << u"sameName"_s << u"it holds other data than saved items"_s;
        // Nothing is wrong with this file; it only carries a higher version number, so it is put
        // aside unread instead of being opened as the present format.
        QTest::newRow("a newer version's database")
            << u"newer"_s << u"it was written by a newer version of Vozurive"_s;
    }

    void keepsADamagedFileAside()
    {
        QFETCH(QString, damage);
        QFETCH(QString, reason);
        // The folder has to be made by hand, since the files are put there before a store could
        // make it.
        QVERIFY(QDir().mkpath(QFileInfo(path()).absolutePath()));
        if (damage == u"garbage"_s) {
            // A formula instead of random numbers gives the same bytes in each run. The first is
            // 13, so the file does not start with the header text by which SQLite knows its
            // databases.
            QByteArray garbage;
            for (int i = 0; i < 5000; ++i)
                garbage.append(char((i * 7919 + 13) % 251));
            writeFile(path(), garbage);
        } else if (damage == u"other"_s) {
            runSql(path(), "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('keep me');");
        } else if (damage == u"sameName"_s) {
            // The version is set to 1, the number the store accepts, so that the version check
            // does not catch this file first.
            runSql(path(),
                   "CREATE TABLE saved_items (kind TEXT, id TEXT, title TEXT); PRAGMA user_version = 1;");
        } else {
            {
                // A real store with enough in it to fill many pages.
                SavedItemStore store(path());
                for (int i = 0; i < 20; ++i)
                    QVERIFY(save(store,
                                 saved(RecordKind::doctor, QString::number(i), u"Dr. %1"_s.arg(i), at(i),
                                       QByteArray(3000, char('a' + i)), at(i))));
            }
            if (damage == u"truncated"_s) {
                const QByteArray whole = contentsOf(path());
                // Makes sure the answers, 20 times 3000 bytes, are really in the main file, as
                // halving it would otherwise not cut into the data.
                QVERIFY(whole.size() > 20 * 3000);
                // The first half keeps the header, so SQLite still takes the file for a database
                // and the damage shows only when its pages are checked. This is why the reason
                // differs from that for garbage bytes.
                writeFile(path(), whole.left(whole.size() / 2));
            } else {
                // Applied to a store made by this program, so the version number is the only
                // difference.
                runSql(path(), "PRAGMA user_version = 2;");
            }
        }
        // Read after the damage is done and before the store sees the file; the kept copy is
        // compared with this.
        const QByteArray original = contentsOf(path());
        QVERIFY(!original.isEmpty());

        test::LogCapture log;
        SavedItemStore store(path());
        QVERIFY(settled(store).isOpen());
        const QStringList kept = keptFiles(path());
        QCOMPARE(kept.size(), 1);
        const QString keptPath = QFileInfo(path()).absolutePath() + u'/' + kept.first();
        // The name ends in date and time down to the second, which makes a second copy in the same
        // second possible; see keptNameTakenGetsACounter().
        QVERIFY2(
            QRegularExpression(u"^saved\\.sqlite\\.damaged-\\d{8}-\\d{6}$"_s).match(kept.first()).hasMatch(),
            qPrintable(kept.first()));
        // Kept byte for byte, and the user is told where and why.
        QCOMPARE(contentsOf(keptPath), original);
        QVERIFY2(settled(store).notice().contains(QDir::toNativeSeparators(keptPath)),
                 qPrintable(settled(store).notice()));
        QVERIFY2(settled(store).notice().contains(reason), qPrintable(settled(store).notice()));
        // The notice must also say that the user now has an empty list, not only where the old
        // file went.
        QVERIFY(settled(store).notice().contains(u"new, empty list"_s));
        QCOMPARE(log.matching(kept.first()).size(), 1);

        // The new store works and lasts.
        QVERIFY(items(store).isEmpty());
        const SavedItem fresh = saved(RecordKind::location, u"L-1"_s, u"Clinic"_s, at(1));
        QVERIFY(save(store, fresh));
        // Finds the new file sound: no notice, the saved item is there, and no second file is kept
        // aside.
        SavedItemStore reopened(path());
        QVERIFY(settled(reopened).notice().isEmpty());
        QCOMPARE(items(reopened), QList<SavedItem> { fresh });
        QCOMPARE(keptFiles(path()).size(), 1);
    }

    // A name already taken beside the file is never overwritten: a counter is added.
    void keptNameTakenGetsACounter()
    {
        QVERIFY(QDir().mkpath(QFileInfo(path()).absolutePath()));
        // Both seconds the store may open in are taken already.
        const QDateTime now = QDateTime::currentDateTime();
        QStringList taken;
        for (int second = 0; second < 2; ++second) {
            taken.append(path() + u".damaged-"_s + now.addSecs(second).toString(u"yyyyMMdd-HHmmss"_s));
            writeFile(taken.last(), "taken");
        }
        writeFile(path(), "not a database, long enough to be looked at as one by SQLite: ..........");
        const QByteArray original = contentsOf(path());

        SavedItemStore store(path());
        QVERIFY(settled(store).isOpen());
        for (const QString &name : taken)
            QCOMPARE(contentsOf(name), QByteArray("taken"));
        const QStringList kept = keptFiles(path());
        // The two files written above and the one the store added.
        QCOMPARE(kept.size(), 3);
        QStringList added = kept;
        // Taking away the known names leaves the added one, whose exact second the test cannot
        // know.
        for (const QString &name : taken)
            added.removeAll(QFileInfo(name).fileName());
        QCOMPARE(added.size(), 1);
        // The counter starts at 2, as the name without a number counts as the first.
        QVERIFY2(added.first().endsWith(u"-2"_s), qPrintable(added.first()));
        const QString keptPath = QFileInfo(path()).absolutePath() + u'/' + added.first();
        QCOMPARE(contentsOf(keptPath), original);
        QVERIFY(settled(store).notice().contains(keptPath));
    }

    // Rows another program wrote with values this store never writes are skipped, the rest read: among
    // them times before 2000 or more than a day ahead (a row "saved August 17, 292278994").
    void skipsRowsThatCannotBeRead()
    {
        {
            // Closed before the rows are added, so the table exists and the next store reads them
            // when it opens.
            SavedItemStore store(path());
            QVERIFY(save(store, saved(RecordKind::doctor, u"good"_s, u"Dr. Good"_s, at(1))));
        }
        // Eleven rows, of which only "ok" is valid. Each of the others breaks one rule: an unknown
        // kind, an empty ID, text for a time, an ID that is not UTF-8, text for the answer, bytes
        // for the name, a fraction for the answer's time, a time far in the future, one a
        // millisecond before 2000 (946684799999), and an answer dated two days ahead.
        runSql(
            path(),
            "INSERT INTO saved_items VALUES ('nurse', 'k', 'Kind', 1700000000000, NULL, NULL, 10);"
            "INSERT INTO saved_items VALUES ('doctor', '', 'Empty ID', 1700000000000, NULL, NULL, 11);"
            "INSERT INTO saved_items VALUES ('doctor', 't', 'Time', 'yesterday', NULL, NULL, 12);"
            "INSERT INTO saved_items VALUES ('doctor', CAST(x'c328' AS TEXT), 'UTF-8', 1700000000000, NULL, "
            "NULL, 13);"
            "INSERT INTO saved_items VALUES ('doctor', 'a', 'Answer', 1700000000000, 'text, not bytes', "
            "NULL, 14);"
            "INSERT INTO saved_items VALUES ('doctor', 'n', x'00ff', 1700000000000, NULL, NULL, 15);"
            "INSERT INTO saved_items VALUES ('doctor', 'w', 'When', 1700000000000, NULL, 2.5, 16);"
            "INSERT INTO saved_items VALUES ('location', 'ok', 'Clinic', 1700000005000, x'7b7d', NULL, 17);"
            "INSERT INTO saved_items VALUES ('doctor', 'f', 'Future', 9223372036854775807, NULL, NULL, 18);"
            "INSERT INTO saved_items VALUES ('doctor', 'p', 'Past', 946684799999, NULL, NULL, 19);"
            "INSERT INTO saved_items VALUES ('doctor', 'fa', 'Future answer', 1700000000000, x'7b7d', "
            "  CAST(strftime('%s', 'now', '+2 days') AS INTEGER) * 1000, 20);");
        test::LogCapture log;
        SavedItemStore store(path());
        QVERIFY(settled(store).isOpen());
        // The valid row was saved at second 5 and "good" at second 1, so the added row comes
        // first.
        QCOMPARE(idsOf(items(store)), (QStringList { u"location:ok"_s, u"doctor:good"_s }));
        QCOMPARE(log.matching(u"skipping row"_s).size(), 10);
        // The three are "yesterday", the largest 64-bit number and the last millisecond of 1999.
        // The two on the next line are the fraction and the answer dated two days ahead.
        QCOMPARE(log.matching(u"its time of saving cannot be read"_s).size(), 3);
        QCOMPARE(log.matching(u"the time of its answer cannot be read"_s).size(), 2);
        // contains() agrees with the list: a row that cannot be read does not count as saved.
        QVERIFY(!store.contains(RecordKind::doctor, u"f"_s));
        QCOMPARE(item(store, RecordKind::location, u"ok"_s)->answer, QByteArray("{}"));
        // Cleared so that the next count belongs to the single lookup, which reports an unreadable
        // row in the same words as the list does.
        log.clear();
        QVERIFY(!item(store, RecordKind::doctor, u"t"_s));
        QCOMPARE(log.matching(u"its time of saving cannot be read"_s).size(), 1);
        // Such a row can still be replaced by a good one.
        QVERIFY(save(store, saved(RecordKind::doctor, u"t"_s, u"Dr. Time"_s, at(9))));
        QCOMPARE(item(store, RecordKind::doctor, u"t"_s)->name, u"Dr. Time"_s);
    }

    void closedWhenTheFolderCannotBeMade()
    {
        // The folder's place is taken by a file: not even root can make it.
        writeFile(m_folder->filePath(u"data"_s), "a file");
        test::LogCapture log;
        SavedItemStore store(path());
        QVERIFY(!settled(store).isOpen());
        // The notice names the folder, as that is what the user has to put right, and not the
        // database file.
        QVERIFY2(settled(store).notice().contains(QDir::toNativeSeparators(m_folder->filePath(u"data"_s))),
                 qPrintable(settled(store).notice()));
        QVERIFY(!log.matching(u"the store is closed"_s).isEmpty());

        // A closed store still answers each call: changes are refused, reads are empty and no
        // signal is sent. Callers need no check of their own before calling.
        QSignalSpy changed(&store, &SavedItemStore::changed);
        QVERIFY(!save(store, saved(RecordKind::doctor, u"a"_s, u"Dr. A"_s, at(1))));
        QVERIFY(!remove(store, RecordKind::doctor, u"a"_s));
        QVERIFY(!updateAnswer(store, RecordKind::doctor, u"a"_s, "{}", at(1)));
        QVERIFY(items(store).isEmpty());
        QVERIFY(!item(store, RecordKind::doctor, u"a"_s));
        QVERIFY(!store.contains(RecordKind::doctor, u"a"_s));
        QCOMPARE(changed.size(), 0);
        QCOMPARE(contentsOf(m_folder->filePath(u"data"_s)), QByteArray("a file"));
    }

    void closedInAFolderThatCannotBeWritten_data()
    {
        // The file's bytes before the store opens; empty means that there is no file at all.
        QTest::addColumn<QByteArray>("existing");
        QTest::newRow("no file yet") << QByteArray();
        QTest::newRow("a damaged file that cannot be moved") << QByteArray(4096, '\x5a');
    }

    void closedInAFolderThatCannotBeWritten()
    {
        QFETCH(QByteArray, existing);
        // File modes do not stop a privileged process. Without hold() the store could write after
        // all and the test would say nothing, so it is skipped.
        const test::FileModes modes;
        if (!modes.hold())
            QSKIP("the folder's mode cannot be made to apply to this process");
        const QString folder = QFileInfo(path()).absolutePath();
        QVERIFY(QDir().mkpath(folder));
        // Written while the folder still allows it; the mode is changed below.
        if (!existing.isEmpty())
            writeFile(path(), existing);
        // Reading and entering stay allowed, but nothing can be made or renamed inside. That rules
        // out a new database as well as moving a damaged one aside.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        // Runs on each way out, also when a check fails and returns early; without it the
        // temporary folder could not be emptied and deleted.
        const auto restore = qScopeGuard(
            [&] { QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });

        SavedItemStore store(path());
        QVERIFY(!settled(store).isOpen());
        QVERIFY2(settled(store).notice().contains(QDir::toNativeSeparators(folder)),
                 qPrintable(settled(store).notice()));
        QVERIFY(!save(store, saved(RecordKind::doctor, u"a"_s, u"Dr. A"_s, at(1))));
        QVERIFY(!updateAnswer(store, RecordKind::doctor, u"a"_s, "{}", at(1)));
        QVERIFY(!remove(store, RecordKind::doctor, u"a"_s));
        QVERIFY(items(store).isEmpty());
        // Whatever was there is left as it was.
        QCOMPARE(contentsOf(path()), existing);
        QVERIFY(keptFiles(path()).isEmpty());
    }

    // A sound store that this user may only read is listed as it is and never written, nor kept aside
    // as damaged: saving is off, and the notice says why.
    void readOnlyStoreIsListed_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("mode 444") << u"mode"_s;
        QTest::newRow("another user's file") << u"owner"_s;
        QTest::newRow("in a folder that cannot be written") << u"folder"_s;
    }

    void readOnlyStoreIsListed()
    {
        QFETCH(QString, how);
        QStringList ids;
        {
            // Written and closed while everything is still writable. The IDs read here are what
            // the read-only store has to list.
            SavedItemStore store(path());
            for (int i = 0; i < 3; ++i)
                QVERIFY(
                    save(store, saved(RecordKind::doctor, QString::number(i), u"Dr. %1"_s.arg(i), at(i))));
            ids = idsOf(items(store));
        }
        const QString folder = QFileInfo(path()).absolutePath();
        const test::FileModes modes;
        if (!modes.hold())
            QSKIP("the file's mode cannot be made to apply to this process");
        // Gives back both modes whichever row ran, folder and file, so the temporary folder can be
        // deleted.
        const auto restore = qScopeGuard([&] {
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
        });
        if (how == u"owner"_s) {
            // Changing a file's owner needs root, so the row is skipped for an ordinary user.
            if (geteuid() != 0)
                QSKIP("only root can give a file to another user");
            QCOMPARE(chown(QFile::encodeName(path()).constData(), 65534, 65534), 0);
            // For a process that is no longer the owner only the last bit counts: it may read the
            // file but not write it.
            QVERIFY(QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        } else if (how == u"mode"_s) {
            QVERIFY(QFile::setPermissions(path(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        } else {
            // The file itself stays writable. SQLite keeps its journal beside the database,
            // however, and cannot make one in this folder, so the store must treat the file as
            // read-only.
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        }
        // Taken after the modes were changed and before the store opens, for the byte comparison
        // at the end.
        const QByteArray original = contentsOf(path());

        test::LogCapture log;
        SavedItemStore store(path());
        QCOMPARE(settled(store).access(), SavedAccess::readOnly);
        // Read-only counts as open: items can be listed and looked up, and only changes are
        // refused.
        QVERIFY(store.isOpen());
        QCOMPARE(idsOf(items(store)), ids);
        QVERIFY(store.contains(RecordKind::doctor, u"1"_s));
        QVERIFY2(store.notice().startsWith(u"Saving is off"_s), qPrintable(store.notice()));
        QVERIFY(store.notice().contains(QDir::toNativeSeparators(path())));
        QVERIFY(store.savingOff().contains(u"can only be read"_s));

        // Awaited directly instead of through save(), since the error text is needed: it must be
        // the same text that savingOff() gives.
        const SavedChange refused =
            QCoro::waitFor(store.save(saved(RecordKind::doctor, u"new"_s, u"New"_s, at(9))));
        QCOMPARE(refused.result, SavedChange::failed);
        QCOMPARE(refused.error, store.savingOff());
        QVERIFY(!remove(store, RecordKind::doctor, u"1"_s));
        QVERIFY(!updateAnswer(store, RecordKind::doctor, u"1"_s, "{}", at(9)));
        QCOMPARE(idsOf(items(store)), ids);
        // Nothing was renamed, written or added beside it.
        QVERIFY(keptFiles(path()).isEmpty());
        QCOMPARE(contentsOf(path()), original);
        // The alerts' file beside it was made while the store could still be written.
        QStringList files = QDir(folder).entryList(QDir::Files);
        // With that file taken out, only the database may be left, so no journal or other helper
        // file stayed behind.
        files.removeAll(QFileInfo(SavedItemDatabase::alertsPathOf(path())).fileName());
        QCOMPARE(files, QStringList { QFileInfo(path()).fileName() });
    }

    // A file that another program holds locked is no damaged file: it is left in place. A write waits
    // on the store's thread, never on the window's, and fails with SQLite's words; once the lock is
    // gone, writes work again, and a store that could not open meanwhile opens by itself or at the
    // next write.
    void fileHeldByAnotherProgram()
    {
        SavedItemStore store(path());
        QVERIFY(save(store, saved(RecordKind::doctor, u"a"_s, u"Dr. A"_s, at(1))));
        sqlite3 *other = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(path()).constData(), &other), SQLITE_OK);
        // Closes the connection also when a check fails, which ends the transaction and frees the
        // lock for the stores still open.
        const auto closeOther = qScopeGuard([&] { sqlite3_close(other); });
        // Takes the exclusive lock at once and not at the first write, without changing any data.
        QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

        test::LogCapture log;
        QSignalSpy changed(&store, &SavedItemStore::changed);
        // The task is kept instead of awaited, so that the timer below can look at it while the
        // write is still waiting.
        QCoro::Task<SavedChange> pending = store.save(saved(RecordKind::doctor, u"b"_s, u"Dr. B"_s, at(2)));
        // The event loop runs while the write waits for the lock.
        std::optional<bool> pendingWhenTimerRan;
        // Fires from the event loop that waitFor() runs. True means the loop went on turning while
        // the save was unfinished; false or no value would mean that the wait had held up this
        // thread.
        QTimer::singleShot(0, &store, [&] { pendingWhenTimerRan = !pending.isReady(); });
        const SavedChange locked = QCoro::waitFor(std::move(pending));
        QCOMPARE(pendingWhenTimerRan, std::optional<bool>(true));
        QCOMPARE(locked.result, SavedChange::failed);
        QCOMPARE(locked.error, u"database is locked"_s);
        QCOMPARE(changed.size(), 0);
        QVERIFY(!store.contains(RecordKind::doctor, u"b"_s));
        QCOMPARE(log.matching(u"database is locked"_s).size(), 1);
        // "not an error" is SQLite's text for success. It would appear if the message were read
        // after the failed call's error had been reset.
        QVERIFY(log.matching(u"not an error"_s).isEmpty());

        // Opened while the lock is held: closed for now, nothing kept aside.
        SavedItemStore second(path());
        SavedItemStore third(path());
        QCOMPARE(settled(second).access(), SavedAccess::closed);
        QVERIFY2(second.notice().contains(u"in use by another program"_s), qPrintable(second.notice()));
        // Empty, unlike for a read-only store: the lock passes, so saving is not declared off and
        // a write is still attempted.
        QVERIFY(second.savingOff().isEmpty());
        // The write tries to open the file first and, with the lock still held, reports the same
        // error as a store that was already open.
        QCOMPARE(QCoro::waitFor(second.save(saved(RecordKind::doctor, u"c"_s, u"Dr. C"_s, at(3)))).error,
                 u"database is locked"_s);
        QVERIFY(keptFiles(path()).isEmpty());

        // Ends the transaction and with it the lock; nothing had been changed in it.
        QCOMPARE(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
        QVERIFY(save(store, saved(RecordKind::doctor, u"b"_s, u"Dr. B"_s, at(2))));
        // The next write opens the file first.
        QVERIFY(save(second, saved(RecordKind::doctor, u"c"_s, u"Dr. C"_s, at(3))));
        QCOMPARE(second.access(), SavedAccess::writable);
        // The notice about the other program goes away once the file could be opened.
        QVERIFY(second.notice().isEmpty());
        // Left alone, a store tries again by itself.
        QSignalSpy thirdChanged(&third, &SavedItemStore::changed);
        // No call is made on the third store that could open it, so only its own retry can change
        // its state; four intervals leave room for a slow machine.
        QTRY_COMPARE_WITH_TIMEOUT(third.access(), SavedAccess::writable, 4 * SavedItemStore::retryIntervalMs);
        // The late opening is told as a change, so whoever showed the empty list knows to read it
        // again.
        QCOMPARE(thirdChanged.size(), 1);
        QVERIFY(third.contains(RecordKind::doctor, u"c"_s));
        // Includes the items written through the two other stores, newest first.
        QCOMPARE(idsOf(items(third)), (QStringList { u"doctor:c"_s, u"doctor:b"_s, u"doctor:a"_s }));
    }

    // With the names the program runs under, the file lies in ~/.local/share/vozurive, not in a
    // folder nested once more for the organisation.
    void defaultPathInTheUsersDataFolder()
    {
        QTemporaryDir home;
        // Null means the variable was not set, which is not the same as set to nothing; the
        // restore below keeps the two apart.
        const QByteArray kept = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
        // Organisation and application have the same name, so a path built from both would hold
        // vozurive twice; the expected path has it once.
        QCoreApplication::setOrganizationName(u"vozurive"_s);
        QCoreApplication::setApplicationName(u"vozurive"_s);
        const QString path = SavedItemStore::defaultPath();
        // Put back before the comparison, because a failing QCOMPARE returns at once and would
        // leave the changed variable to the rest of the process.
        kept.isNull() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", kept);
        QCOMPARE(path, home.path() + u"/vozurive/saved.sqlite"_s);
    }
};

// A QCoreApplication gives the event loop that the awaited calls and queued signals need, without
// a display.
QTEST_GUILESS_MAIN(tst_SavedItemStore)
#include "tst_SavedItemStore.moc"
