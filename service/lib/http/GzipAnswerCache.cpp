#include "http/GzipAnswerCache.h"

#include "http/Gzip.h"

#include <optional>
#include <vector>

namespace vozurive::service {

struct GzipAnswerCache::Entry
{
    std::string request;
    std::optional<SplicedGzip> gzip; // none while the request has been asked once

    // What the entry costs the budget: its bytes and a guess at the list and map nodes.
    size_t bytes() const { return request.size() + (gzip ? gzip->bytes() : 0) + sizeof(Entry) + 128; }
};

namespace {

// Where the value of the answer's "duration" member is, or the answer's end when it has none. The
// text `"duration":"` can only be that member in JSON (a quote inside a string is escaped), unless
// some other key ends with it, which would only make answers compressed anew.
std::pair<size_t, size_t> durationValue(std::string_view answer)
{
    constexpr std::string_view key = "\"duration\":\"";
    const size_t start = answer.find(key);
    if (start != std::string_view::npos) {
        const size_t value = start + key.size();
        const size_t end = answer.find('"', value);
        if (end != std::string_view::npos && end - value <= SplicedGzip::maxPieceLength)
            return { value, end - value };
    }
    return { answer.size(), 0 };
}

} // namespace

GzipAnswerCache::GzipAnswerCache(size_t budgetBytes)
    : m_budget(budgetBytes)
{ }

GzipAnswerCache::~GzipAnswerCache() = default;

std::string GzipAnswerCache::compressed(std::string_view request, std::string_view answer)
{
    // An answer that would take a large part of the budget is not kept.
    if (answer.size() > m_budget / 4)
        return gzipCompressed(answer);
    const auto kept = find(request);
    if (!kept) {
        keep(std::make_shared<const Entry>(Entry { std::string(request), std::nullopt }));
        return gzipCompressed(answer);
    }
    if (kept->gzip) {
        if (auto gzip = kept->gzip->compressed(answer))
            return std::move(*gzip);
    }
    const auto [pieceStart, pieceLength] = durationValue(answer);
    auto entry = std::make_shared<const Entry>(
        Entry { std::string(request), SplicedGzip(answer, pieceStart, pieceLength) });
    std::string gzip = *entry->gzip->compressed(answer);
    keep(std::move(entry));
    return gzip;
}

std::shared_ptr<const GzipAnswerCache::Entry> GzipAnswerCache::find(std::string_view request)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_byRequest.find(request);
    if (found == m_byRequest.end())
        return nullptr;
    m_recent.splice(m_recent.begin(), m_recent, found->second);
    return *found->second;
}

void GzipAnswerCache::keep(std::shared_ptr<const Entry> entry)
{
    // Entries dropped here are freed after the lock is released.
    std::vector<std::shared_ptr<const Entry>> dropped;
    std::lock_guard lock(m_mutex);
    const auto drop = [&](EntryList::iterator at) {
        m_bytes -= (*at)->bytes();
        m_byRequest.erase((*at)->request);
        dropped.push_back(std::move(*at));
        m_recent.erase(at);
    };
    if (const auto found = m_byRequest.find(entry->request); found != m_byRequest.end())
        drop(found->second);
    if (entry->bytes() > m_budget)
        return;
    while (m_bytes + entry->bytes() > m_budget)
        drop(std::prev(m_recent.end()));
    m_bytes += entry->bytes();
    m_recent.push_front(std::move(entry));
    m_byRequest.emplace(m_recent.front()->request, m_recent.begin());
}

size_t GzipAnswerCache::bytes() const
{
    std::lock_guard lock(m_mutex);
    return m_bytes;
}

bool GzipAnswerCache::holds(std::string_view request) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_byRequest.find(request);
    return found != m_byRequest.end() && (*found->second)->gzip;
}

} // namespace vozurive::service
