#pragma once

#include "DatasetGenerator.h"
#include "DatasetStore.h"
#include "SearchServer.h"

#include <httplib.h>

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vozurive::test {

// A service on 127.0.0.1 (a free port) serving a small generated dataset that went through the
// SQLite file in a temporary folder, as the executable would load it. Log lines are kept.
class ServiceFixture
{
public:
    explicit ServiceFixture(size_t doctors = 240, size_t locations = 40)
    {
        const std::string path = (m_folder.path() + QStringLiteral("/service.db")).toStdString();
        service::DatasetStore::save(service::DatasetGenerator().generate(doctors, locations), path);
        m_server = std::make_unique<service::SearchServer>(service::DatasetStore::load(path),
                                                           [this](const std::string &line) {
                                                               std::lock_guard lock(m_mutex);
                                                               m_log.push_back(line);
                                                           });
        m_port = m_server->bind("127.0.0.1", 0, 4);
        m_thread = std::thread([this] { m_server->run(); });
    }

    ~ServiceFixture()
    {
        m_server->stop();
        m_thread.join();
    }

    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    int port() const { return m_port; }
    const service::Dataset &dataset() const { return m_server->dataset(); }

    struct Reply
    {
        int status = 0;
        std::string contentType;
        std::string body;
    };

    // GET of a full URL under baseUrl() or of a path with its query.
    Reply get(const QString &urlOrPath) const
    {
        const QString target = urlOrPath.startsWith(baseUrl()) ? urlOrPath.mid(baseUrl().size()) : urlOrPath;
        httplib::Client client("127.0.0.1", m_port);
        const auto result = client.Get(target.toStdString());
        if (!result)
            return {};
        return { result->status, result->get_header_value("Content-Type"), result->body };
    }

    std::vector<std::string> log() const
    {
        std::lock_guard lock(m_mutex);
        return m_log;
    }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<service::SearchServer> m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_log;
};

} // namespace vozurive::test
