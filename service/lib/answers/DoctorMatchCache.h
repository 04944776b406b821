#pragma once

#include "answers/RecordJson.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

namespace vozurive::service {

// The parts of doctors' search matches that every answer writes alike (RecordJson::doctorMatchParts),
// made when a doctor is first answered and kept for the next answers while a budget of bytes
// lasts: a search answer of a thousand doctors otherwise writes the same texts again each time.
// The parts depend on the service's public address and start day, so only answers with those of
// the first answer are served from here. Safe to use from any number of request threads.
class DoctorMatchCache
{
public:
    DoctorMatchCache(const Dataset &dataset, size_t budgetBytes);
    ~DoctorMatchCache();
    DoctorMatchCache(const DoctorMatchCache &) = delete;
    DoctorMatchCache &operator=(const DoctorMatchCache &) = delete;

    // The doctor's parts: the kept ones, or else made into `scratch`.
    const RecordJson::DoctorMatchParts &parts(uint32_t doctor, const AnswerContext &context,
                                              RecordJson::DoctorMatchParts &scratch);

private:
    bool keepsPartsFor(const AnswerContext &context);

    const Dataset &m_dataset;
    const size_t m_budget;
    std::atomic<size_t> m_used { 0 };
    std::unique_ptr<std::atomic<const RecordJson::DoctorMatchParts *>[]> m_kept; // by doctor
    std::once_flag m_firstAnswer;
    std::string m_photoOrigin;
    std::chrono::sys_days m_serviceStartDay {};
};

} // namespace vozurive::service
