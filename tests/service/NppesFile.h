/*
 * Builds CSV text in memory from column names and values, and writes a whole directory to two
 * files that refer to each other through taxonomy codes. The list of column names is the shared
 * base: the header is that list, a row is filled by looking names up in it, and both pass through
 * the same quoting, so header and rows agree in order and width. Writing a directory hands out
 * codes while the provider rows are written, so the taxonomy table comes last, once the codes are
 * complete.
 */
#pragma once

// NPPES NPI data files made up for tests and benchmarks: the published column layout (329 columns)
// with rows of invented providers, and a directory written out as such a file with a matching
// taxonomy table.
#include "data/DatasetDraft.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace vozurive::test {

class NppesFile
{
public:
    // The order of this list is the order of the fields in the file. Positions count from 0, so
    // "Healthcare Provider Taxonomy Code_1" is at 47. A name inserted or moved here shifts the
    // fields of header() and row() together.
    static const std::vector<std::string> &columns()
    {
        // Built on the first call and kept for the rest of the program, so the reference handed
        // out stays valid. The 47 names listed first, 15 × 4 for taxonomies, 50 × 4 for other
        // identifiers, 7 single names and 15 taxonomy groups make the 329.
        static const std::vector<std::string> names = [] {
            std::vector<std::string> list = {
                "NPI",
                "Entity Type Code",
                "Replacement NPI",
                "Employer Identification Number (EIN)",
                "Provider Organization Name (Legal Business Name)",
                "Provider Last Name (Legal Name)",
                "Provider First Name",
                "Provider Middle Name",
                "Provider Name Prefix Text",
                "Provider Name Suffix Text",
                "Provider Credential Text",
                "Provider Other Organization Name",
                "Provider Other Organization Name Type Code",
                "Provider Other Last Name",
                "Provider Other First Name",
                "Provider Other Middle Name",
                "Provider Other Name Prefix Text",
                "Provider Other Name Suffix Text",
                "Provider Other Credential Text",
                "Provider Other Last Name Type Code",
                "Provider First Line Business Mailing Address",
                "Provider Second Line Business Mailing Address",
                "Provider Business Mailing Address City Name",
                "Provider Business Mailing Address State Name",
                "Provider Business Mailing Address Postal Code",
                "Provider Business Mailing Address Country Code (If outside U.S.)",
                "Provider Business Mailing Address Telephone Number",
                "Provider Business Mailing Address Fax Number",
                "Provider First Line Business Practice Location Address",
                "Provider Second Line Business Practice Location Address",
                "Provider Business Practice Location Address City Name",
                "Provider Business Practice Location Address State Name",
                "Provider Business Practice Location Address Postal Code",
                "Provider Business Practice Location Address Country Code (If outside U.S.)",
                "Provider Business Practice Location Address Telephone Number",
                "Provider Business Practice Location Address Fax Number",
                "Provider Enumeration Date",
                "Last Update Date",
                "NPI Deactivation Reason Code",
                "NPI Deactivation Date",
                "NPI Reactivation Date",
                "Provider Sex Code",
                "Authorized Official Last Name",
                "Authorized Official First Name",
                "Authorized Official Middle Name",
                "Authorized Official Title or Position",
                "Authorized Official Telephone Number",
            };
            // The four columns of one slot stand side by side: slot 1 begins at position 47, slot
            // 2 at 51.
            for (int i = 1; i <= 15; ++i) {
                const std::string n = std::to_string(i);
                list.push_back("Healthcare Provider Taxonomy Code_" + n);
                list.push_back("Provider License Number_" + n);
                list.push_back("Provider License Number State Code_" + n);
                list.push_back("Healthcare Provider Primary Taxonomy Switch_" + n);
            }
            for (int i = 1; i <= 50; ++i) {
                const std::string n = std::to_string(i);
                list.push_back("Other Provider Identifier_" + n);
                list.push_back("Other Provider Identifier Type Code_" + n);
                list.push_back("Other Provider Identifier State_" + n);
                list.push_back("Other Provider Identifier Issuer_" + n);
            }
            for (const char *name :
                 { "Is Sole Proprietor", "Is Organization Subpart", "Parent Organization LBN",
                   "Parent Organization TIN", "Authorized Official Name Prefix Text",
                   "Authorized Official Name Suffix Text", "Authorized Official Credential Text" })
                list.push_back(name);
            // The groups are a run of their own at the very end, positions 314 to 328, not beside
            // the codes with the same number.
            for (int i = 1; i <= 15; ++i)
                list.push_back("Healthcare Provider Taxonomy Group_" + std::to_string(i));
            return list;
        }();
        return names;
    }

    static size_t column(const std::string &name)
    {
        const auto &all = columns();
        const auto found = std::find(all.begin(), all.end(), name);
        // A misspelt name stops the caller here instead of putting its value into some other
        // column.
        if (found == all.end())
            throw std::logic_error("no NPPES column " + name);
        return size_t(found - all.begin());
    }

    // One line as the published files write it: every field quoted, CRLF at the end.
    static std::string line(const std::vector<std::string> &fields)
    {
        std::string text;
        for (size_t i = 0; i < fields.size(); ++i) {
            // The separator goes before every field but the first, so the line has no trailing
            // comma. An empty field still gets its pair of quotes.
            text += i == 0 ? "\"" : ",\"";
            // A quote inside a field is doubled: the field a"b is written as "a""b". Commas need
            // nothing more, as the field is quoted anyway.
            for (char c : fields[i])
                text += c == '"' ? std::string("\"\"") : std::string(1, c);
            text += '"';
        }
        return text + "\r\n";
    }

    static std::string header() { return line(columns()); }

