#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace vozurive::service {

// Values derived from the read-only dataset (sets of records), kept by key for the requests that
// follow while a budget of bytes lasts; the least recently used go first. A value is made outside
// the lock, so two requests for the same new key at once may both make it. Safe to use from any
// number of request threads. `Value` tells its size with bytes().
template<typename Value> class BoundedCache
{
public:
    explicit BoundedCache(size_t budgetBytes)
        : m_budget(budgetBytes)
    { }

    // The value kept for `key`, or else make()'s, then kept if it fits the budget.
    template<typename Make> std::shared_ptr<const Value> get(const std::string &key, Make make)
    {
        {
            std::lock_guard lock(m_mutex);
            if (const auto found = m_byKey.find(key); found != m_byKey.end()) {
                m_entries.splice(m_entries.begin(), m_entries, found->second);
                return found->second->value;
            }
        }
        auto made = std::make_shared<const Value>(make());
        const size_t bytes = made->bytes() + key.size();
        if (bytes > m_budget)
            return made;
        std::lock_guard lock(m_mutex);
        if (const auto found = m_byKey.find(key); found != m_byKey.end())
            return found->second->value;
        while (m_used + bytes > m_budget) {
            m_used -= m_entries.back().bytes;
            m_byKey.erase(m_entries.back().key);
            m_entries.pop_back();
        }
        m_entries.push_front({ key, made, bytes });
        m_byKey.emplace(key, m_entries.begin());
        m_used += bytes;
        return made;
    }

    size_t usedBytes() const
    {
        std::lock_guard lock(m_mutex);
        return m_used;
    }

private:
    struct Entry
    {
        std::string key;
        std::shared_ptr<const Value> value;
        size_t bytes;
    };

    const size_t m_budget;
    mutable std::mutex m_mutex;
    std::list<Entry> m_entries; // the most recently used first
    std::unordered_map<std::string, typename std::list<Entry>::iterator> m_byKey;
    size_t m_used = 0;
};

} // namespace vozurive::service
