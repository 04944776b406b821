// The service's connections over real loopback sockets: whole answers only (no ranges), JSON bodies
// on refused requests, slow and idle clients that cannot hold the workers, kept-alive and pipelined
// requests, and a stop that closes idle connections at once and finishes the requests in flight.
#include "GzipReading.h"
#include "ServiceFixture.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>

#include <future>
#include <regex>
#include <set>
#include <thread>

using namespace Qt::StringLiterals;

using namespace vozurive;
using service::Json;
using namespace std::chrono_literals;

namespace {

Json bodyOf(const test::RawConnection::Response &response)
{
    return Json::parse(response.body, nullptr, false);
}

// The time a search took, which changes from one answer to the next, blanked.
std::string withoutDuration(const std::string &text)
{
    static const std::regex duration(R"("duration":"[0-9.]+ ms")");
    return std::regex_replace(text, duration, R"("duration":"")");
}

// Answers one after the other as they arrived, each gzip-compressed body decompressed and its
// Content-Length the decompressed body's ("not gzip" when it does not decompress).
std::string withBodiesDecompressed(const std::string &answers)
{
    static const std::regex length("Content-Length: ([0-9]+)\r\n");
    std::string out;
    for (size_t start = 0; start < answers.size();) {
        const size_t headEnd = answers.find("\r\n\r\n", start);
        if (headEnd == std::string::npos)
            return out + answers.substr(start);
        std::string head = answers.substr(start, headEnd + 4 - start);
        std::smatch found;
        const size_t bodyLength = std::regex_search(head, found, length) ? std::stoul(found[1]) : 0;
        std::string body = answers.substr(headEnd + 4, bodyLength);
        start = headEnd + 4 + bodyLength;
        if (head.find("Content-Encoding: gzip\r\n") != std::string::npos) {
            body = test::gunzipped(body).value_or("not gzip");
            head =
                std::regex_replace(head, length, "Content-Length: " + std::to_string(body.size()) + "\r\n");
        }
        out += head + body;
    }
    return out;
}

} // namespace

class ServiceConnectionsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::ServiceFixture> m_service;

