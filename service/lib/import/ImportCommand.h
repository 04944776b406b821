#pragma once

#include <ostream>
#include <stop_token>
#include <string>
#include <vector>

namespace vozurive::service {

// `vozurive-service import …`: writes a new database from an NPPES file or FHIR sources, shows a
// status line on a terminal (standard error) while it runs and prints the import's report at the
// end. The database file appears only whole, by a rename; a failed, refused or stopped import
// leaves nothing behind and an existing file as it was.
class ImportCommand
{
public:
    // The exit code: 0 written, 1 failed or stopped, 2 refused input or wrong arguments. `arguments`
    // are those after "import"; the report goes to `out`, messages to `err`.
    static int run(const std::vector<std::string> &arguments, std::stop_token stop, std::ostream &out,
                   std::ostream &err);
};

} // namespace vozurive::service
