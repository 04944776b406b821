// The kept parts of doctors' search matches: the same text as made afresh, kept only within the
// budget, and never served to an answer of another public address or start day.
#include "answers/DoctorMatchCache.h"
#include "demo/DatasetGenerator.h"

#include <QtTest>

#include <thread>

using namespace vozurive::service;

namespace {

// Compares the texts themselves; whether two parts are the same object is checked by address in
// the slots.
bool sameParts(const RecordJson::DoctorMatchParts &a, const RecordJson::DoctorMatchParts &b)
{
    return a.beforeCareteam == b.beforeCareteam && a.soonest == b.soonest && a.last == b.last;
}

// The start day is fixed, so the parts do not depend on the day the test runs and two contexts
// differ only in the photo address.
AnswerContext contextAt(const std::string &photoOrigin)
{
    AnswerContext context;
    context.photoOrigin = photoOrigin;
    context.serviceStartDay = std::chrono::sys_days(std::chrono::year(2026) / 12 / 15);
    return context;
}

} // namespace

// The slots share one constant dataset, but each makes its own cache, so what one slot keeps
// cannot help or disturb another.
class tst_DoctorMatchCache : public QObject
{
    Q_OBJECT

    const Dataset m_dataset = Dataset::build(DatasetGenerator().generate(200, 10));

private Q_SLOTS:

    void keptPartsAreTheFreshOnes()
    {
        // The budget of 1,048,576 bytes has to be enough for the parts of all 200 doctors, because
        // the loop expects each of them to be kept.
        DoctorMatchCache cache(m_dataset, 1 << 20);
        const AnswerContext context = contextAt("https://search.example.org");
        for (uint32_t doctor = 0; doctor < m_dataset.doctors.size(); ++doctor) {
            // parts() gives back either its kept object or the scratch it was handed, so comparing
            // addresses tells which of the two happened.
            RecordJson::DoctorMatchParts scratch;
            const auto &first = cache.parts(doctor, context, scratch);
            QVERIFY(&first != &scratch); // kept
            QVERIFY(sameParts(first, RecordJson::doctorMatchParts(m_dataset, doctor, context)));
            // The second call gets another scratch and must still answer with the object of the
            // first call.
            RecordJson::DoctorMatchParts unused;
            QCOMPARE(&cache.parts(doctor, context, unused), &first);
        }
    }

    void partsPastTheBudgetAreMadeEachTime()
    {
        const AnswerContext context = contextAt("https://search.example.org");
        // The budget is exactly the size of doctor 0's parts: they just fit, and nothing is left
        // for the doctors after it.
        const size_t oneDoctor = RecordJson::doctorMatchParts(m_dataset, 0, context).bytes();
        DoctorMatchCache cache(m_dataset, oneDoctor);
        RecordJson::DoctorMatchParts scratch;
        QVERIFY(&cache.parts(0, context, scratch) != &scratch);
        for (uint32_t doctor = 1; doctor < 20; ++doctor) {
            QCOMPARE(&cache.parts(doctor, context, scratch), &scratch);
            QVERIFY(sameParts(scratch, RecordJson::doctorMatchParts(m_dataset, doctor, context)));
        }
    }

    // The photo addresses in the parts name the service; another address gets its own.
    void anotherAddressIsNotServedTheKeptParts()
    {
        DoctorMatchCache cache(m_dataset, 1 << 20);
        const AnswerContext first = contextAt("https://search.example.org");
        const AnswerContext other = contextAt("http://127.0.0.1:9999");
        // The last check looks for a photo address in the parts, so a doctor with a photo is
        // needed.
        uint32_t withPhoto = 0;
        while (!m_dataset.doctors[withPhoto].has(DoctorFlag::hasPhoto))
            ++withPhoto;
        RecordJson::DoctorMatchParts scratch;
        // This call is made only to have the parts kept for the first address.
        cache.parts(withPhoto, first, scratch);
        const auto &parts = cache.parts(withPhoto, other, scratch);
        QVERIFY(sameParts(parts, RecordJson::doctorMatchParts(m_dataset, withPhoto, other)));
        QVERIFY(parts.beforeCareteam.find("http://127.0.0.1:9999/photos/") != std::string::npos);
    }

    void requestThreadsShareTheParts()
    {
        DoctorMatchCache cache(m_dataset, 1 << 20);
        const AnswerContext context = contextAt("https://search.example.org");
        // A QVERIFY inside the lambda would return from the lambda and not from the slot, so the
        // threads count their mismatches and the slot checks the sum.
        std::atomic<int> wrong { 0 };
        std::vector<std::thread> threads;
        // The four threads go through the doctors in the same order, so they tend to ask for the
        // same parts while these are not kept yet.
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&] {
                for (uint32_t doctor = 0; doctor < m_dataset.doctors.size(); ++doctor) {
                    RecordJson::DoctorMatchParts scratch;
                    if (!sameParts(cache.parts(doctor, context, scratch),
                                   RecordJson::doctorMatchParts(m_dataset, doctor, context)))
                        ++wrong;
                }
            });
        }
        // The threads use the cache and the counter by reference, so they have to end before the
        // slot reads the sum and leaves.
        for (std::thread &thread : threads)
            thread.join();
        QCOMPARE(wrong.load(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_DoctorMatchCache)
#include "tst_DoctorMatchCache.moc"
