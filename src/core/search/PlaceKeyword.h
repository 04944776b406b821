#pragma once

#include "core/search/Place.h"

#include <QString>
#include <optional>
#include <vector>

namespace vozurive {

// A search keyword read as the name of a place: a ZIP code (five digits, or a ZIP+4 written
// "06510-1234" or "065101234"), or a city, optionally followed by its state ("Hartford", "hartford
// ct", "Hartford, CT"). Names compare without case, accents or punctuation, as the service's places
// do.
class PlaceKeyword
{
public:
    explicit PlaceKeyword(const QString &keyword);

    // The longest keyword read as a place, as long as the longest the places service takes.
    static constexpr qsizetype maxLength = 64;

    // Whether the keyword could name a place, so that the service's places are worth asking: a ZIP
    // code, or words of letters only (with blanks, periods, commas, hyphens and apostrophes).
    bool looksLikePlace() const { return !m_zip.isEmpty() || !m_words.isEmpty(); }

    // The first of `places` (the service's, best first) that the keyword names whole: the one of its
    // ZIP code, or one whose city, city and state, or label it is. A place the keyword only begins
    // ("Long" of Long Beach) is not named.
    std::optional<Place> placeIn(const std::vector<Place> &places) const;

    // Lower case without accents, every run of other characters than letters and digits one blank.
    static QString folded(const QString &text);

private:
    // The five digits of a ZIP code keyword; empty otherwise.
    QString m_zip;
    // The folded words of a city keyword; empty otherwise.
    QString m_words;
};

} // namespace vozurive
