#pragma once

#include "core/search/SearchOrigin.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace vozurive {

class Doctor;
class Location;
class SearchOptions;

// What a printed or PDF page shows of one doctor or care location: a title (the record's name), a
// subtitle (its kind and identifier), headed sections of plain-text lines in the order of the detail
// screen, and a footer that says when it was printed and for which search origin. Sections without
// lines are left out. Every text comes from the record's own getters and is bounded: control
// characters become spaces, bidirectional overrides are dropped, a line holds at most maxLineLength
// characters and a section at most maxSectionLines lines.
class RecordSheet
{
public:
    struct Section
    {
        QString heading;
        QStringList lines;

        bool operator==(const Section &other) const = default;
    };

    static constexpr qsizetype maxLineLength = 400;
    static constexpr qsizetype maxTitleLength = 200;
    static constexpr qsizetype maxSectionLines = 100;

    // The sheet of a doctor's or a location's detail record, printed at `printedAt` for a search made
    // around `origin`. With the search options, the headings the screen takes from the doctor options'
    // field descriptions (scheduling, insurances, ages seen, education) read the same; without them
    // they are fixed words.
    static RecordSheet fromDoctor(const Doctor &doctor, const SearchOrigin &origin,
                                  const QDateTime &printedAt, const SearchOptions *options = nullptr);
    static RecordSheet fromLocation(const Location &location, const SearchOrigin &origin,
                                    const QDateTime &printedAt, const SearchOptions *options = nullptr);

    const QString &title() const { return m_title; }
    const QString &subtitle() const { return m_subtitle; }
    const QList<Section> &sections() const { return m_sections; }
    const QString &footer() const { return m_footer; }
    const QDateTime &printedAt() const { return m_printedAt; }
    // The section with the heading, or null.
    const Section *section(const QString &heading) const;
    QStringList headings() const;

    // The sheet as text: title, subtitle, each section's heading and lines after a blank line, and the
    // footer after another.
    QString plainText() const;

    // How the sheet names the origin: the place's name, or "Long Beach, CA (default search location)"
    // for the default point; coordinates for a point without a name.
    static QString originName(const SearchOrigin &origin);
    // One printable line of outside text: controls turned into spaces, runs of white space made one,
    // bidirectional controls dropped, and cut with "…" to at most `maxLength` characters (never
    // inside a surrogate pair).
    static QString boundedLine(const QString &text, qsizetype maxLength = maxLineLength);

private:
    RecordSheet() = default;

    void add(const QString &heading, const QStringList &lines);
    void setFooter(const SearchOrigin &origin);

    QString m_title;
    QString m_subtitle;
    QList<Section> m_sections;
    QString m_footer;
    QDateTime m_printedAt;
};

} // namespace vozurive