private Q_SLOTS:
    void initTestCase() { m_service = std::make_unique<test::ServiceFixture>(); }

    void rangeHeadersAreIgnored_data()
    {
        QTest::addColumn<QString>("range");
        QString many = u"bytes=0-"_s;
        for (int i = 0; i < 400; ++i)
            many += u",0-"_s;
        QTest::newRow("one range") << "bytes=0-0";
        QTest::newRow("many overlapping ranges") << many;
        QTest::newRow("suffix range") << "bytes=-5";
        QTest::newRow("malformed") << "bytes=abc";
    }

    void rangeHeadersAreIgnored()
    {
        QFETCH(QString, range);
        test::RawConnection connection(m_service->port());
        QVERIFY(connection.send(
            "GET /api/v1/vozurive/doctors?keyword=care&max_rows=5 HTTP/1.1\r\nHost: x\r\nRange: "
            + range.toStdString() + "\r\n\r\n"));
        const auto response = connection.readResponse();
        QVERIFY(response.has_value());
        QCOMPARE(response->status, 200);
        QCOMPARE(response->header("content-type"), std::string("application/json"));
        QVERIFY(!response->headers.count("content-range"));
        const Json body = bodyOf(*response);
        QVERIFY(body.is_object());
        QCOMPARE(body["matches"].size(), size_t(5));
    }

    void answersAreCompressedWithGzipOnly_data()
    {
        QTest::addColumn<std::string>("acceptEncoding");
        QTest::addColumn<std::string>("contentEncoding");
        QTest::newRow("what Qt offers") << std::string("gzip, deflate, br") << std::string("gzip");
        QTest::newRow("gzip") << std::string("gzip") << std::string("gzip");
        QTest::newRow("brotli only") << std::string("br") << std::string();
        QTest::newRow("deflate and brotli") << std::string("deflate, br") << std::string();
        QTest::newRow("identity") << std::string("identity") << std::string();
    }

    // Brotli as the HTTP library does it takes seconds for a large answer; gzip is used instead,
    // and the answer is the same once decompressed.
    void answersAreCompressedWithGzipOnly()
    {
        QFETCH(std::string, acceptEncoding);
        QFETCH(std::string, contentEncoding);
        const std::string path = "/api/v1/vozurive/doctors/options";
        test::RawConnection connection(m_service->port());
        QVERIFY(
            connection.send("GET " + path + " HTTP/1.1\r\nAccept-Encoding: " + acceptEncoding + "\r\n\r\n"));
        const auto response = connection.readResponse();
        QVERIFY(response.has_value());
        QCOMPARE(response->status, 200);
        QCOMPARE(response->header("content-encoding"), contentEncoding);
        QCOMPARE(response->header("content-type"), std::string("application/json"));
        const auto decoded =
            m_service->get(QString::fromStdString(path), { { "Accept-Encoding", acceptEncoding } });
        QCOMPARE(decoded.body, m_service->get(QString::fromStdString(path)).body);
        QVERIFY(bodyOf({ 200, {}, decoded.body }).is_object());
    }

    // As the client asks: Qt offers "gzip, deflate" and decompresses what comes. A doctor search
    // asked again and again, whose duration changes while the rest of it is compressed once,
    // decompresses (zlib checking the CRC-32 and length) to the plain answer with a duration of
    // its own.
    void compressedSearchesDecompressToThePlainAnswer()
    {
        const std::string target = "/api/v1/vozurive/doctors?max_rows=240&max_radius_miles=5000&keyword=a";
        QNetworkAccessManager network;
        std::set<std::string> durations;
        for (int round = 0; round < 8; ++round) {
            test::RawConnection plainConnection(m_service->port());
            QVERIFY(plainConnection.send("GET " + target + " HTTP/1.1\r\n\r\n"));
            const auto plain = plainConnection.readResponse();
            QVERIFY(plain && plain->status == 200 && plain->header("content-encoding").empty());
            QVERIFY(plain->body.size() > 100000);

            std::unique_ptr<QNetworkReply> reply(
                network.get(QNetworkRequest(QUrl(m_service->baseUrl() + QString::fromStdString(target)))));
            QSignalSpy finished(reply.get(), &QNetworkReply::finished);
            QVERIFY(finished.wait(10000));
            QCOMPARE(reply->error(), QNetworkReply::NoError);
            QCOMPARE(reply->rawHeader("Content-Encoding"), QByteArray("gzip"));
            const std::string decompressed = reply->readAll().toStdString();
            QCOMPARE(withoutDuration(decompressed), withoutDuration(plain->body));

            test::RawConnection gzipConnection(m_service->port());
            QVERIFY(
                gzipConnection.send("GET " + target + " HTTP/1.1\r\nAccept-Encoding: gzip, deflate\r\n\r\n"));
            const auto compressed = gzipConnection.readResponse();
            QVERIFY(compressed && compressed->status == 200);
            QCOMPARE(compressed->header("content-encoding"), std::string("gzip"));
            const auto gunzipped = test::gunzipped(compressed->body);
            QVERIFY(gunzipped);
            QCOMPARE(withoutDuration(*gunzipped), withoutDuration(plain->body));

            const Json answer = Json::parse(decompressed, nullptr, false);
            QVERIFY(answer.is_object() && answer["duration"].is_string());
            durations.insert(answer["duration"].get<std::string>());
        }
        QVERIFY2(durations.size() > 1, "each answer tells its own duration");
    }

    void refusedRequestsAnswerJson_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        QTest::newRow("unknown method") << QByteArray("BREW /healthz HTTP/1.1\r\nHost: x\r\n\r\n") << 400;
        QTest::newRow("unknown path") << QByteArray("GET /nowhere HTTP/1.1\r\nHost: x\r\n\r\n") << 404;
        QTest::newRow("address too long") << "GET /" + QByteArray(9000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n"
                                          << 414;
        QTest::newRow("header too large") << "GET /healthz HTTP/1.1\r\nX-Padding: " + QByteArray(20000, 'a')
                + "\r\n\r\n" << 431;
        QTest::newRow("post") << QByteArray(
            "POST /api/v1/vozurive/doctors HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\n\r\nabc")
                              << 405;
        QTest::newRow("delete") << QByteArray("DELETE /healthz HTTP/1.1\r\nHost: x\r\n\r\n") << 405;
        // Lines end with CR LF; the HTTP library would never answer these.
        QTest::newRow("bare LF line ends") << QByteArray("GET /healthz HTTP/1.1\nHost: x\n\n") << 400;
        QTest::newRow("bare LF after the request line")
            << QByteArray("GET /healthz HTTP/1.1\nHost: x\r\n\r\n") << 400;
        QTest::newRow("bare LF in a field") << QByteArray("GET /healthz HTTP/1.1\r\nHost: x\n\r\n") << 400;
        QTest::newRow("body too large")
            << "POST /api/v1/vozurive/doctors HTTP/1.1\r\nHost: x\r\nContent-Length: 100000\r\n\r\n"
                + QByteArray(100000, 'a')
            << 413;
    }

    void refusedRequestsAnswerJson()
    {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        test::RawConnection connection(m_service->port());
        QVERIFY(connection.send(request.toStdString()));
        const auto response = connection.readResponse();
        QVERIFY(response.has_value());
        QCOMPARE(response->status, status);
        QCOMPARE(response->header("content-type"), std::string("application/json"));
        const Json body = bodyOf(*response);
        QVERIFY(body.is_object() && body["error"].is_string() && body["message"].is_string());
        QCOMPARE(body["status"], Json(status));
    }

    void bodiesThatAreNotReadAreDropped_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("moreBody"); // bytes of the body sent after the answer
        QTest::addColumn<bool>("keptAlive");
        const QByteArray get = "GET /healthz HTTP/1.1\r\nHost: x\r\n";
        QTest::newRow("small body") << get + "Content-Length: 5\r\n\r\nhello" << 0 << true;
        QTest::newRow("chunked body") << get + "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n"
                                      << 0 << false;
        QTest::newRow("large body still arriving")
            << get + "Content-Length: 1000000\r\n\r\n" + QByteArray(100000, 'a') << 400000 << false;
    }

    // A GET's body is not read by the answer. One that has arrived whole is dropped and the
    // connection serves the next request; after any other the connection ends, without a reset
    // that could destroy the answer, however much of the body is still coming.
    void bodiesThatAreNotReadAreDropped()
    {
        QFETCH(QByteArray, request);
        QFETCH(int, moreBody);
        QFETCH(bool, keptAlive);
        test::RawConnection connection(m_service->port());
        QVERIFY(connection.send(request.toStdString()));
        const auto response = connection.readResponse();
        QVERIFY(response.has_value());
        QCOMPARE(response->status, 200);
        QCOMPARE(bodyOf(*response)["status"], Json("ok"));
        if (keptAlive) {
            QVERIFY(connection.send("GET /healthz HTTP/1.1\r\nConnection: close\r\n\r\n"));
            const auto next = connection.readResponse();
            QVERIFY(next.has_value());
            QCOMPARE(next->status, 200);
        } else {
            QCOMPARE(response->header("connection"), std::string("close"));
        }
        if (moreBody > 0) {
            QVERIFY(connection.send(std::string(size_t(moreBody), 'a')));
            std::this_thread::sleep_for(100ms);
        }
        QVERIFY(connection.closedByService(2s));
        QVERIFY(!connection.reset());
    }

    void healthAnswersWhileSlowClientsHoldConnections()
    {
        // Two workers and 64 connections that never finish a request: 32 sent nothing, 32 send a
        // request head a line at a time.
        service::ServerSettings settings;
        settings.connections.workers = 2;
        test::ServiceFixture service(20, 5, settings);
        std::vector<std::unique_ptr<test::RawConnection>> held;
        for (int i = 0; i < 64; ++i) {
            held.push_back(std::make_unique<test::RawConnection>(service.port()));
            QVERIFY(held.back()->connected());
            if (i % 2)
                QVERIFY(held.back()->send("GET /healthz HTTP/1.1\r\nHost: x\r\n"));
        }
        for (int round = 0; round < 3; ++round) {
            for (size_t i = 1; i < held.size(); i += 2)
                held[i]->send("X-Slow: 1\r\n");
            httplib::Client client("127.0.0.1", service.port());
            client.set_connection_timeout(2);
            client.set_read_timeout(2);
            const auto health = client.Get("/healthz");
            QVERIFY(health);
            QCOMPARE(health->status, 200);
        }
    }

    void slowAndIdleConnectionsAreClosed()
    {
        service::ServerSettings settings;
        settings.connections.workers = 2;
        settings.connections.idleTimeout = 300ms;
        settings.connections.requestTimeout = 600ms;
        test::ServiceFixture service(20, 5, settings);

        test::RawConnection idle(service.port());
        test::RawConnection keptAlive(service.port());
        QVERIFY(keptAlive.send("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n"));
        QCOMPARE(keptAlive.readResponse()->status, 200);
        test::RawConnection slow(service.port());
        QVERIFY(slow.send("GET /healthz HTTP/1.1\r\n"));
        // A line every 100 ms keeps the slow one busy but never finishes its request.
        const auto started = std::chrono::steady_clock::now();
        while (!slow.ended() && std::chrono::steady_clock::now() - started < 3s) {
            slow.send("X-Slow: 1\r\n");
            QVERIFY(slow.read(100ms).empty());
        }
        QVERIFY2(slow.ended(), "a request that never arrives whole is dropped");
        QVERIFY(idle.closedByService(2s));
        QVERIFY(keptAlive.closedByService(2s));
    }

    void nextRequestIsAnsweredHoweverItArrives_data()
    {
        QTest::addColumn<int>("pauseMs"); // before the next request, after the answer
        QTest::addColumn<int>("splitAt"); // the next request is sent in two parts; 0: whole
        QTest::addColumn<int>("gapMs"); // between the parts
        QTest::newRow("at once, whole") << 0 << 0 << 0;
        QTest::newRow("at once, the rest later") << 0 << 20 << 50;
        QTest::newRow("later, whole") << 30 << 0 << 0;
        QTest::newRow("later, in two parts") << 30 << 20 << 50;
    }

    // A worker waits a moment for a kept-alive connection's next request before handing it to
    // the poll thread: the request is answered whichever of them takes it.
    void nextRequestIsAnsweredHoweverItArrives()
    {
        QFETCH(int, pauseMs);
        QFETCH(int, splitAt);
        QFETCH(int, gapMs);
        test::RawConnection connection(m_service->port());
        const std::string request = "GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n";
        QVERIFY(connection.send(request));
        QCOMPARE(connection.readResponse()->status, 200);
        for (int round = 0; round < 3; ++round) {
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
            if (splitAt == 0) {
                QVERIFY(connection.send(request));
            } else {
                QVERIFY(connection.send(request.substr(0, size_t(splitAt))));
                std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
                QVERIFY(connection.send(request.substr(size_t(splitAt))));
            }
            const auto answer = connection.readResponse();
            QVERIFY(answer);
            QCOMPARE(answer->status, 200);
            QCOMPARE(bodyOf(*answer)["status"], Json("ok"));
        }
    }

    // Plain GETs of the service's paths are read and answered without the HTTP library, also when
    // they accept gzip as the client does; a field the library would read ("Content-Length: 0", an
    // empty body) sends the same request through the library. The answers are the same bytes, up
    // to the time a search took, once their bodies are decompressed: the library compresses with
    // zlib, the service's own answers are compressed with libdeflate.
    void plainRequestsAreAnsweredAsTheLibraryWould_data()
    {
        const std::string doctor(m_service->server().dataset().doctors.front().id);
        QTest::addColumn<std::string>("request");
        QTest::newRow("health") << std::string("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n");
        QTest::newRow("typeahead") << std::string(
            "GET /api/v1/vozurive/typeahead?keyword=car+d&max_rows=3&latitude=33.8 HTTP/1.1\r\n\r\n");
        QTest::newRow("search") << std::string(
            "GET /api/v1/vozurive/doctors?keyword=c%61re&max_rows=2 HTTP/1.1\r\nUser-Agent: t\r\n\r\n");
        QTest::newRow("options") << std::string("GET /api/v1/vozurive/locations/options HTTP/1.1\r\n\r\n");
        QTest::newRow("detail") << "GET /api/v1/vozurive/detail?id=" + doctor + " HTTP/1.1\r\n\r\n";
        QTest::newRow("no such doctor") << std::string("GET /api/v1/vozurive/detail?id=0 HTTP/1.1\r\n\r\n");
        QTest::newRow("places") << std::string(
            "GET /api/v1/vozurive/places?keyword=L%C3%B3ng+b HTTP/1.1\r\n\r\n");
        QTest::newRow("places without keyword")
            << std::string("GET /api/v1/vozurive/places?keyword=+ HTTP/1.1\r\n\r\n");
        QTest::newRow("bad parameter")
            << std::string("GET /api/v1/vozurive/typeahead?keyword=a&=x&&max_rows=x HTTP/1.1\r\n\r\n");
        QTest::newRow("repeated parameter")
            << std::string("GET /api/v1/vozurive/doctors?max_rows=1&max_rows=2 HTTP/1.1\r\n\r\n");
        QTest::newRow("closing") << std::string("GET /healthz HTTP/1.1\r\nConnection: close\r\n\r\n");
        const std::string client = "Accept-Encoding: gzip, deflate\r\nAccept-Language: en-US,*\r\n\r\n";
        QTest::newRow("health, compressed") << "GET /healthz HTTP/1.1\r\nHost: x\r\n" + client;
        QTest::newRow("options, compressed") << "GET /api/v1/vozurive/doctors/options HTTP/1.1\r\n" + client;
        QTest::newRow("places, compressed") << "GET /api/v1/vozurive/places?keyword=9 HTTP/1.1\r\n" + client;
        QTest::newRow("bad parameter, compressed")
            << "GET /api/v1/vozurive/typeahead?keyword=a&max_rows=x HTTP/1.1\r\n" + client;
        QTest::newRow("search, compressed")
            << "GET /api/v1/vozurive/doctors?keyword=care&max_rows=40 HTTP/1.1\r\n" + client;
        QTest::newRow("detail, compressed")
            << "GET /api/v1/vozurive/detail?id=" + doctor + " HTTP/1.1\r\n" + client;
    }

    void plainRequestsAreAnsweredAsTheLibraryWould()
    {
        QFETCH(std::string, request);
        const auto withField = [](std::string bytes, const std::string &field) {
            return bytes.insert(bytes.size() - 2, field + "\r\n");
        };
        // Twice on one connection, so that the second answer follows the first as it would; the
        // service closes the connection after the second. Returns the answers and the log lines.
        const auto answerTo = [&](const std::string &bytes) {
            const size_t logged = m_service->log().size();
            test::RawConnection connection(m_service->port());
            connection.send(bytes + withField(bytes, "Connection: close"));
            // A search answer tells how long it took; so does the log line.
            const std::string answers = withoutDuration(withBodiesDecompressed(connection.read(5s)));
            std::vector<std::string> log = m_service->log();
            log.erase(log.begin(), log.begin() + qsizetype(logged));
            for (std::string &line : log)
                line = line.substr(0, line.rfind(' ', line.size() - 4));
            return std::pair { answers, log };
        };
        const auto plain = answerTo(request);
        QVERIFY(plain.first.starts_with("HTTP/1.1 "));
        QVERIFY(!plain.second.empty());
        QCOMPARE(answerTo(withField(request, "Content-Length: 0")), plain);
    }

    void keptAliveConnectionsAnswerPipelinedRequests()
    {
        test::RawConnection connection(m_service->port());
        QVERIFY(connection.send("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n"
                                "GET /nowhere HTTP/1.1\r\nHost: x\r\n\r\n"
                                "GET /api/v1/vozurive/doctors?keyword=care&max_rows=2 HTTP/1.1\r\nHost: x\r\n"
                                "Connection: close\r\n\r\n"));
        const auto first = connection.readResponse();
        const auto second = connection.readResponse();
        const auto third = connection.readResponse();
        QVERIFY(first && second && third);
        QCOMPARE(first->status, 200);
        QCOMPARE(bodyOf(*first)["status"], Json("ok"));
        QCOMPARE(second->status, 404);
        QCOMPARE(third->status, 200);
        QCOMPARE(bodyOf(*third)["matches"].size(), size_t(2));
        QCOMPARE(third->header("connection"), std::string("close"));
        QVERIFY(connection.closedByService(2s));
    }

    void stopClosesIdleConnectionsAndFinishesRequestsInFlight()
    {
        test::ServiceFixture service(2000, 300);
        test::RawConnection idle(service.port());
        QVERIFY(idle.send("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n"));
        QCOMPARE(idle.readResponse()->status, 200);

        // A request whose body a worker is still reading, and a large answer that a client takes
        // slowly.
        test::RawConnection sending(service.port());
        QVERIFY(sending.send(
            "POST /healthz HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n"));
        test::RawConnection slowReader(service.port(), 4096);
        QVERIFY(slowReader.send(
            "GET /api/v1/vozurive/doctors?keyword=care&max_rows=1000 HTTP/1.1\r\nHost: x\r\n\r\n"));
        QVERIFY(!slowReader.read(5s, 16).empty()); // its answer has begun (slow in instrumented builds)

        service.server().stop();
        QVERIFY2(idle.closedByService(1s), "an idle connection is closed at once");
        QVERIFY2(!test::RawConnection(service.port()).connected(), "no connection is accepted");
        QVERIFY2(!service.ended(300ms), "the service waits for the request being read");

        QVERIFY(sending.send("0\r\n\r\n"));
        const auto refused = sending.readResponse();
        QVERIFY(refused.has_value());
        QCOMPARE(refused->status, 405);
        QVERIFY(sending.closedByService(2s));

        const std::string rest = slowReader.read(10s);
        QVERIFY(slowReader.ended());
        const size_t bodyStart = rest.find("\r\n\r\n");
        QVERIFY(bodyStart != std::string::npos);
        const Json body = Json::parse(rest.substr(bodyStart + 4), nullptr, false);
        QVERIFY2(body.is_object() && body["matches"].size() > 500, "the answer arrives whole");
        QVERIFY(service.ended(5s));
        QCOMPARE(service.stop(), std::optional<bool>(true));
    }

    void stopBeforeOrWhileStartingIsKept()
    {
        const service::DatasetDraft dataset = service::DatasetGenerator().generate(10, 2);
        service::ServerSettings settings;
        settings.connections.workers = 1;
        // Stopped before running: run() returns at once. Stopped while starting: run() ends too.
        for (int round = 0; round < 20; ++round) {
            service::SearchServer server(service::Dataset::build(dataset), [](const std::string &) {});
            server.bind("127.0.0.1", 0, settings);
            if (round == 0)
                server.stop();
            auto running = std::async(std::launch::async, [&] { return server.run(); });
            server.stop();
            QVERIFY2(running.wait_for(5s) == std::future_status::ready, qPrintable(QString::number(round)));
            QVERIFY(running.get());
        }
    }
};

QTEST_GUILESS_MAIN(ServiceConnectionsTest)
#include "tst_ServiceConnections.moc"
