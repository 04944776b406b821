/*
 * Keeps the finished parts of doctors' matches, one atomic pointer per doctor, null until the
 * parts are first stored. A request takes the kept parts or makes them in its own scratch, then
 * offers a copy within the byte budget. Stored parts are neither replaced nor freed before the
 * destructor, so references to them stay valid without a lock.
 */
#include "answers/DoctorMatchCache.h"

namespace vozurive::service {

DoctorMatchCache::DoctorMatchCache(const Dataset &dataset, size_t budgetBytes)
    : m_dataset(dataset)
    , m_budget(budgetBytes)
    , m_kept(new std::atomic<const RecordJson::DoctorMatchParts *>[dataset.doctors.size()] {})
{ }

DoctorMatchCache::~DoctorMatchCache()
{
    for (size_t i = 0; i < m_dataset.doctors.size(); ++i)
        delete m_kept[i].load();
}

bool DoctorMatchCache::keepsPartsFor(const AnswerContext &context)
{
    // Later callers wait until the first has filled both fields, so the comparison below reads
    // settled values.
    std::call_once(m_firstAnswer, [&] {
        m_photoOrigin = context.photoOrigin;
        m_serviceStartDay = context.serviceStartDay;
    });
    return context.serviceStartDay == m_serviceStartDay && context.photoOrigin == m_photoOrigin;
}

const RecordJson::DoctorMatchParts &DoctorMatchCache::parts(uint32_t doctor, const AnswerContext &context,
                                                            RecordJson::DoctorMatchParts &scratch)
{
    // The parts of a doctor whom a feed knows, or whose stored soonest slot has begun, change with
    // its slots and with the time.
    const ImageDoctor &record = m_dataset.doctors[doctor];
    const bool keeps = keepsPartsFor(context) && !RecordJson::demoSoonestHasBegun(record, context)
        && !(context.slotBook
             && context.slotBook->feedSummary(std::string(record.id), context.nowSeconds).known);
    if (keeps) {
        if (const auto *kept = m_kept[doctor].load(std::memory_order_acquire))
            return *kept;
    }
    scratch = RecordJson::doctorMatchParts(m_dataset, doctor, context);
    const size_t bytes = scratch.bytes();
    if (!keeps)
        return scratch;
    // The bytes are reserved before the parts are stored: with a budget of 1000 and 900 used, 200
    // more give 1100, so they are handed back and scratch is returned.
    if (m_used.fetch_add(bytes) + bytes > m_budget) {
        m_used -= bytes;
        return scratch;
    }
    auto made = std::make_unique<RecordJson::DoctorMatchParts>(scratch);
    const RecordJson::DoctorMatchParts *expected = nullptr;
    // Another request may have kept the same doctor's parts meanwhile; theirs stay.
    if (m_kept[doctor].compare_exchange_strong(expected, made.get(), std::memory_order_acq_rel))
        return *made.release();
    m_used -= bytes;
    return *expected;
}

} // namespace vozurive::service
