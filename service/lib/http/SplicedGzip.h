#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vozurive::service {

// A text compressed with gzip around a short piece of it that changes from one time to the next
// (the time a search took): the text before the piece and the text after it are compressed once,
// as deflate streams of their own, and the gzip member of any text that differs from this one in
// that piece alone is made from them with the new piece spliced in between as a stored block.
// The CRC-32 of the whole is combined from the parts'. Immutable once made: safe to share between
// threads.
class SplicedGzip
{
public:
    // The longest piece spliced in.
    static constexpr size_t maxPieceLength = 64;

    // Compresses the text; its piece is the `pieceLength` bytes from `pieceStart`.
    SplicedGzip(std::string_view text, size_t pieceStart, size_t pieceLength);

    // The gzip member of `text` when it is the text this was made from with the piece (at most
    // maxPieceLength bytes) replaced; nothing otherwise. Compares every byte outside the piece.
    std::optional<std::string> compressed(std::string_view text) const;

    // The bytes this holds: the text and its compressed parts.
    size_t bytes() const { return m_text.size() + m_head.size() + m_tail.size(); }

private:
    std::string m_text;
    size_t m_before; // the length of the text before the piece
    size_t m_after; // the length of the text after it
    std::string m_head; // the gzip header and the open-ended deflate stream of the text before the piece
    std::string m_tail; // the final deflate stream of the text after it
    uint32_t m_beforeCrc;
    uint32_t m_afterCrc;
    unsigned long m_afterCrcShift; // what moves a CRC past the text after the piece, for crc32_combine_op
};

} // namespace vozurive::service
