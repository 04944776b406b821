#pragma once

#include <QScrollArea>
#include <functional>

class QVBoxLayout;

namespace vozurive {

// A scrolling column of sections, each under its own heading. The heading of the section under the
// top edge stays pinned there while its section scrolls beneath it, and the next heading pushes it
// away. The list can always be scrolled. The controls in its sections are its Tab stops; the list
// itself takes focus only when clicked.
class PinnedHeaderList : public QScrollArea
{
    Q_OBJECT

public:
    // Makes one heading widget for the text; called for the heading in the list and for the pinned
    // copy at the top.
    using HeadingFactory = std::function<QWidget *(const QString &text, QWidget *parent)>;

    explicit PinnedHeaderList(HeadingFactory makeHeading, QWidget *parent = nullptr);

    // Adds a heading (none when the text is null) and the section under it.
    void addSection(const QString &heading, QWidget *section);
    // Adds `heading` as the heading of the sections that follow, pinned under `text`.
    void addHeadingWidget(const QString &text, QWidget *heading);
    // Adds a widget without a heading.
    void addWidget(QWidget *widget);
    void addSpacing(int height);

    // The text of the heading pinned at the top, empty when none is.
    QString pinnedHeading() const;

protected:
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updatePinned();

    struct Heading
    {
        QString text;
        QWidget *widget;
    };

    HeadingFactory m_makeHeading;
    QWidget *m_content;
    QVBoxLayout *m_column;
    QList<Heading> m_headings;
    QWidget *m_pinned = nullptr;
    QString m_pinnedText;
};

} // namespace vozurive
