#pragma once

#include "ui/widgets/BoxDecoration.h"
#include "ui/widgets/Semantics.h"

#include <QFont>
#include <optional>

namespace vozurive {

class TextBlock;

// A heading: the text in bold at the font size, aligned left and vertically centred, limited to
// `maxLines` lines (cut with an ellipsis, or left visible), in a box with an optional decoration
// and `padding` units of space left and right and half of it above and below. Read as one heading
// node labelled `semanticLabel`, or the text itself.
class SectionHeading : public Semantics
{
    Q_OBJECT

public:
    struct Options
    {
        std::optional<BoxDecoration> decoration;
        qreal fontSize = 14;
        int maxLines = 1;
        bool ellipsis = false; // false: overflow stays visible (the text wraps on)
        int padding = 0;
        QString semanticLabel;
    };

    SectionHeading(const QString &text, const Options &options, QWidget *parent = nullptr);
    explicit SectionHeading(const QString &text, QWidget *parent = nullptr);

    QString text() const;
    TextBlock *textBlock() const { return m_text; }

    // Bold text (weight 700) of the size.
    static QFont sectionHeadingStyle(qreal fontSize = 14);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TextBlock *m_text;
    std::optional<BoxDecoration> m_decoration;
};

} // namespace vozurive
