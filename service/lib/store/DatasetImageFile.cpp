#include "store/DatasetImageFile.h"

#include "data/DatasetImageBuilder.h"
#include "data/ImageCheck.h"
#include "data/StopRequested.h"
#include "store/CreationLock.h"
#include "store/DatasetStore.h"
#include "store/DatasetWriter.h"
#include "store/SqliteDatabase.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <malloc.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <thread>

namespace vozurive::service {
namespace {

// The identity of a database by its save ID.
std::string saveIdentity(const std::string &saveId)
{
    return "save " + saveId;
}

// The image at the path when it exists and is current; a refusal is logged.
std::optional<Dataset> mapped(const std::string &path, const std::string &identity,
                              const DatasetImageFile::Log &log)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT)
            log("refused the dataset image " + path + ": " + std::strerror(errno));
        return std::nullopt;
    }
    std::optional<Dataset> dataset;
    const std::string refusal = ImageCheck::refusal(fd, identity);
    if (!refusal.empty()) {
        log("refused the dataset image " + path + ": " + refusal);
    } else {
        struct stat status
        {
        };
        ::fstat(fd, &status);
        try {
            dataset.emplace(ImageMemory::map(fd, size_t(status.st_size), path));
        } catch (const std::system_error &error) {
            log(std::string("refused the dataset image ") + error.what());
        }
    }
    ::close(fd);
    return dataset;
}

// The file an image is built into under a temporary name, renamed into place once complete; removed
// when the building fails or stops, or when the image cannot be written.
class PartialImageFile
{
public:
    explicit PartialImageFile(const std::string &path)
        : m_path(path)
        , m_partial(path + ".partial")
    {
        try {
            std::filesystem::remove(m_partial);
        } catch (const std::filesystem::filesystem_error &error) {
            m_failure = error.what();
            return;
        }
        m_fd = ::open(m_partial.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (m_fd < 0)
            m_failure = "cannot create " + m_partial + ": " + std::strerror(errno);
    }
    PartialImageFile(const PartialImageFile &) = delete;
    PartialImageFile &operator=(const PartialImageFile &) = delete;
    ~PartialImageFile()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
            ::unlink(m_partial.c_str());
        }
    }

    // An empty buffer to build in: the file's, or memory when the file could not be made.
    ImageBuffer buffer() const { return m_fd >= 0 ? ImageBuffer(m_fd) : ImageBuffer(); }

    // The bytes built flushed and renamed into place; else why they cannot be, with the bytes
    // moved to memory.
    std::string place(ImageBuffer &bytes)
    {
        if (!bytes.inFile())
            return m_failure.empty() ? bytes.fileFailure() : m_failure;
        try {
            bytes.finishFile();
            std::filesystem::rename(m_partial, m_path);
        } catch (const std::exception &error) {
            bytes.moveToMemory(error.what());
            return error.what();
        }
        ::close(m_fd);
        m_fd = -1;
        const std::string folder = std::filesystem::absolute(m_path).parent_path().string();
        const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folderFd >= 0) {
            ::fsync(folderFd);
            ::close(folderFd);
        }
        return {};
    }

private:
    std::string m_path;
    std::string m_partial;
    std::string m_failure;
    int m_fd = -1;
};

// The image built into the partial file: mapped from its place, or kept in memory when it could not
// be written.
Dataset placed(PartialImageFile &partial, ImageBuffer bytes, const std::string &path,
               const std::string &identity, const DatasetImageFile::Log &log)
{
    const std::string failure = partial.place(bytes);
    if (!failure.empty()) {
        log("cannot write the dataset image: " + failure + "; serving it from memory");
        return Dataset(ImageMemory(std::move(bytes)));
    }
    bytes = {};
    // What building left free goes back to the system before serving.
    ::malloc_trim(0);
    if (auto dataset = mapped(path, identity, log))
        return std::move(*dataset);
    throw std::runtime_error("the dataset image " + path + " just written cannot be served");
}

// The creation lock of the image, or none when the folder does not let one be made (the image
// cannot be written there either).
std::optional<CreationLock> lockImage(const std::string &path, const DatasetImageFile::Log &log,
                                      const std::stop_token &stop)
{
    try {
        return CreationLock::take(
            path, [&] { log("another process is making " + path + "; waiting for it to finish"); }, stop);
    } catch (const std::system_error &) {
        return std::nullopt;
    }
}

} // namespace

std::string DatasetImageFile::databaseIdentity(const std::string &databasePath)
{
    try {
        SqliteDatabase db(databasePath, SqliteDatabase::Mode::readOnly);
        auto select = db.prepare("SELECT value FROM meta WHERE key = ?");
        select.bind(1, DatasetWriter::saveIdKey);
        if (select.step())
            return saveIdentity(select.text(0));
    } catch (const DatabaseError &) {
        // Not a database of this service: told when it is loaded.
    }
    struct stat status
    {
    };
    if (::stat(databasePath.c_str(), &status) != 0)
        return {};
    return "file " + std::to_string(status.st_size) + " " + std::to_string(status.st_mtim.tv_sec) + "."
        + std::to_string(status.st_mtim.tv_nsec);
}

Dataset DatasetImageFile::open(const std::string &databasePath, const Log &log, std::stop_token stop)
{
    const std::string path = imagePath(databasePath);
    const std::string identity = databaseIdentity(databasePath);
    if (auto dataset = mapped(path, identity, log))
        return std::move(*dataset);
    const auto lock = lockImage(path, log, stop);
    if (lock) {
        if (auto dataset = mapped(path, identity, [](const std::string &) {}))
            return std::move(*dataset); // made by the process waited for
    }
    PartialImageFile partial(path);
    ImageBuffer bytes;
    {
        const DatasetDraft draft = DatasetStore::load(databasePath, stop);
        bytes = DatasetImageBuilder::build(draft, identity, stop, partial.buffer());
    }
    log("made the dataset image " + path + " from " + databasePath);
    return placed(partial, std::move(bytes), path, identity, log);
}

Dataset DatasetImageFile::saveAndCreate(const std::string &databasePath, DatasetDraft draft, const Log &log,
                                        std::stop_token stop)
{
    const std::string path = imagePath(databasePath);
    const std::string saveId = DatasetWriter::newSaveId();
    const std::string identity = saveIdentity(saveId);
    const auto lock = lockImage(path, log, stop);
    PartialImageFile partial(path);
    ImageBuffer bytes;
    std::exception_ptr saveFailure;
    {
        const std::jthread saving([&] {
            try {
                DatasetStore::save(draft, databasePath, stop, saveId);
            } catch (...) {
                saveFailure = std::current_exception();
            }
        });
        bytes = DatasetImageBuilder::build(draft, identity, stop, partial.buffer());
    }
    if (saveFailure)
        std::rethrow_exception(saveFailure);
    draft = {};
    log("made the dataset image " + path);
    return placed(partial, std::move(bytes), path, identity, log);
}

} // namespace vozurive::service
