#pragma once

#include <QStringList>
#include <QWidget>

namespace vozurive {

// A column of bullet points, one per text, in order, each with a padding of 2.
class BulletList : public QWidget
{
    Q_OBJECT

public:
    explicit BulletList(const QStringList &texts, QWidget *parent = nullptr);
};

} // namespace vozurive
