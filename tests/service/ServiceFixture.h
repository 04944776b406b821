#pragma once

#include "FhirFile.h"
#include "NppesFile.h"
#include "demo/DatasetGenerator.h"
#include "geo/Gazetteer.h"
#include "import/FhirImport.h"
#include "import/NppesImport.h"
#include "import/NppesTaxonomy.h"
#include "server/SearchServer.h"
#include "store/DatasetImageFile.h"
#include "store/DatasetStore.h"

#include <httplib.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace vozurive::test {

// A service on 127.0.0.1 (a free port) serving a small generated dataset (or a given one) that went
// through the SQLite file in a temporary folder, as the executable would load it. Log lines are kept.
class ServiceFixture
{
public:
    static service::ServerSettings smallSettings()
    {
        service::ServerSettings settings;
        settings.connections.workers = 4;
        return settings;
    }

    explicit ServiceFixture(size_t doctors = 240, size_t locations = 40,
                            const service::ServerSettings &settings = smallSettings())
        : ServiceFixture(service::DatasetGenerator().generate(doctors, locations), settings)
    { }

    // The same for a dataset made elsewhere, such as one imported from a facility list.
    explicit ServiceFixture(const service::DatasetDraft &dataset,
                            const service::ServerSettings &settings = smallSettings())
    {
        service::DatasetStore::save(dataset, databasePath());
        serve(settings);
    }

    enum class Source { generated, nppes, fhir };

    // The small generated dataset written out as an NPPES file with its taxonomy table and read
    // back by the NPPES import: what such an import keeps of a directory, served.
    static std::unique_ptr<ServiceFixture> importedFromNppes(size_t doctors = 240, size_t locations = 40)
    {
        std::unique_ptr<ServiceFixture> fixture(new ServiceFixture(NotServing {}));
        const std::string folder = fixture->m_folder.path().toStdString();
        NppesFile::writeDirectory(service::DatasetGenerator().generate(doctors, locations),
                                  folder + "/npidata.csv", folder + "/nucc.csv");
        const service::NppesTaxonomy taxonomy = service::NppesTaxonomy::read(folder + "/nucc.csv");
        service::ImportReport report;
        service::NppesImport(folder + "/npidata.csv", taxonomy, service::Gazetteer::unitedStates())
            .write(fixture->databasePath(), report, {}, {});
        fixture->serve(smallSettings());
        return fixture;
    }

    // The same written out as FHIR Plan-Net NDJSON files and read back by the FHIR import.
    static std::unique_ptr<ServiceFixture> importedFromFhir(size_t doctors = 240, size_t locations = 40)
    {
        QTemporaryDir files;
        FhirFile::writeDirectory(service::DatasetGenerator().generate(doctors, locations),
                                 files.path().toStdString());
        service::ImportReport report;
        return std::make_unique<ServiceFixture>(
            service::FhirImport::read({ files.path().toStdString() }, report, {}, {}));
    }

    ~ServiceFixture() { stop(); }

    // The service the contract is checked against: by default one started here (as the constructor
    // does, or from an NPPES or FHIR import of the same dataset when VOZURIVE_CONTRACT_SOURCE is
    // "nppes" or "fhir");
    // with VOZURIVE_SERVICE_URL set, a service already running at that loopback address
    // (for example replicas behind a proxy), serving the database VOZURIVE_SERVICE_DB and writing
    // its log lines to the files VOZURIVE_SERVICE_LOGS (separated by ':').
    static std::unique_ptr<ServiceFixture> forContract()
    {
        const QString url = qEnvironmentVariable("VOZURIVE_SERVICE_URL");
        if (url.isEmpty())
            return contractSource() == Source::nppes ? importedFromNppes()
                : contractSource() == Source::fhir   ? importedFromFhir()
                                                     : std::make_unique<ServiceFixture>();
        return std::unique_ptr<ServiceFixture>(new ServiceFixture(
            url, qEnvironmentVariable("VOZURIVE_SERVICE_DB"),
            qEnvironmentVariable("VOZURIVE_SERVICE_LOGS").split(u':', Qt::SkipEmptyParts)));
    }

    static Source contractSource()
    {
        const QString source = qEnvironmentVariable("VOZURIVE_CONTRACT_SOURCE");
        return source == u"nppes" ? Source::nppes : source == u"fhir" ? Source::fhir : Source::generated;
    }

