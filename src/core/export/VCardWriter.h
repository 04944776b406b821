#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

namespace vozurive {

class Doctor;
class Location;

// Writes a doctor or a care location as a vCard 4.0 (RFC 6350): UTF-8, CRLF line ends, lines folded
// at 75 octets without splitting a character, text values escaped. The record comes in, the bytes go
// to a device the caller opened; the caller chooses the file and commits it (a WholeFileWriter, say).
//
// A doctor's card: FN, N (from the name parts), TITLE (the specialties), the numbers the detail screen
// shows, and for each of the doctor's locations (grouped as loc1, loc2, ...) its ORG, ADR, TEL, EMAIL
// and GEO. A location's card: FN and ORG (its name), ADR, GEO, TEL, EMAIL and the opening hours as
// NOTE. Both carry VERSION, PRODID, KIND and, when the record's ID is a plain ID, a UID.
class VCardWriter
{
public:
    static constexpr const char *productId = "-//Vozurive//Vozurive//EN";
    // Longest name part of a suggested file name, in UTF-8 bytes (file systems allow 255).
    static constexpr qsizetype maxFileNameBytes = 120;

    // Writes the card to the device; false with errorString() set when the device is missing, not
    // open for writing, or refuses the bytes.
    bool write(const Doctor &doctor, QIODevice *device);
    bool write(const Location &location, QIODevice *device);
    const QString &errorString() const { return m_error; }

    static QByteArray toVCard(const Doctor &doctor);
    static QByteArray toVCard(const Location &location);

    // A file name for the card made from the record's name ("Dana Q. Whitfield, MD.vcf").
    static QString suggestedFileName(const Doctor &doctor);
    static QString suggestedFileName(const Location &location);
    // The name made safe as a file name, with ".vcf" added: no path separators or characters other
    // systems refuse, no control or format characters, no leading dot or dash, at most
    // maxFileNameBytes before the extension; the fallback when nothing is left.
    static QString safeFileName(const QString &name, const QString &fallback);

private:
    bool writeBytes(const QByteArray &bytes, QIODevice *device);

    QString m_error;
};

} // namespace vozurive
