/*
 * Shows the result of a search as one wrapping sentence whose variable parts are buttons, followed
 * by the filter controls. The constructor builds the pieces once and forwards each click as a
 * signal; the header itself changes nothing in the search. setStatus() then rewrites texts and
 * visibility from a Status, and text() reads the sentence back from the pieces that are not
 * hidden. Layout margins and painting work together: the strip keeps to the readable column while
 * the background spans the full width.
 */
#include "ui/search/SearchStatusHeader.h"

#include "ui/style/ColorScheme.h"
#include "ui/style/MaterialIcons.h"
#include "ui/style/Theme.h"
#include "ui/widgets/FlowLayout.h"
#include "ui/widgets/FocusRing.h"
#include "ui/widgets/ReadableColumn.h"
#include "ui/widgets/Semantics.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

constexpr qreal headerTextSize = 12;

QPushButton *linkButton(bool underline, QWidget *parent = nullptr)
{
    auto *button = new QPushButton(parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    QFont font = Theme::font(headerTextSize, QFont::Bold);
    font.setUnderline(underline);
    button->setFont(font);
    // The colours are written into the style sheet's text, so a change of scheme needs the whole
    // string built again. An underlined button gets the link colour, a plain one the colour of
    // strong text.
    ColorScheme::follow(button, [button, underline] {
        button->setStyleSheet(u"QPushButton { border: none; padding: 0px; margin: 0px; color: %1;"
                              " background: transparent; }"
                              "QPushButton:focus { background: %2; }"_s.arg(
                                  Theme::css(underline ? Theme::linkBlue : Theme::strongText),
                                  Theme::css(Theme::color(Theme::brandBlue, 40))));
    });
    return button;
}

QLabel *plainText(const QString &text, QWidget *parent = nullptr)
{
    auto *label = new QLabel(text, parent);
    // Without this QLabel guesses the format, and a text that looks like markup would be rendered
    // instead of shown as it is.
    label->setTextFormat(Qt::PlainText);
    label->setFont(Theme::font(headerTextSize, QFont::Bold));
    return label;
}

} // namespace

// The pieces are created without a parent; adding them to the layouts below gives them one, and
// with it an owner.
SearchStatusHeader::SearchStatusHeader(QWidget *parent)
    : QWidget(parent)
    , m_node(new Semantics)
    , m_count(linkButton(false))
    , m_within(plainText({}))
    , m_radius(linkButton(true))
    , m_orderedBy(plainText(u" ordered by "_s))
    , m_sort(linkButton(true))
    , m_filter(linkButton(true))
    , m_clearFilters(new QToolButton)
{
    m_node->setContainer(true);
    auto *strip = new QWidget;
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(8, 4, 4, 4);
    row->setSpacing(6);

    auto *run = new QWidget;
    auto *flow = new FlowLayout(run);
    // The count and the plain texts are already in the strip's label; the links keep their own.
    flow->addWidget(Semantics::hidden(m_count));
    flow->addWidget(Semantics::hidden(m_within));
    flow->addWidget(m_radius);
    flow->addWidget(Semantics::hidden(m_orderedBy));
    flow->addWidget(m_sort);
    row->addWidget(run, 1);

    m_filter->setIcon(MaterialIcons::icon(u"filter_list"_s, Theme::color(Theme::linkBlue)));
    m_filter->setLayoutDirection(Qt::RightToLeft); // the icon after the text
    ColorScheme::follow(m_clearFilters, [this] {
        m_clearFilters->setIcon(MaterialIcons::icon(u"filter_list_off"_s, Theme::color(Theme::linkBlue)));
    });
    m_clearFilters->setAutoRaise(true);
    m_clearFilters->setCursor(Qt::PointingHandCursor);
    m_clearFilters->setAccessibleName(u"Clear filters"_s);
    m_clearFilters->setToolTip(u"Clear filters"_s);
    FocusRing::attach(m_clearFilters);
    row->addWidget(m_filter, 0, Qt::AlignVCenter);
    row->addWidget(m_clearFilters, 0, Qt::AlignVCenter);

    m_node->setContent(strip);
    auto *layout = new QVBoxLayout(this);
    // The bottom pixel stays free for the line that paintEvent() draws there; resizeEvent() must
    // keep the same margin.
    layout->setContentsMargins(0, 0, 0, 1);
    layout->addWidget(m_node);

    connect(m_count, &QPushButton::clicked, this, &SearchStatusHeader::countTapped);
    connect(m_radius, &QPushButton::clicked, this, &SearchStatusHeader::radiusTapped);
    connect(m_sort, &QPushButton::clicked, this, &SearchStatusHeader::sortTapped);
    connect(m_filter, &QPushButton::clicked, this, &SearchStatusHeader::filterTapped);
    connect(m_clearFilters, &QToolButton::clicked, this, &SearchStatusHeader::clearFiltersTapped);
}

void SearchStatusHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QRect column = readableColumn(rect());
    // QRect::right() is left + width - 1, hence the extra 1: in a header 1000 wide, a column from
    // 100 with width 800 has right() 899, which leaves 100 on each side.
    layout()->setContentsMargins(column.left(), 0, width() - column.right() - 1, 1);
}

// 0 gives "Apply Filters", 1 gives "1 Filter" and 3 gives "3 Filters".
QString SearchStatusHeader::filterButtonText(int filterCount)
{
    if (filterCount == 0)
        return u"Apply Filters"_s;
    return QString::number(filterCount) + (filterCount == 1 ? u" Filter"_s : u" Filters"_s);
}

// Every piece is set again on each call, so nothing from an earlier status has to be cleared
// first. With 1 match, "doctors", a radius of 25 and the sort text "distance", the pieces read "1
// doctor within 25 mi ordered by distance". The spaces between words belong to the plain texts,
// not to the buttons.
void SearchStatusHeader::setStatus(const Status &status)
{
    const bool one = status.matchCount == 1;
    QString kind = status.searchType;
    // Drops the last letter, whatever it is, so searchType must be a plural made by adding one
    // letter. Zero matches keep the plural.
    if (one)
        kind.chop(1); // "doctors" → "doctor"
    m_count->setText(QString::number(status.matchCount));
    m_within->setText(u" "_s + kind + u" within "_s);

    m_radius->setVisible(status.radiusMiles.has_value());
    if (status.radiusMiles)
        m_radius->setText(QString::number(*status.radiusMiles) + u" mi"_s);
    // The visible text is only a distance such as "25 mi", so the accessible name says what the
    // button is for. It uses searchType, which stays plural even for one match.
    m_radius->setAccessibleName(u"Search for "_s + status.searchType + u" within a specific range"_s);

    m_orderedBy->setVisible(status.matchCount > 0);
    m_sort->setVisible(status.matchCount > 0 && status.sortDescription.has_value());
    if (status.sortDescription)
        m_sort->setText(*status.sortDescription);
    m_sort->setAccessibleName(u"Order "_s + status.searchType + u" by a specific criteria"_s);

    const bool offerFilters = status.matchCount > 0 && status.offerFilters;
    m_filter->setVisible(offerFilters);
    m_filter->setText(filterButtonText(status.filterCount));
    // The icon marks the button only while no filter is set; after that the count takes its place
    // and the clear button appears beside it.
    m_filter->setIcon(status.filterCount == 0
                          ? MaterialIcons::icon(u"filter_list"_s, Theme::color(Theme::linkBlue))
                          : QIcon());
    m_clearFilters->setVisible(offerFilters && status.filterCount > 0);

    // The label comes ready-made from the caller and stands in for the count and plain texts
    // hidden from assistive technology, so it must agree with them.
    m_node->setLabel(status.accessibleLabel);
}

QString SearchStatusHeader::text() const
{
    QString text;
    for (const QWidget *piece : { static_cast<QWidget *>(m_count), static_cast<QWidget *>(m_within),
                                  static_cast<QWidget *>(m_radius), static_cast<QWidget *>(m_orderedBy),
                                  static_cast<QWidget *>(m_sort) }) {
        // isHidden() reports whether the piece itself was hidden, so the sentence is right even
        // before the header is on screen, when isVisible() would be false for every piece.
        if (piece->isHidden())
            continue;
        // A piece that is not a button is cast to QLabel unchecked, so the list above may hold
        // only these two kinds.
        if (const auto *button = qobject_cast<const QPushButton *>(piece))
            text += button->text();
        else
            text += static_cast<const QLabel *>(piece)->text();
    }
    return text;
}

void SearchStatusHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::color(Theme::headerGreyBlue));
    // Drawn after the background, which would otherwise cover this one-pixel line along the bottom
    // edge.
    painter.fillRect(QRect(0, height() - 1, width(), 1), Theme::color(Theme::outlineGrey));
}

} // namespace vozurive