    std::string databasePath() const { return QString(m_folder.path() + u"/service.db"_s).toStdString(); }

    // Whether the service runs elsewhere (forContract() with VOZURIVE_SERVICE_URL).
    bool external() const { return !m_server; }

    // Stops the service and waits (at most ten seconds) until run() has returned; its result.
    std::optional<bool> stop()
    {
        if (!m_server)
            return m_result;
        m_server->stop();
        if (!m_running.valid())
            return m_result;
        if (m_running.wait_for(std::chrono::seconds(10)) == std::future_status::ready)
            m_result = m_running.get();
        return m_result;
    }

    // Whether run() has returned within the time.
    bool ended(std::chrono::milliseconds within) const
    {
        return !m_running.valid() || m_running.wait_for(within) == std::future_status::ready;
    }

    QString baseUrl() const { return u"http://127.0.0.1:%1"_s.arg(m_port); }
    int port() const { return m_port; }
    const service::Dataset &dataset() const { return m_server ? m_server->dataset() : *m_dataset; }
    service::SearchServer &server() { return *m_server; }

    struct Reply
    {
        int status = 0;
        std::string contentType;
        std::string body;
    };

    // GET of a full URL under baseUrl() or of a path with its query.
    Reply get(const QString &urlOrPath, const httplib::Headers &headers = {}) const
    {
        const QString target = urlOrPath.startsWith(baseUrl()) ? urlOrPath.mid(baseUrl().size()) : urlOrPath;
        httplib::Client client("127.0.0.1", m_port);
        client.set_connection_timeout(5);
        client.set_read_timeout(10);
        const auto result = client.Get(target.toStdString(), headers);
        if (!result)
            return {};
        return { result->status, result->get_header_value("Content-Type"), result->body };
    }

    std::vector<std::string> log() const
    {
        if (external()) {
            std::vector<std::string> lines;
            for (const QString &file : m_logFiles) {
                std::ifstream in(file.toStdString());
                for (std::string line; std::getline(in, line);)
                    lines.push_back(line);
            }
            return lines;
        }
        std::lock_guard lock(m_mutex);
        return m_log;
    }

private:
    struct NotServing
    {
    };
    explicit ServiceFixture(NotServing) { }

    void serve(const service::ServerSettings &settings)
    {
        // Served from the image beside the database, as the executable serves it; the lines of
        // making the image are not the server's.
        m_server = std::make_unique<service::SearchServer>(
            service::DatasetImageFile::open(databasePath(), [](const std::string &) {}),
            [this](const std::string &line) {
                std::lock_guard lock(m_mutex);
                m_log.push_back(line);
            });
        m_port = m_server->bind("127.0.0.1", 0, settings);
        m_running = std::async(std::launch::async, [this] { return m_server->run(); });
    }

    // A service running elsewhere, on 127.0.0.1 only.
    ServiceFixture(const QString &url, const QString &database, const QStringList &logFiles)
        : m_logFiles(logFiles)
    {
        const QString prefix = u"http://127.0.0.1:"_s;
        bool isPort = false;
        m_port = url.startsWith(prefix) ? url.mid(prefix.size()).toInt(&isPort) : 0;
        if (!isPort || m_port <= 0 || m_port > 65535)
            qFatal("VOZURIVE_SERVICE_URL must be http://127.0.0.1:PORT, not %s", qPrintable(url));
        if (database.isEmpty())
            qFatal("VOZURIVE_SERVICE_URL needs VOZURIVE_SERVICE_DB, the database the service serves");
        m_dataset = std::make_unique<service::Dataset>(
            service::Dataset::build(service::DatasetStore::load(database.toStdString())));
    }

    QTemporaryDir m_folder;
    std::unique_ptr<service::SearchServer> m_server;
    std::unique_ptr<service::Dataset> m_dataset; // of a service running elsewhere
    QStringList m_logFiles;
    std::future<bool> m_running;
    std::optional<bool> m_result;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_log;
};

