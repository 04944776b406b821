/*
 * Reads a search keyword as a ZIP code or as city words and finds the place it names in a list.
 * The constructor fills at most one of the two members, and placeIn compares by whichever is set.
 * Keyword and place names go through the same folding, so they compare equal despite case, accents
 * or punctuation.
 */
#include "core/search/PlaceKeyword.h"

#include <QRegularExpression>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

bool isZipKeyword(const QString &text)
{
    static const QRegularExpression zip(u"^[0-9]{5}(-?[0-9]{4})?$"_s);
    return zip.match(text).hasMatch();
}

// Letters, and the blanks and punctuation city names are written with; at least one letter.
bool isCityKeyword(const QString &text)
{
    static const QString punctuation = u".,-'\u2019"_s;
    bool anyLetter = false;
    for (const QChar c : text) {
        if (c.isLetter())
            anyLetter = true;
        else if (!c.isMark() && !c.isSpace() && !punctuation.contains(c))
            return false;
    }
    return anyLetter;
}

} // namespace

PlaceKeyword::PlaceKeyword(const QString &keyword)
{
    const QString text = keyword.trimmed();
    if (text.isEmpty() || text.size() > maxLength)
        return;
    // Only the first five digits are kept, so "06510-1234" finds the place with ZIP "06510".
    if (isZipKeyword(text))
        m_zip = text.left(5);
    else if (isCityKeyword(text))
        m_words = folded(text);
}

QString PlaceKeyword::folded(const QString &text)
{
    QString result;
    bool pendingBlank = false;
    // Decomposition splits an accented letter into its base letter and a mark, which the loop
    // drops without ending the word.
    for (const QChar c : text.normalized(QString::NormalizationForm_KD)) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        if (!c.isLetterOrNumber()) {
            // The blank is written only before a following letter or digit, so none leads or
            // trails: "Hartford, CT." gives "hartford ct".
            pendingBlank = !result.isEmpty();
            continue;
        }
        if (pendingBlank)
            result += u' ';
        pendingBlank = false;
        result += c.toCaseFolded();
    }
    return result;
}

std::optional<Place> PlaceKeyword::placeIn(const std::vector<Place> &places) const
{
    for (const Place &place : places) {
        if (!m_zip.isEmpty()) {
            if (place.zip() == m_zip)
                return place;
            continue;
        }
        if (m_words.isEmpty())
            break;
        const QString city = folded(place.city());
        // Without the empty-city test, a place with only the state "CT" would match the keyword
        // "ct".
        if ((!city.isEmpty() && (m_words == city || m_words == folded(place.city() + u' ' + place.state())))
            || m_words == folded(place.label()))
            return place;
    }
    return std::nullopt;
}

} // namespace vozurive
