#pragma once

#include "core/log/VozuriveError.h"

#include <QNetworkReply>
#include <QString>

namespace vozurive {

// A failed HTTP request: no connection, a cancelled or broken transfer, or a status outside 200 to
// 299. The message is the error type's name, a blank and the error's text.
class HttpError : public VozuriveError
{
public:
    HttpError(QNetworkReply::NetworkError code, const QString &text,
              SourceLocation where = SourceLocation::current());

    QNetworkReply::NetworkError code() const { return m_code; }
    // The error type's name, such as "InternalServerError".
    static QString typeName(QNetworkReply::NetworkError code);

private:
    QNetworkReply::NetworkError m_code;
};

} // namespace vozurive
