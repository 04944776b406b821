/*
 * Builds, once in the constructor, a list with one section for each displayable filter group, and
 * reports what the user picks. filterUI puts a group's options in order and hands the group to the
 * builder for its type, which makes a column of radio or check box rows. Selections are read from
 * m_snapshot, whose parameters must not be null. Nothing is written back to it: each choice leaves
 * as a parameterChosen signal.
 */
#include "ui/search/FilterPanel.h"

#include "core/records/SearchBase.h"
#include "core/search/SearchResponseFilters.h"
#include "ui/style/Theme.h"
#include "ui/widgets/CheckBoxTile.h"
#include "ui/widgets/PageAppBar.h"
#include "ui/widgets/PinnedHeaderList.h"
#include "ui/widgets/ProfileImage.h"
#include "ui/widgets/RadioButtonTile.h"
#include "ui/widgets/SliverSubHeader.h"
#include "ui/widgets/TextBlock.h"

#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

// Serves both as the value that means no restriction and as its label, so the comparisons below
// depend on this exact text.
const QString allOption = u"All"_s;
constexpr int groupGap = 10;

// The result and holder are the same widget; its layout is a QVBoxLayout, which is what makes the
// casts of the callers valid.
QWidget *rowsColumn(QWidget *&holder)
{
    holder = new QWidget;
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(8, 4, 8, groupGap);
    column->setSpacing(2);
    return holder;
}

// The health system's electronic-records logo, 20 high.
QWidget *emrLogo()
{
    auto *logo = new QLabel;
    QSvgRenderer *renderer = ProfileImage::svgRenderer(SearchBase::usesHealthSystemEmrSVG());
    // Height decides the scale, as 1000 leaves ample width: a logo of 100 by 40 becomes 50 by 20.
    // One without a size of its own gets a square of 20 by 20.
    const QSize size = renderer->defaultSize().isEmpty()
        ? QSize(20, 20)
        : renderer->defaultSize().scaled(QSize(1000, 20), Qt::KeepAspectRatio);
    // Sized in device pixels to stay sharp: at a ratio of 2, a logo of 50 by 20 needs a pixmap of
    // 100 by 40, while the painter still works in 50 by 20.
    QPixmap pixmap(size * logo->devicePixelRatioF());
    pixmap.setDevicePixelRatio(logo->devicePixelRatioF());
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer->render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    logo->setPixmap(pixmap);
    return logo;
}

} // namespace

FilterPanel::FilterPanel(FilterSnapshot snapshot, QWidget *parent)
    : QWidget(parent)
    , m_snapshot(std::move(snapshot))
    , m_list(new PinnedHeaderList([](const QString &text, QWidget *headerParent) {
        return new SliverSubHeader(text, headingHeight, Theme::color(Theme::headerGreyBlue), 2,
                                   BoxDecoration::header(), text, headerParent);
    }))
{
    setObjectName(u"filterPanel"_s);
    setAccessibleName(u"Refine your search results"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new PageAppBar(u"Refine your search results"_s);
    bar->titleText()->setFont(Theme::font(Theme::bodyMediumSize, QFont::Bold));
    connect(bar, &PageAppBar::backRequested, this, &FilterPanel::closeRequested);
    column->addWidget(bar);
    column->addSpacing(10);
    column->addWidget(m_list, 1);

    // The response's groups are copied: ordering the options of a group must not change the response.
    std::vector<SearchResponseFilters> groups = m_snapshot.groups;
    for (SearchResponseFilters &group : groups) {
        if (!group.shouldDisplay())
            continue;
        m_list->addSection(group.description(), filterUI(group));
    }
}

void FilterPanel::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter(this).fillRect(rect(), Theme::color(Theme::surface));
}

QWidget *FilterPanel::filterUI(SearchResponseFilters &group)
{
    // Comes before the rows are built, since they follow the order of the options. It changes the
    // group, which is why the group is not const here.
    group.sortOptions(m_snapshot.parameters->listValues(group.clientProperty()));
    switch (group.filterType()) {
    case SearchResultFilterType::pickOne:
        return pickOneRows(group);
    case SearchResultFilterType::pickMultiple:
        return pickMultipleRows(group);
    case SearchResultFilterType::group:
        return groupRows(group);
    default:
        return nullptr;
    }
}

