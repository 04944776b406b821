/*
 * Builds a check box row in which the inner QCheckBox holds the state. Mouse, keyboard and
 * accessibility taps all end in its click(), so they share one path: toggled updates the state
 * announced by the row, and clicked is passed on as changed. The value is set before these
 * connections exist, so construction reports nothing.
 */
#include "ui/widgets/CheckBoxTile.h"

#include "core/log/CustomLogger.h"
#include "ui/widgets/FocusRing.h"
#include "ui/widgets/TextBlock.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace vozurive {

using namespace Qt::StringLiterals;

CheckBoxTile::CheckBoxTile(const Options &options, QWidget *parent)
    : Semantics(parent)
    , m_box(new QCheckBox(this))
{
    if (options.image && !options.label)
        clog().info(u"using label widget"_s);
    // A count without a label is drawn but not announced.
    const bool announceCounts = options.label.has_value() && options.showCount;
    if (!announceCounts)
        clog().info(u"displayCounts: false"_s);
    // Label "Open" with count 3 reads "Open,, 3 matches".
    setLabel(announceCounts ? *options.label + u",, "_s + QString::number(options.count) + u" matches"_s
                            : options.label.value_or(QString()));
    setExcludeSemantics(true);
    setChecked(options.value);
    setCursor(Qt::PointingHandCursor);
    // The row is the one control: the box inside is drawn and clickable but takes no focus.
    setFocusPolicy(Qt::StrongFocus);
    FocusRing::attach(this);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 4, 0);
    row->setSpacing(4);
    m_box->setChecked(options.value);
    m_box->setFocusPolicy(Qt::NoFocus);
    row->addWidget(m_box);
    if (options.image)
        row->addWidget(options.image);
    if (options.label) {
        auto *text = new TextBlock(*options.label, this);
        text->setMaxLines(1);
        text->setElide(options.ellipsis);
        // The label takes the width it needs (cut with an ellipsis when there is less), so the
        // count stays beside it on a wide row.
        row->addWidget(text);
    }
    if (options.showCount) {
        m_count = new QLabel(u" - ("_s + QString::number(options.count) + u')', this);
        m_count->setTextFormat(Qt::PlainText);
        row->addWidget(m_count);
    }
    row->addStretch(1);
    // Follows every state change, including one made in code through checkBox(), so the announced
    // state matches the box.
    connect(m_box, &QCheckBox::toggled, this, [this](bool on) { setChecked(on); });
    // Unlike toggled, clicked is not emitted by setChecked(), so an owner can set the box from its
    // handler without triggering changed again.
    connect(m_box, &QCheckBox::clicked, this, &CheckBoxTile::changed);
    connect(this, &Semantics::tapRequested, m_box, &QCheckBox::click);
}

bool CheckBoxTile::value() const
{
    return m_box->isChecked();
}

QString CheckBoxTile::countText() const
{
    // The count label exists only when showCount was set.
    return m_count ? m_count->text() : QString();
}

void CheckBoxTile::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_box->click();
        event->accept();
        break;
    default:
        Semantics::keyPressEvent(event);
    }
}

void CheckBoxTile::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing outside the row cancels the click. A release that the box itself accepts does not
    // reach this handler, so it toggles once.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_box->click();
    else
        Semantics::mouseReleaseEvent(event);
}

} // namespace vozurive