    // A row with the given values by column name, every other column empty.
    static std::string row(const std::map<std::string, std::string> &values)
    {
        // Starts with one empty field per column, so a row is as wide as the header however few
        // values are given.
        std::vector<std::string> fields(columns().size());
        for (const auto &[name, value] : values)
            fields[column(name)] = value;
        return line(fields);
    }

    // A NUCC-style taxonomy table: a code and a display name per row.
    static std::string taxonomyTable(const std::vector<std::pair<std::string, std::string>> &codes,
                                     const std::string &classificationOf = {})
    {
        // Eight columns. Each row below must fill the same eight, with Specialization and Notes
        // left empty.
        std::string text =
            "Code,Grouping,Classification,Specialization,Definition,Notes,Display Name,Section\r\n";
        for (const auto &[code, name] : codes) {
            // The name "Pharmacy" is its own classification; other names get the one
            // classification passed in, which is empty by default.
            const std::string classification = name == "Pharmacy" ? "Pharmacy" : classificationOf;
            // Only the definition is quoted, because its text holds a comma. The code, the
            // classification and the name are written as they come.
            text += code + ",Made-up Group," + classification + ",,\"A made-up code, for tests.\",," + name
                + ",Individual\r\n";
        }
        return text;
    }

    // The directory as an NPPES file: its locations as organizations (type 2) with their first type
    // as the primary taxonomy, its doctors as individuals (type 1) practising at their first
    // location's address, with their specialties as taxonomy codes (the first primary); and the
    // taxonomy table that names those codes as the directory does.
    static void writeDirectory(const service::DatasetDraft &dataset, const std::string &csvPath,
                               const std::string &taxonomyPath)
    {
        std::map<std::string, std::string> codes; // name → made-up code
        // Gives a name its code at first sight and the same code afterwards. Location types and
        // specialties share the map, so a name used as both has one code and one row in the table.
        const auto codeOf = [&](const std::string &name) {
            auto found = codes.find(name);
            if (found == codes.end()) {
                // The size is taken before the new name is added, so the first name gets
                // 100000000X and the second 100000001X: ten characters, different for each name.
                std::string code = std::to_string(100000000 + codes.size()) + "X";
                found = codes.emplace(name, code).first;
            }
            return found->second;
        };
        // Binary mode keeps the CRLF that line() writes as it is on every platform.
        std::ofstream csv(csvPath, std::ios::binary);
        csv << header();
        // The columns that organizations and doctors have in common. The postal code is written as
        // nine digits without a hyphen: 60601 becomes 606011234.
        const auto address = [](const service::LocationRecord &l) {
            return std::map<std::string, std::string> {
                { "Provider First Line Business Practice Location Address", l.addressLine1 },
                { "Provider Second Line Business Practice Location Address", l.addressLine2 },
                { "Provider Business Practice Location Address City Name", l.city },
                { "Provider Business Practice Location Address State Name", l.stateCode },
                { "Provider Business Practice Location Address Postal Code", l.zipCode + "1234" },
                { "Provider Business Practice Location Address Telephone Number", l.phone },
                { "Provider Business Practice Location Address Fax Number", l.fax },
                { "Last Update Date", "03/14/2024" },
            };
        };
        for (const service::LocationRecord &l : dataset.locations) {
            auto values = address(l);
            values["NPI"] = l.npi;
            values["Entity Type Code"] = "2";
            values["Provider Organization Name (Legal Business Name)"] = l.name;
            // A location without types leaves its taxonomy columns empty and takes no code.
            if (!l.typeNames.empty()) {
                values["Healthcare Provider Taxonomy Code_1"] =
                    codeOf(dataset.termName(service::TermKind::locationType, l.typeNames.front()));
                values["Healthcare Provider Primary Taxonomy Switch_1"] = "Y";
            }
            csv << row(values);
        }
        for (const service::DoctorRecord &d : dataset.doctors) {
            // Takes the first location's address, so a doctor must have at least one location. The
            // doctor's further locations do not reach the file.
            auto values = address(dataset.locations[d.locations.front()]);
            values["NPI"] = d.npi;
            values["Entity Type Code"] = "1";
            values["Provider Last Name (Legal Name)"] = d.lastName;
            values["Provider First Name"] = d.firstName;
            values["Provider Middle Name"] = d.middleName;
            values["Provider Name Suffix Text"] = d.suffix;
            values["Provider Credential Text"] = d.credentials;
            values["Provider Sex Code"] = std::string(1, d.gender);
            // Replaces the location's telephone number, which address() has already set. The fax
            // number stays the location's.
            values["Provider Business Practice Location Address Telephone Number"] = d.providerPhone;
            // The layout has 15 taxonomy slots. A 16th column name would make column() throw, so
            // specialties beyond the 15th are left out.
            for (size_t i = 0; i < d.specialties.size() && i < 15; ++i) {
                const std::string n = std::to_string(i + 1);
                values["Healthcare Provider Taxonomy Code_" + n] =
                    codeOf(dataset.termName(service::TermKind::specialty, d.specialties[i]));
                values["Healthcare Provider Primary Taxonomy Switch_" + n] = i == 0 ? "Y" : "N";
            }
            csv << row(values);
        }
        // Must come after both loops, as they fill the map. The pairs are turned round to code and
        // name, and come out sorted by name, not by code.
        std::vector<std::pair<std::string, std::string>> table;
        for (const auto &[name, code] : codes)
            table.emplace_back(code, name);
        // The temporary stream is closed at the end of this statement, while the provider file is
        // closed when the function returns. Both are complete for the caller.
        std::ofstream(taxonomyPath, std::ios::binary) << taxonomyTable(table);
    }
};

} // namespace vozurive::test
