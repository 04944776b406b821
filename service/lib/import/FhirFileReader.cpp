/*
 * Reads a FHIR file, or the matching files below a folder, and passes each resource found to a
 * sink. Every file is opened, checked to be a regular file and probed for a leading brace; then it
 * is either split into lines, each parsed alone, or loaded whole as one document. Bad lines are
 * counted in the report and reading goes on, while a file that yields no resource ends the import
 * with an exception. Resources reach the sink as they are parsed, so it may already hold some when
 * a later file fails.
 */
#include "import/FhirFileReader.h"

#include "data/StopRequested.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace vozurive::service {
namespace {

namespace fs = std::filesystem;

// 1 MiB per read. A line may span several chunks, so this does not limit line length.
constexpr size_t chunkBytes = size_t(1) << 20;

// A file descriptor closed when it goes out of scope.
class OpenFile
{
public:
    explicit OpenFile(const std::string &path)
        // Without blocking: opening a FIFO must not wait for a writer.
        : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK))
    {
        // Throwing from the constructor means the destructor does not run, so close() only ever
        // sees a valid descriptor.
        if (m_fd < 0)
            throw std::system_error(errno, std::generic_category(), "cannot open " + path);
    }
    ~OpenFile() { ::close(m_fd); }
    OpenFile(const OpenFile &) = delete;
    OpenFile &operator=(const OpenFile &) = delete;

    int fd() const { return m_fd; }

private:
    int m_fd;
};

// Reads up to `size` bytes; 0 at the end of the file.
size_t readSome(int fd, char *into, size_t size, const std::string &source)
{
    for (;;) {
        const ssize_t count = ::read(fd, into, size);
        if (count >= 0)
            return size_t(count);
        // A read interrupted by a signal before any data arrived is simply tried again.
        if (errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "cannot read " + source);
    }
}

bool isWhitespace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Also drops the '\r' that a CRLF file leaves at the end of each line. The result is a view into
// the given text.
std::string_view trimmedJson(std::string_view text)
{
    while (!text.empty() && isWhitespace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isWhitespace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Compares only the last extension, dot included and case-sensitive: "a.json" matches ".json",
// "a.JSON" and "a.json.gz" do not.
bool hasExtension(const std::string &path, std::initializer_list<const char *> extensions)
{
    const std::string extension = fs::path(path).extension().string();
    return std::any_of(extensions.begin(), extensions.end(), [&](const char *e) { return extension == e; });
}

} // namespace

FhirFileReader::FhirFileReader(ImportReport &report, FhirDocument::Sink sink, std::stop_token stop)
    : m_report(report)
    , m_sink(std::move(sink))
    , m_stop(std::move(stop))
{ }

void FhirFileReader::read(const std::string &path)
{
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error)
        throw std::runtime_error("cannot read " + path + ": " + error.message());
    if (!fs::is_directory(status)) {
        if (readFile(path) == 0)
            throw ImportRefused(path + " holds no FHIR resource");
        return;
    }
    std::vector<std::string> files;
    fs::recursive_directory_iterator walk(path, fs::directory_options::skip_permission_denied, error);
    for (const fs::recursive_directory_iterator end; !error && walk != end; walk.increment(error)) {
        throwIfStopRequested(m_stop);
        // An entry whose type cannot be determined counts as not regular and is skipped, without
        // ending the walk.
        std::error_code ignored;
        const std::string file = walk->path().string();
        if (walk->is_regular_file(ignored) && hasExtension(file, { ".ndjson", ".jsonl", ".json" }))
            files.push_back(file);
    }
    if (error)
        throw std::runtime_error("cannot read the folder " + path + ": " + error.message());
    // Directory order is unspecified; sorting gives the sink the same sequence for the same set of
    // paths.
    std::sort(files.begin(), files.end());
    size_t resources = 0;
    for (const std::string &file : files) {
        const size_t found = readFile(file);
        if (found == 0)
            throw ImportRefused(file + " holds no FHIR resource");
        resources += found;
    }
    // A file without resources has already thrown above, so a zero total can only mean that no
    // file matched.
    if (resources == 0)
        throw ImportRefused("the folder " + path + " holds no .ndjson or .json file");
}