QWidget *FilterPanel::pickOneRows(const SearchResponseFilters &group)
{
    // A pick-one group is read and written under its criteria property (its client property when
    // the service sent none).
    const QString property = group.criteriaProperty().value_or(group.clientProperty());
    // No value stored means that All is the selected row.
    const QString selected = m_snapshot.parameters->valueText(property).value_or(allOption);
    QWidget *holder = nullptr;
    auto *column = static_cast<QVBoxLayout *>(rowsColumn(holder)->layout());
    for (const SearchFilterOption &option : group.options()) {
        // All loses its count while another option is selected, as in "All", "North - (12)"; with
        // nothing chosen it reads "All - (21)".
        const QString label = option.value == allOption && selected != allOption
            ? allOption
            : option.value + u" - ("_s + QString::number(option.count) + u")"_s;
        auto *row = new RadioButtonTile(label, option.value, selected);
        connect(row, &RadioButtonTile::changed, this, [this, property](const QVariant &value) {
            // An invalid value comes from the row that is selected already: there is nothing to
            // write, so the panel only asks to be closed.
            if (!value.isValid()) {
                emit closeRequested();
                return;
            }
            // All goes out as no value, so the property is cleared rather than set to the word
            // All.
            const QString text = value.toString();
            emit parameterChosen(
                property,
                ParameterChoice::text(text == allOption ? std::nullopt : std::optional<QString>(text)));
        });
        column->addWidget(row);
    }
    return holder;
}

QWidget *FilterPanel::pickMultipleRows(const SearchResponseFilters &group)
{
    const QString property = group.clientProperty();
    QWidget *holder = nullptr;
    auto *column = static_cast<QVBoxLayout *>(rowsColumn(holder)->layout());
    for (const SearchFilterOption &option : group.options()) {
        const bool ticked = m_snapshot.multiOptionSelected(group, option.value);
        CheckBoxTile::Options tile;
        tile.label = option.value;
        tile.value = ticked;
        tile.count = option.count;
        tile.showCount = !ticked;
        auto *row = new CheckBoxTile(tile);
        // The chosen suggestion's own value is the search itself and cannot be unticked.
        if (m_snapshot.isTypeaheadSelection(property, option.value)) {
            row->setEnabled(false);
        } else {
            // Sends this one value with its new state, not the whole list of ticked values.
            connect(row, &CheckBoxTile::changed, this, [this, property, value = option.value](bool on) {
                emit parameterChosen(property, ParameterChoice::listValue(value, on));
            });
        }
        column->addWidget(row);
    }
    return holder;
}

QWidget *FilterPanel::groupRows(const SearchResponseFilters &group)
{
    QWidget *holder = nullptr;
    auto *column = static_cast<QVBoxLayout *>(rowsColumn(holder)->layout());
    // value_or returns a vector of its own, which lives as long as the loop; a group without
    // children gives an empty column.
    for (const SearchResponseFilters &child :
         group.groupChildren().value_or(std::vector<SearchResponseFilters> {})) {
        if (!child.shouldDisplay())
            continue;
        const bool ticked = m_snapshot.boolOptionSelected(child);
        CheckBoxTile::Options tile;
        if (child.isEmrProperty())
            tile.image = emrLogo();
        else
            tile.label = child.description();
        tile.value = ticked;
        tile.count = child.trueCount();
        tile.showCount = !ticked;
        auto *row = new CheckBoxTile(tile);
        // The property is copied, because child is gone once the loop ends. Each child is reported
        // under its own client property, not under one of the group.
        connect(row, &CheckBoxTile::changed, this, [this, property = child.clientProperty()](bool on) {
            emit parameterChosen(property, ParameterChoice::flag(on));
        });
        column->addWidget(row);
    }
    return holder;
}

} // namespace vozurive
