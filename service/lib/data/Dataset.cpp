/*
 * Opens a dataset image and answers lookups by ID and by NPI from the arrays inside it. The
 * constructor reaches the root through the header's section table and sets the public spans on the
 * image's own memory, so they hold only as long as m_image does. The ID tables and NPI orders were
 * laid down by DatasetImageBuilder: hash, probe step and sort order here must stay the same as
 * there.
 */
#include "data/Dataset.h"

#include "data/DatasetImageBuilder.h"

#include <algorithm>

namespace vozurive::service {
namespace {

template<typename Record>
std::optional<uint32_t> find(const WideListRef<uint32_t> &slots, std::span<const Record> records,
                             std::string_view id)
{
    if (slots.empty())
        return std::nullopt;
    // The builder makes the capacity a power of two, so the mask wraps the probe: with 8 slots, 7
    // is followed by 0. It also leaves at least half of the slots empty, which ends the loop for
    // an unknown ID.
    const size_t mask = slots.size() - 1;
    for (size_t slot = imageLayout::idHash(id) & mask;; slot = (slot + 1) & mask) {
        const uint32_t record = slots[slot];
        if (record == imageLayout::emptySlot)
            return std::nullopt;
        if (records[record].id == id)
            return record;
    }
}

template<typename Record>
std::optional<uint32_t> findByNpi(const WideListRef<uint32_t> &order, std::span<const Record> records,
                                  std::string_view npi)
{
    if (npi.empty())
        return std::nullopt;
    // Equal NPIs lie in index order, so the lower bound is the record with the lowest index.
    const auto at =
        std::lower_bound(order.begin(), order.end(), npi,
                         [&](uint32_t record, std::string_view key) { return records[record].npi < key; });
    if (at == order.end() || records[*at].npi != npi)
        return std::nullopt;
    return *at;
}

} // namespace

Dataset::Dataset(ImageMemory image)
    : m_image(std::move(image))
{
    const auto &header = *reinterpret_cast<const ImageHeader *>(m_image.data());
    m_root = reinterpret_cast<const ImageRoot *>(m_image.data()
                                                 + header.sections[imageLayout::rootSection].offset);
    doctors = m_root->doctors;
    locations = m_root->locations;
    generated = m_root->generated != 0;
}

Dataset Dataset::build(const DatasetDraft &draft, std::stop_token stop)
{
    return Dataset(ImageMemory(DatasetImageBuilder::build(draft, {}, std::move(stop))));
}

std::optional<uint32_t> Dataset::findDoctor(std::string_view id) const
{
    return find(m_root->doctorSlots, doctors, id);
}

std::optional<uint32_t> Dataset::findLocation(std::string_view id) const
{
    return find(m_root->locationSlots, locations, id);
}

std::optional<uint32_t> Dataset::findDoctorByNpi(std::string_view npi) const
{
    return findByNpi(m_root->doctorsByNpi, doctors, npi);
}

std::optional<uint32_t> Dataset::findLocationByNpi(std::string_view npi) const
{
    return findByNpi(m_root->locationsByNpi, locations, npi);
}

} // namespace vozurive::service