size_t FhirFileReader::readFile(const std::string &path)
{
    throwIfStopRequested(m_stop);
    const OpenFile file(path);
    struct stat info
    {
    };
    // Type and size are taken from the open descriptor, not the path, so they describe the very
    // file that is read even if the path is replaced meanwhile.
    if (::fstat(file.fd(), &info) != 0)
        throw std::system_error(errno, std::generic_category(), "cannot read " + path);
    if (!S_ISREG(info.st_mode))
        throw std::runtime_error("cannot read " + path + ": not a regular file");
    ::fcntl(file.fd(), F_SETFL, ::fcntl(file.fd(), F_GETFL) & ~O_NONBLOCK);

    // The first character tells JSON from everything else (an HTML page, a CSV, an empty file).
    char first = 0;
    // Reads byte by byte up to the first character that is not whitespace; `first` stays 0 when
    // there is none. A top-level array is refused too, as it starts with '['.
    for (char c = 0; readSome(file.fd(), &c, 1, path) == 1;) {
        if (!isWhitespace(c)) {
            first = c;
            break;
        }
    }
    if (first != '{')
        throw ImportRefused(path + " is not FHIR JSON ("
                            + (first ? "it does not start with {" : "it is empty") + ")");
    // The probe has consumed the leading bytes, so both readers below need the position back at
    // the start.
    if (::lseek(file.fd(), 0, SEEK_SET) != 0)
        throw std::system_error(errno, std::generic_category(), "cannot read " + path);
    // Line files skip the size check below because readLines bounds each line instead of the whole
    // file. Any other extension on a directly named file is read as a single document.
    if (hasExtension(path, { ".ndjson", ".jsonl" }))
        return readLines(file.fd(), path);
    if (uint64_t(info.st_size) > maxDocumentBytes)
        throw std::runtime_error("cannot read " + path + ": a JSON document larger than "
                                 + std::to_string(maxDocumentBytes >> 20)
                                 + " MiB (give large directories as NDJSON)");
    return readDocument(file.fd(), uint64_t(info.st_size), path);
}

size_t FhirFileReader::readDocument(int fd, uint64_t size, const std::string &source)
{
    std::string text(size_t(size), '\0');
    size_t filled = 0;
    // A read may return less than asked, hence the loop. If the file has shrunk since its size was
    // taken, the end comes early and the resize below cuts off the unused zero bytes.
    while (filled < text.size()) {
        const size_t count = readSome(fd, text.data() + filled, text.size() - filled, source);
        if (count == 0)
            break;
        filled += count;
    }
    text.resize(filled);
    std::string error;
    const auto document = FhirDocument::parse(text, error);
    if (!document)
        throw ImportRefused(source + " is not FHIR JSON: " + error);
    return FhirDocument::deliver(*document, m_sink, m_report, source, 1);
}

// Splits the stream at '\n' while holding at most one unfinished line. If a chunk ends with {"a":
// and the next begins with 1} and a newline, the first part waits in `pending` and the joined line
// is parsed when the newline arrives.
size_t FhirFileReader::readLines(int fd, const std::string &source)
{
    std::vector<char> chunk(chunkBytes);
    std::string pending; // the start of a line that goes on in the next chunk
    bool overlong = false;
    uint64_t number = 1;
    size_t resources = 0;
    for (;;) {
        const size_t count = readSome(fd, chunk.data(), chunk.size(), source);
        if (count == 0)
            break;
        std::string_view rest(chunk.data(), count);
        while (!rest.empty()) {
            const size_t end = rest.find('\n');
            const std::string_view piece = rest.substr(0, end);
            // Checked before appending, so `pending` never grows past the limit. Once a line is
            // overlong its remaining pieces are dropped until its newline.
            if (!overlong && pending.size() + piece.size() > maxLineBytes) {
                overlong = true;
                pending.clear();
                pending.shrink_to_fit();
            }
            if (end == std::string_view::npos) {
                if (!overlong)
                    pending.append(piece);
                break;
            }
            // Reported at the newline and not when the limit is passed, so a line spanning many
            // chunks is counted once.
            if (overlong)
                m_report.countBadLine(source, number,
                                      "longer than " + std::to_string(maxLineBytes >> 20) + " MiB");
            else if (pending.empty())
                resources += takeLine(piece, source, number);
            else {
                pending.append(piece);
                resources += takeLine(pending, source, number);
                pending.clear();
            }
            overlong = false;
            ++number;
            // Skips the newline as well: with "ab\ncd", `end` is 2, three characters go and "cd"
            // remains.
            rest.remove_prefix(end + 1);
        }
    }
    // The last line may lack a newline, in which case the loop has left it unreported or still in
    // `pending`.
    if (overlong)
        m_report.countBadLine(source, number, "longer than " + std::to_string(maxLineBytes >> 20) + " MiB");
    else if (!pending.empty())
        resources += takeLine(pending, source, number);
    return resources;
}

size_t FhirFileReader::takeLine(std::string_view line, const std::string &source, uint64_t number)
{
    if (number % 1024 == 0)
        throwIfStopRequested(m_stop);
    line = trimmedJson(line);
    if (line.empty())
        return 0;
    std::string error;
    const auto document = FhirDocument::parse(line, error);
    if (!document) {
        m_report.countBadLine(source, number, error);
        return 0;
    }
    return FhirDocument::deliver(*document, m_sink, m_report, source, number);
}

} // namespace vozurive::service
