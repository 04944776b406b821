#pragma once

#include "data/DatasetDraft.h"
#include "data/ImageBuffer.h"

#include <cstddef>
#include <stop_token>
#include <string_view>

namespace vozurive::service {

// Writes a draft directory into the bytes of a dataset image (ImageLayout.h): its records, the
// values derived from all of them (whole and sort names, first words, appointment types, a
// location's doctors, specialties and languages, address JSON, name words), the term tables, the
// records by ID and the word indexes. The same draft always gives the same bytes. Throws
// StopRequested when the stop is requested on the way.
class DatasetImageBuilder
{
public:
    // `identity`: of the database the draft was read from (kept in the header; cut to its
    // capacity); empty for a draft of no database. `into`: the empty buffer to write in (in memory
    // by default, or a file's).
    static ImageBuffer build(const DatasetDraft &draft, std::string_view identity, std::stop_token stop = {},
                             ImageBuffer into = {});

private:
    class Writing;
};

} // namespace vozurive::service
