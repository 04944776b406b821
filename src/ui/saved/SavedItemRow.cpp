/*
 * Draws one saved item as a rounded card and turns taps, clicks and the Delete key into signals
 * that carry the item. The row works on its own copy of the item, in which only the alerts flag
 * changes later. Icon and texts sit inside a Tappable, which takes the focus for the whole row,
 * while the buttons stand beside it. The spoken name is built from the texts shown, so it is made
 * again when the summary changes.
 */
#include "ui/saved/SavedItemRow.h"

#include "ui/style/ColorScheme.h"
#include "ui/style/MaterialIcons.h"
#include "ui/style/Theme.h"
#include "ui/widgets/Tappable.h"
#include "ui/widgets/TextBlock.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

class KindIcon : public QWidget
{
public:
    explicit KindIcon(RecordKind kind)
        : m_icon(kind == RecordKind::doctor ? u"medical_services"_s : u"local_hospital"_s)
    {
        setFixedSize(28, 28);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        MaterialIcons::paint(painter, QRectF(rect()), m_icon, Theme::color(Theme::brandBlue));
    }

private:
    QString m_icon;
};

} // namespace

SavedItemRow::SavedItemRow(const SavedItem &item, QWidget *parent)
    : QWidget(parent)
    , m_item(item)
    , m_remove(new QToolButton)
{
    setObjectName(u"savedItem"_s);

    auto *content = new QWidget;
    auto *contentRow = new QHBoxLayout(content);
    contentRow->setContentsMargins(4, 4, 4, 4);
    contentRow->setSpacing(12);
    contentRow->addWidget(new KindIcon(m_item.kind), 0, Qt::AlignVCenter);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    auto *name = new TextBlock(m_item.name);
    name->setFont(Theme::font(Theme::titleMediumSize, QFont::Medium));
    name->setMaxLines(2);
    name->setElide(true);
    // Empty and hidden until setSummary is called; a hidden widget takes no room in the layout, so
    // the date follows the name directly.
    m_summary = new TextBlock(QString());
    m_summary->setFont(Theme::font(Theme::bodyMediumSize));
    m_summary->setMaxLines(2);
    m_summary->setElide(true);
    m_summary->hide();
    auto *when = new TextBlock(description());
    when->setFont(Theme::font(Theme::bodyMediumSize));
    ColorScheme::follow(when, [when] { when->setColor(Theme::color(Theme::secondaryText)); });
    lines->addWidget(name);
    lines->addWidget(m_summary);
    lines->addWidget(when);
    contentRow->addLayout(lines, 1);
    m_opener = new Tappable(content, QString(), u"Opens the detail"_s);
    // Reads both m_summary and m_opener, so it can run only once both exist.
    nameOpener();
    // Keys go to the opener, not to the row, so the row has to watch them there to see Delete.
    m_opener->installEventFilter(this);

    const QString removeName = u"Remove "_s + m_item.name + u" from saved"_s;
    ColorScheme::follow(m_remove, [this] {
        m_remove->setIcon(MaterialIcons::icon(u"delete"_s, Theme::color(Theme::chevronGrey)));
    });
    m_remove->setIconSize(QSize(22, 22));
    m_remove->setAutoRaise(true);
    m_remove->setCursor(Qt::PointingHandCursor);
    m_remove->setAccessibleName(removeName);
    m_remove->setToolTip(removeName);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(8);
    row->addWidget(m_opener, 1);
    if (m_item.kind == RecordKind::doctor) {
        m_alerts = new QToolButton;
        m_alerts->setCheckable(true);
        m_alerts->setIconSize(QSize(22, 22));
        m_alerts->setAutoRaise(true);
        m_alerts->setCursor(Qt::PointingHandCursor);
        const QString alertsName = u"Tell me about earlier appointments with "_s + m_item.name;
        m_alerts->setAccessibleName(alertsName);
        m_alerts->setToolTip(alertsName);
        showAlerts(m_item.earlierSlotAlerts);
        row->addWidget(m_alerts, 0, Qt::AlignVCenter);
        // showAlerts runs before the signal so that the item sent already carries the new flag:
        // switching on gives an item with earlierSlotAlerts true together with on = true.
        connect(m_alerts, &QToolButton::toggled, this, [this](bool on) {
            showAlerts(on);
            emit alertsToggled(m_item, on);
        });
    }
    row->addWidget(m_remove, 0, Qt::AlignVCenter);
    setFocusProxy(m_opener);

    connect(m_opener, &Semantics::tapRequested, this, [this] { emit openRequested(m_item); });
    connect(m_remove, &QToolButton::clicked, this, [this] { emit removeRequested(m_item); });
}

// Needs the row of a doctor, as m_alerts is null for a location.
void SavedItemRow::showAlerts(bool on)
{
    // Without the blocker, setChecked would emit toggled and then alertsToggled, and a state put
    // back after a failed change would go out as a new change by the user.
    const QSignalBlocker quiet(m_alerts);
    m_alerts->setChecked(on);
    m_item.earlierSlotAlerts = on;
    m_alerts->setIcon(MaterialIcons::icon(on ? u"notifications_active"_s : u"notifications_none"_s,
                                          Theme::color(on ? Theme::brandBlue : Theme::chevronGrey)));
}

QString SavedItemRow::description() const
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QString kind = m_item.kind == RecordKind::doctor ? u"Doctor"_s : u"Location"_s;
    if (!m_item.savedAt.isValid())
        return kind;
    // The time is turned to local before the date is taken, as the day may differ: 02:00 UTC on
    // January 2, 2027 reads January 1, 2027 five hours west of UTC. Month names stay English
    // whatever the system's language is.
    return kind + u", saved "_s + english.toString(m_item.savedAt.toLocalTime().date(), u"MMMM d, yyyy"_s);
}

void SavedItemRow::setSummary(const QString &summary)
{
    m_summary->setText(summary);
    m_summary->setVisible(!summary.isEmpty());
    nameOpener();
}

QString SavedItemRow::summary() const
{
    return m_summary->text();
}

// Joins the parts with commas and leaves out an empty summary, so that no double comma appears:
// "City Clinic, Location, saved January 2, 2027".
void SavedItemRow::nameOpener()
{
    QStringList parts { m_item.name };
    if (!m_summary->text().isEmpty())
        parts << m_summary->text();
    parts << description();
    m_opener->setLabel(parts.join(u", "_s));
}

bool SavedItemRow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_opener && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        emit removeRequested(m_item);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void SavedItemRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // The half-pixel inset puts the middle of the 1-wide border on pixel centres: in a row 100
    // wide it runs at 0.5 and 99.5 and covers exactly the first and last column.
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(card, Theme::color(Theme::surface));
    painter.setPen(QPen(Theme::color(Theme::headerGreyBlue), 1));
    painter.drawPath(card);
}

} // namespace vozurive
