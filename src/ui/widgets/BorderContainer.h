#pragma once

#include <QMargins>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace vozurive {

// The box of one piece of screen: the child with optional margin, padding, fixed height and width,
// a maximum height, a debug label naming it, and an optional debug outline. A container given a
// builder builds its child itself; when that build fails, the error is logged and the container
// shows "Render error for <label>, message <error>" in the child's place.
class BorderContainer : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        QMargins padding;
        QMargins margin;
        std::optional<int> height;
        std::optional<int> width;
        std::optional<int> maxHeight;
        bool drawBorder = false;
    };

    using Builder = std::function<QWidget *()>;

    BorderContainer(const QString &debugLabel, QWidget *child, const Options &options,
                    QWidget *parent = nullptr);
    BorderContainer(const QString &debugLabel, QWidget *child, QWidget *parent = nullptr);
    BorderContainer(const QString &debugLabel, const Builder &build, const Options &options,
                    QWidget *parent = nullptr);

    const QString &debugLabel() const { return m_debugLabel; }
    const Options &options() const { return m_options; }
    QWidget *child() const { return m_child; }
    // True when the build failed and the error text stands in the child's place.
    bool failed() const { return m_failed; }

    // The text shown in place of a piece of screen whose build failed.
    static QString renderErrorText(const QString &debugLabel, const QString &message);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setUp(QWidget *child);

    QString m_debugLabel;
    Options m_options;
    QWidget *m_child = nullptr;
    bool m_failed = false;
};

} // namespace vozurive
