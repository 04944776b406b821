#pragma once

#include <QString>

class QLabel;

namespace vozurive {

// A paragraph of a page: plain text (never markup) at the body size, wrapped to the width it has.
QLabel *bodyText(const QString &text = {});

} // namespace vozurive
