#pragma once

#include "RecordingUrlLauncher.h"
#include "core/json/Json.h"
#include "core/services/NetworkManager.h"
#include "core/settings/AppSettings.h"
#include "support/Fixtures.h"
#include "support/ScriptedHttpServer.h"
#include "ui/app/AppContext.h"
#include "ui/app/PageRequests.h"
#include "ui/shell/Navigator.h"
#include "ui/shell/PageRouter.h"

#include <QAccessible>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace vozurive::test {

// A fixture by its path below tests/fixtures.
inline Json fixture(const QString &name)
{
    return fixtureJson(name);
}

// What a result card needs around it: a window with a page navigator and its router, whose home page is a
// plain widget, a network manager, a recording launcher, and a scripted service.
struct CardFixture
{
    ScriptedHttpServer server;
    NetworkManager http;
    RecordingUrlLauncher launcher;
    Navigator navigator;
    PageRequests pages;
    AppSettings settings { QString() };
    AppContext context;
    PageRouter router { &navigator, &pages, context };
    QWidget *home = new QWidget;

    CardFixture()
    {
        waitUntilServing();
        navigator.push(home);
        settings.setServiceUrl(server.baseUrl());
        context.settings = &settings;
        context.http = &http;
        context.pages = &pages;
        context.launcher = &launcher;
    }

    // The scripted server cannot be stopped before its accept loop runs (it would never end), so
    // one request is answered before a test goes on.
    void waitUntilServing()
    {
        QNetworkReply *reply = http.get(QNetworkRequest(QUrl(server.baseUrl() + u"/ready"_s)));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        reply->deleteLater();
        server.clearRequests();
    }
};

inline QAccessibleInterface *accessible(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

// The names of a node's accessible children, in order.
inline QStringList childNames(QWidget *widget)
{
    QStringList names;
    QAccessibleInterface *iface = accessible(widget);
    for (int i = 0; i < iface->childCount(); ++i)
        names.append(iface->child(i)->text(QAccessible::Name));
    return names;
}

} // namespace vozurive::test
