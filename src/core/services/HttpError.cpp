/*
 * Builds the error's message from the enum key that Qt's meta-object system holds for the code.
 */
#include "core/services/HttpError.h"

#include <QMetaEnum>

namespace vozurive {

HttpError::HttpError(QNetworkReply::NetworkError code, const QString &text, SourceLocation where)
    : VozuriveError(typeName(code) + u' ' + text, where)
    , m_code(code)
{ }

QString HttpError::typeName(QNetworkReply::NetworkError code)
{
    // A value the enum does not define gives an empty name.
    return QString::fromLatin1(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(code));
}

} // namespace vozurive