// A TCP connection to 127.0.0.1 that sends and reads exactly the bytes a test gives, for requests
// no HTTP client would send and for watching what the service does with the connection.
class RawConnection
{
public:
    // `receiveBuffer`: a small receive buffer makes the service wait while writing a large answer.
    explicit RawConnection(int port, std::optional<int> receiveBuffer = std::nullopt)
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        if (receiveBuffer)
            ::setsockopt(m_socket, SOL_SOCKET, SO_RCVBUF, &*receiveBuffer, sizeof *receiveBuffer);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = ::connect(m_socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    }
    ~RawConnection() { ::close(m_socket); }
    RawConnection(const RawConnection &) = delete;
    RawConnection &operator=(const RawConnection &) = delete;

    bool connected() const { return m_connected; }

    bool send(const std::string &bytes)
    {
        return ::send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
    }

    // Reads what arrives within the time, at most `limit` bytes; stops early at the end of the
    // stream (then `ended()` is true).
    std::string read(std::chrono::milliseconds within, size_t limit = 1 << 24)
    {
        std::string bytes = take(std::min(limit, m_pending.size()));
        const auto deadline = std::chrono::steady_clock::now() + within;
        while (bytes.size() < limit && !m_ended && wait(deadline)) {
            char chunk[65536];
            const ssize_t count = ::recv(m_socket, chunk, std::min(sizeof chunk, limit - bytes.size()), 0);
            if (count <= 0) {
                ended(count);
                break;
            }
            bytes.append(chunk, size_t(count));
        }
        return bytes;
    }

    struct Response
    {
        int status = 0;
        std::map<std::string, std::string> headers; // names in lower case
        std::string body;

        std::string header(const std::string &lowerCaseName) const
        {
            const auto found = headers.find(lowerCaseName);
            return found == headers.end() ? std::string() : found->second;
        }
    };

    // Reads one whole response (with a Content-Length body); none when it does not arrive whole
    // within the time.
    std::optional<Response> readResponse(std::chrono::milliseconds within = std::chrono::seconds(10))
    {
        const auto deadline = std::chrono::steady_clock::now() + within;
        size_t headEnd = std::string::npos;
        while ((headEnd = m_pending.find("\r\n\r\n")) == std::string::npos) {
            if (!more(deadline))
                return std::nullopt;
        }
        Response response;
        const std::string head = take(headEnd + 4);
        response.status = std::atoi(head.substr(9, 3).c_str());
        for (size_t line = head.find("\r\n") + 2; line < headEnd;) {
            const size_t end = head.find("\r\n", line);
            const std::string field = head.substr(line, end - line);
            const size_t colon = field.find(':');
            std::string name = field.substr(0, colon);
            for (char &c : name)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            response.headers[name] = field.substr(colon + 2);
            line = end + 2;
        }
        const std::string lengthText = response.header("content-length");
        const size_t length = lengthText.empty() ? 0 : std::stoul(lengthText);
        while (m_pending.size() < length) {
            if (!more(deadline))
                return std::nullopt;
        }
        response.body = take(length);
        return response;
    }

    // Whether the service closes the connection within the time, without sending anything more.
    bool closedByService(std::chrono::milliseconds within)
    {
        const std::string rest = read(within);
        return m_ended && rest.empty();
    }

    bool ended() const { return m_ended; }
    // Whether the connection ended with a reset instead of the end of the stream.
    bool reset() const { return m_reset; }

private:
    bool wait(std::chrono::steady_clock::time_point deadline) const
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd entry { m_socket, POLLIN, 0 };
        return ::poll(&entry, 1, int(left.count())) > 0;
    }

    bool more(std::chrono::steady_clock::time_point deadline)
    {
        if (m_ended || !wait(deadline))
            return false;
        char chunk[65536];
        const ssize_t count = ::recv(m_socket, chunk, sizeof chunk, 0);
        if (count <= 0) {
            ended(count);
            return false;
        }
        m_pending.append(chunk, size_t(count));
        return true;
    }

    void ended(ssize_t received)
    {
        m_ended = true;
        m_reset = received < 0 && errno == ECONNRESET;
    }

    std::string take(size_t count)
    {
        std::string bytes = m_pending.substr(0, count);
        m_pending.erase(0, count);
        return bytes;
    }

    int m_socket = -1;
    bool m_connected = false;
    bool m_ended = false;
    bool m_reset = false;
    std::string m_pending;
};

} // namespace vozurive::test
