/*
 * Compresses the fixed text around a changing piece once, then builds each later gzip member by
 * copying those parts and storing the new piece uncompressed between them. The piece given to the
 * constructor must lie within the text.
 */
#include "http/SplicedGzip.h"

#include "http/Deflate.h"
#include "http/Gzip.h"

#include <zlib.h>

#include <cstring>

namespace vozurive::service {

SplicedGzip::SplicedGzip(std::string_view text, size_t pieceStart, size_t pieceLength)
    : m_text(text)
    , m_before(pieceStart)
    , m_after(text.size() - pieceStart - pieceLength)
    , m_head(gzipHeader)
{
    const std::string_view before = text.substr(0, m_before);
    const std::string_view after = text.substr(text.size() - m_after);
    appendDeflated(m_head, before);
    leaveOpen(m_head, gzipHeader.size());
    appendDeflated(m_tail, after);
    m_beforeCrc = crc32Of(before);
    m_afterCrc = crc32Of(after);
    m_afterCrcShift = crc32_combine_gen(z_off_t(m_after));
}

std::optional<std::string> SplicedGzip::compressed(std::string_view text) const
{
    // The lengths are compared first: with a shorter text the subtraction would wrap and memcmp
    // would read outside it.
    if (text.size() < m_before + m_after || text.size() - m_before - m_after > maxPieceLength
        || std::memcmp(text.data(), m_text.data(), m_before) != 0
        || std::memcmp(text.data() + text.size() - m_after, m_text.data() + m_text.size() - m_after, m_after)
            != 0)
        return std::nullopt;
    const std::string_view piece = text.substr(m_before, text.size() - m_before - m_after);
    std::string out;
    out.reserve(m_head.size() + 5 + piece.size() + m_tail.size() + 8);
    out += m_head;
    appendStoredBlock(out, piece);
    out += m_tail;
    // The CRC runs on from the first part through the piece and is then joined with the last
    // part's, which is not computed again.
    const uint32_t crc = uint32_t(crc32_combine_op(crc32Of(piece, m_beforeCrc), m_afterCrc, m_afterCrcShift));
    appendGzipTrailer(out, crc, text.size());
    return out;
}

} // namespace vozurive::service
