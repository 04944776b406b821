#pragma once

#include "http/SplicedGzip.h"

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vozurive::service {

// The gzip members of the JSON answers to requests (path and query) asked more than once, within
// a budget of bytes, the least recently used dropped first. The first answer to a request is
// compressed whole and only the request is noted: most requests are asked once, and compressing an
// answer in the parts a member is spliced from costs half as much again. The second is compressed
// in parts and kept (as SplicedGzip); from then on each answer is made from the kept member when
// it is the same text but for the value of its "duration" member (the time a search took, which
// changes every time), and compressed anew (and kept instead) when any other byte differs. Each
// answer is looked up under a short lock and compared outside it. Safe to use from any number of
// threads.
class GzipAnswerCache
{
public:
    static constexpr size_t defaultBudget = 64 * 1024 * 1024;

    explicit GzipAnswerCache(size_t budgetBytes = defaultBudget);
    ~GzipAnswerCache();
    GzipAnswerCache(const GzipAnswerCache &) = delete;
    GzipAnswerCache &operator=(const GzipAnswerCache &) = delete;

    // The answer compressed with gzip; `request` names what it answers.
    std::string compressed(std::string_view request, std::string_view answer);

    // The bytes kept, never more than the budget.
    size_t bytes() const;
    // Whether a member of an answer to the request is kept.
    bool holds(std::string_view request) const;

private:
    struct Entry;
    using EntryList = std::list<std::shared_ptr<const Entry>>;

    std::shared_ptr<const Entry> find(std::string_view request);
    void keep(std::shared_ptr<const Entry> entry);

    const size_t m_budget;
    mutable std::mutex m_mutex;
    EntryList m_recent; // the most recently used first
    std::unordered_map<std::string_view, EntryList::iterator> m_byRequest; // keys in the entries
    size_t m_bytes = 0;
};

} // namespace vozurive::service
