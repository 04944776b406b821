#include "ui/detail/SearchDetail.h"

#include "core/log/AnsiColors.h"
#include "core/log/CustomLogger.h"
#include "ui/app/AppContext.h"
#include "ui/app/PageRequests.h"
#include "ui/detail/BiographySheet.h"
#include "ui/detail/DetailActions.h"
#include "ui/detail/DetailSectionParts.h"
#include "ui/detail/MultiItemView.h"
#include "ui/detail/SearchDetailState.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/MaterialIcons.h"
#include "ui/style/TextStyles.h"
#include "ui/style/Theme.h"
#include "ui/widgets/BodyText.h"
#include "ui/widgets/BorderContainer.h"
#include "ui/widgets/ClickableAddress.h"
#include "ui/widgets/ClickableContactInfo.h"
#include "ui/widgets/PinnedHeaderList.h"
#include "ui/widgets/ProfileImage.h"
#include "ui/widgets/SectionHeading.h"
#include "ui/widgets/SlideOverlay.h"
#include "ui/widgets/SquareAvatar.h"
#include "ui/widgets/StarRatingBar.h"
#include "ui/widgets/Tappable.h"
#include "ui/widgets/TextBlock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

// The vertical margins take 8 and the link 24, which leaves 34 for the title row.
constexpr int appBarHeight = 66;

// The "Return to " row of the app bar: a small back arrow and the text, cut with an ellipsis.
class ReturnLink : public QAbstractButton
{
public:
    explicit ReturnLink(const QString &text)
    {
        setText(text);
        setAccessibleName(text);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setFont(Theme::font(Theme::bodyMediumSize));
        // The link claims no width of its own; the app bar sets it whenever the bar is resized.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setFixedHeight(24);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (hasFocus() || isDown()) {
            painter.fillRect(rect(), Theme::color(Theme::onBrand, isDown() ? 60 : 36));
        }
        MaterialIcons::paint(painter, QRectF(4, (height() - 16) / 2.0, 16, 16), u"arrow_back"_s,
                             Theme::color(Theme::onBrand));
        painter.setPen(Theme::color(Theme::onBrand));
        const QRect textRect = rect().adjusted(24, 0, -4, 0);
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width()));
    }
};

// The app bar: the name on one line, centred, the screen's action buttons at its right, and the
// "Return to " row under it.
class DetailAppBar : public QWidget
{
public:
    DetailAppBar(const QString &title, ReturnLink *link, const QList<QWidget *> &actions)
    {
        // The link is taken first, so that Tab goes from it, where the page's focus lands, to the
        // buttons and then into the page; taken after them, the buttons would stand before it in
        // the focus chain, where Tab into the page never stops.
        link->setParent(this);
        setFixedHeight(appBarHeight);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(8, 4, 8, 4);
        column->setSpacing(0);
        m_title = new TextBlock(title);
        m_title->setObjectName(u"appBar.title"_s);
        m_title->setFont(Theme::font(Theme::titleMediumSize + 2, QFont::Medium));
        m_title->setColor(Theme::color(Theme::onBrand));
        m_title->setMaxLines(1);
        m_title->setElide(true);
        m_title->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        auto *titleRow = new QHBoxLayout;
        // The buttons at the right, and as much room kept at the left, so that the title stays
        // centred on the bar.
        auto *buttons = new QWidget;
        auto *buttonRow = new QHBoxLayout(buttons);
        buttonRow->setContentsMargins(0, 0, 0, 0);
        buttonRow->setSpacing(2);
        for (QWidget *action : actions)
            buttonRow->addWidget(action);
        const int buttonsWidth = actions.isEmpty() ? 0 : buttons->sizeHint().width();
        buttons->setFixedWidth(buttonsWidth);
        titleRow->addSpacing(buttonsWidth);
        titleRow->addStretch(1);
        titleRow->addWidget(m_title, 0, Qt::AlignVCenter);
        titleRow->addStretch(1);
        titleRow->addWidget(buttons, 0, Qt::AlignVCenter);
        m_reserved = 2 * (buttonsWidth + titleRow->spacing());
        column->addLayout(titleRow, 1);
        link->setObjectName(u"appBar.bottom"_s);
        column->addWidget(link, 0, Qt::AlignLeft);
        m_link = link;
    }

    TextBlock *title() const { return m_title; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Theme::color(Theme::brandFill));
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        fitTexts();
    }

    bool event(QEvent *event) override
    {
        // A new text size of the title or the link asks the bar to lay them out again: their
        // widths follow first.
        if (event->type() == QEvent::LayoutRequest)
            fitTexts();
        return QWidget::event(event);
    }

private:
    // The title and the link take the width of their text, at most the whole bar; the stretches on
    // both sides of the title centre it.
    void fitTexts()
    {
        const int width = this->width() - 16;
        m_title->setFixedWidth(
            std::min(std::max(0, width - m_reserved),
                     int(std::ceil(m_title->fontMetrics().horizontalAdvance(m_title->text()))) + 2));
        m_link->setFixedWidth(std::min(width, m_link->fontMetrics().horizontalAdvance(m_link->text()) + 32));
    }

    TextBlock *m_title;
    ReturnLink *m_link;
    // The width the buttons and their balance take from the title.
    int m_reserved = 0;
};

// Zero margins replace the defaults of the style, which would otherwise add to the measured
// heights of nested columns.
QVBoxLayout *column(QWidget *widget, int spacing = 0)
{
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace

SearchDetail::SearchDetail(SearchDetailRecord record, json::AnswerJson responseData,
                           const AppContext &context, std::shared_ptr<const SearchOptions> searchOptions,
                           const QString &returnTo, const DetailVisibilityToggles &toggles, QWidget *parent)
    : QWidget(parent)
    , m_record(std::move(record))
    , m_responseData(std::move(responseData))
    , m_context(context)
    , m_searchOptions(std::move(searchOptions))
    , m_returnTo(returnTo)
    , m_state(new SearchDetailState(toggles, this))
{
    setObjectName(u"SearchDetail"_s);
    setAutoFillBackground(true);
    auto *page = column(this);
    m_returnLink = new ReturnLink(u"Return to "_s + m_returnTo);
    // Focus given to the page lands on its first control, which a screen reader names, rather than
    // on the nameless page itself.
    setFocusProxy(m_returnLink);
    connect(m_returnLink, &QAbstractButton::clicked, this, &SearchDetail::requestBack);
    m_actions = new DetailActions(m_record, m_responseData, m_context, m_searchOptions, this);
    QList<QWidget *> actionButtons;
    if (m_actions->saveButton())
        actionButtons.append(m_actions->saveButton());
    actionButtons.append(m_actions->menuButton());
    auto *bar = new DetailAppBar(m_record.name(), static_cast<ReturnLink *>(m_returnLink), actionButtons);
    m_appBar = bar;
    m_appBarTitle = bar->title();
    page->addWidget(m_appBar);
    m_notice = bodyText();
    m_notice->setObjectName(u"detailNotice"_s);
    m_notice->setContentsMargins(10, 6, 10, 6);
    m_notice->setAutoFillBackground(true);
    ColorScheme::setPaletteColor(m_notice, QPalette::Window, Theme::noticeBackground);
    ColorScheme::setPaletteColor(m_notice, QPalette::WindowText, Theme::noticeText);
    m_notice->hide();
    page->addWidget(m_notice);
    m_contentArea = new QWidget;
    m_contentLayout = column(m_contentArea);
    m_contentLayout->setContentsMargins(5, 0, 5, 10);
    page->addWidget(m_contentArea, 1);
    for (const QKeySequence &keys : { QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ALT | Qt::Key_Left) }) {
        auto *shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, &SearchDetail::requestBack);
    }
    m_state->recalcHeights = [this] { recalcHeights(); };
    m_state->windowHeight = [this] { return window()->height(); };
    connect(m_state, &SearchDetailState::rebuildRequested, this, &SearchDetail::build);
}

// The state is told to stop while the members its callbacks use still exist; as a child object it
// is deleted later, by the base class. The measuring window has no parent and the biography is
// opened on the window rather than on this page, so both are deleted here.
SearchDetail::~SearchDetail()
{
    m_state->dispose();
    delete m_measuringHost;
    delete m_biography;
}

// Show events also come when a hidden page is shown again, but only the first one starts the state
// and builds.
void SearchDetail::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    // The first frame: the state starts, and the measuring pass is built.
    m_started = true;
    m_state->initState();
    build();
}

// Compares the new size with the one recalcHeights recorded. After measuring at 800 by 600, a
// resize to 800 by 590 is passed on, while a repeated 800 by 600 is ignored. During the measuring
// pass nothing is passed on, because recalcHeights takes the size of the page when it runs.
void SearchDetail::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The size-change detector: only a change after the heights were taken counts.
    if (m_started && !m_state->offstage() && m_measuredAt.isValid() && event->size() != m_measuredAt)
        m_state->sizeChanged(event->size());
}

void SearchDetail::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Once the heights are taken; a measuring pass still to come measures the new texts anyway.
    if (event->type() == QEvent::FontChange && m_started && !m_state->offstage())
        m_state->textSizeChanged();
}

void SearchDetail::setNotice(const QString &notice)
{
    m_notice->setText(notice);
    m_notice->setAccessibleName(notice);
    m_notice->setVisible(!notice.isEmpty());
}

QString SearchDetail::notice() const
{
    return m_notice->text();
}

int SearchDetail::windowWidth() const
{
    return window() == this && !isVisible() ? width() : window()->width();
}

// Runs one pass, either measuring or display, and is called again whenever the state asks for a
// rebuild. Each call makes a new set of rows; the frame around them stays.
void SearchDetail::build()
{
    // Read once so that the rows and the place they go to belong to the same pass.
    const bool offstage = m_state->offstage();
    clog().info(u"SearchDetail build offstage: "_s
                + colorize(offstage ? u"true"_s : u"false"_s, offstage ? Palette::red : Palette::green)
                + u' ');
    m_state->addSearchDetailCallbacks();
    BodyHeightsCalculator &heights = m_state->bodyHeights();
    heights.section(u"body.sizer"_s).attach(this);
    heights.section(u"safeArea"_s).attach(m_contentArea);
    heights.section(u"appBar"_s).attach(m_appBar);
    heights.section(u"appBar.title"_s).attach(m_appBarTitle);
    heights.section(u"appBar.bottom"_s).attach(m_returnLink);
    // An exception is turned into an error text here, because Qt does not support exceptions that
    // leave an event handler, and build is called from showEvent.
    try {
        QWidget *body = nullptr;
        QWidget *rows = buildRowsColumn(offstage, &body);
        if (offstage)
            placeInMeasuringHost(rows, body);
        else
            swapInDisplay(rows, qobject_cast<MultiItemView *>(body));
        m_buildFailed = false;
    } catch (const std::exception &error) {
        clog().error(u"Error building SearchDetail: "_s + QString::fromUtf8(error.what()), error);
        showBuildError(QString::fromUtf8(error.what()));
    }
}

// Registers a row under its section name and, in the display pass, first fixes it at the height
// kept under that name. The name must therefore be the same in both passes. The result of attach
// is returned so that the call can be nested in a layout call.
QWidget *SearchDetail::measured(const QString &name, QWidget *row, bool offstage)
{
    if (!offstage)
        row->setFixedHeight(m_state->bodyHeights().keptHeight(name));
    return m_state->bodyHeights().section(name).attach(row);
}

// Stacks the name, the heading info, the chips and the body, leaving out those switched off. The
// caller receives ownership of the returned rows. *body points into them and is set only on
// success, so it is valid no longer than the rows are.
QWidget *SearchDetail::buildRowsColumn(bool offstage, QWidget **body)
{
    const DetailVisibilityToggles &toggles = m_state->visibilityToggles();
    // The rows own everything made for them, so a build that fails halfway leaves nothing behind.
    auto rows = std::make_unique<QWidget>();
    DetailSectionParts parts(m_record, m_state->bodyHeights(), toggles, m_context, m_searchOptions, offstage,
                             rows.get());
    // Everything that can fail is made before the rows are put together.
    const QList<QWidget *> sections =
        m_record.isDoctor() ? doctorDetailSections(parts) : locationDetailSections(parts);
    QWidget *chips = nullptr;
    if (m_record.isLocation() && m_record.location().hasChips() && toggles.showLocationChips())
        chips = locationChipsRow(parts);

    auto *items = column(rows.get());
    if (toggles.showNameHeading())
        items->addWidget(nameHeadingRow(offstage));
    if (toggles.showHeadingInfoRow())
        items->addWidget(headingInfoRow(offstage));
    if (chips)
        items->addWidget(chips);
    const QString label = m_record.isDoctor() ? u"body.doctor"_s : u"body.location"_s;
    auto *view = new MultiItemView(sections, label, offstage, DetailSectionParts::bodyViewType);
    BorderContainer::Options options;
    options.drawBorder = toggles.drawBodyWrapperBorder();
    // The body gets the height computed from the measuring pass, rounded down, so 412.7 becomes
    // 412; rounding up could push the rows past the space available. With no computed height it is
    // 0.
    if (!offstage)
        options.height = int(std::floor(m_state->bodyHeights().bodyDetailHeight().value_or(0)));
    else
        // The sections are measured at the width they have beside the body's scroll bar.
        options.margin = QMargins(0, 0, style()->pixelMetric(QStyle::PM_ScrollBarExtent), 0);
    items->addWidget(new BorderContainer(label, view, options));
    // Takes up any height left over, so the rows stay together at the top instead of spreading
    // out.
    items->addStretch(1);
    *body = view;
    return rows.release();
}

// Puts the name beside the record's id. The id keeps its natural width and opens the raw answer
// when tapped, while the name takes the rest and ends in an ellipsis if it does not fit.
QWidget *SearchDetail::nameHeadingRow(bool offstage)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(5);
    SectionHeading::Options nameOptions;
    nameOptions.fontSize = 16;
    nameOptions.padding = 10;
    nameOptions.ellipsis = true;
    auto *name = new SectionHeading(m_record.name(), nameOptions);
    // Without this a long name would demand its full width and widen the page instead of being
    // cut.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    line->addWidget(name, 1);
    SectionHeading::Options idOptions;
    idOptions.fontSize = 16;
    auto *id = new Tappable(new SectionHeading(m_record.id(), idOptions), m_record.id(),
                            u"Show the detail response"_s);
    connect(id, &Semantics::tapRequested, this, &SearchDetail::openRawAnswer);
    line->addWidget(id);
    BorderContainer::Options options;
    options.padding = QMargins(0, 0, 0, 8);
    return measured(u"nameHeading"_s, new BorderContainer(u"nameHeading"_s, row, options), offstage);
}

QWidget *SearchDetail::headingInfoRow(bool offstage)
{
    const DetailVisibilityToggles &toggles = m_state->visibilityToggles();
    BodyHeightsCalculator &heights = m_state->bodyHeights();

    auto *avatarColumn = new QWidget;
    auto *avatarItems = column(avatarColumn);
    ProfileImage *image = m_record.urls().photoProfileUrl()
        ? ProfileImage::network(QUrl(m_record.urls().proxyPhotoProfileURL()), m_record.name(),
                                m_context.images)
        : ProfileImage::asset(m_record.isDoctor() ? Doctor::defaultSquareProfileSvg()
                                                  : Location::defaultSquareProfileSvg());
    auto *avatar = new SquareAvatar(image, 180);
    avatarItems->addSpacing(5);
    avatarItems->addWidget(avatar, 0, Qt::AlignHCenter);
    avatarItems->addSpacing(5);
    if (const std::optional<double> average = m_record.rating().average()) {
        auto *stars = new StarRatingBar(*average, 15);
        // The rating is shown, not set.
        stars->setAttribute(Qt::WA_TransparentForMouseEvents);
        stars->setAccessibleName(u"Rating "_s + QString::number(*average, 'f', 1) + u" of 5"_s);
        avatarItems->addWidget(stars, 0, Qt::AlignHCenter);
    }
    auto *distance = new QLabel(m_record.distanceText());
    distance->setTextFormat(Qt::PlainText);
    distance->setContentsMargins(5, 5, 5, 5);
    avatarItems->addWidget(distance, 0, Qt::AlignHCenter);
    // Photo, rating and distance stay together at the top when the texts beside them are taller.
    avatarItems->addStretch();
    BorderContainer::Options avatarOptions;
    avatarOptions.width = 190;
    avatarOptions.drawBorder = toggles.drawHeadingWrapperBorder();
    QWidget *avatarBox =
        measured(u"body.headingInfo.avatar"_s,
                 new BorderContainer(u"body.headingInfo.avatar"_s, avatarColumn, avatarOptions), offstage);

    auto *dataColumn = new QWidget;
    auto *dataItems = column(dataColumn);
    dataItems->addSpacing(3);
    const QString addressHeading = m_record.addressHeading();
    if (!addressHeading.isEmpty() && toggles.showHeadingAddress()) {
        auto *block = new QWidget;
        auto *blockItems = column(block);
        SectionHeading::Options headingOptions;
        headingOptions.ellipsis = true;
        auto *heading = new SectionHeading(addressHeading, headingOptions);
        heading->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        heights.section(u"body.headingInfo.primaryLocationName"_s).attach(heading);
        blockItems->addWidget(heading);
        blockItems->addWidget(new ClickableAddress(*m_record.address(), u"Address for "_s + m_record.name(),
                                                   m_context.launcher));
        blockItems->addSpacing(7);
        BorderContainer::Options options;
        options.drawBorder = toggles.drawHeadingAddressBorder();
        dataItems->addWidget(
            heights.section(u"body.headingInfo.data.address"_s)
                .attach(new BorderContainer(u"body.headingInfo.data.address"_s, block, options)));
    }
    if (m_record.hasContacts() && toggles.showHeadingContactInfo()) {
        auto *contacts =
            new ClickableContactInfo(m_record.doctorContactInfo(), m_record.locationContactInfo(), &heights,
                                     m_context.launcher, windowWidth());
        BorderContainer::Options options;
        options.padding = QMargins(0, 0, 0, 7);
        options.drawBorder = toggles.drawHeadingContactInfoBorder();
        dataItems->addWidget(
            heights.section(u"body.headingInfo.data.contactInfo"_s)
                .attach(new BorderContainer(u"body.headingInfo.data.contactInfo"_s, contacts, options)));
    }
    // How fresh the directory's facts are: the one line of trust a listing can give.
    if (const QString updated = m_record.directoryUpdatedText(); !updated.isEmpty()) {
        QLabel *updatedLine = bodyText(updated);
        updatedLine->setContentsMargins(0, 0, 0, 7);
        dataItems->addWidget(updatedLine);
    }
    if (m_record.hasBio() && toggles.showHeadingInfoBioLink()) {
        auto *block = new QWidget;
        auto *blockItems = column(block);
        SectionHeading::Options headingOptions;
        headingOptions.ellipsis = true;
        auto *heading = new SectionHeading(u"More "_s + m_record.itemTypeDisplayName() + u" information"_s,
                                           headingOptions);
        heading->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        blockItems->addWidget(heading);
        auto *link = new QWidget;
        auto *linkRow = new QHBoxLayout(link);
        linkRow->setContentsMargins(0, 2, 0, 2);
        linkRow->setSpacing(4);
        auto *icon = new QLabel;
        icon->setPixmap(MaterialIcons::pixmap(u"info"_s, 18, Theme::color(Theme::linkBlue)));
        linkRow->addWidget(icon);
        auto *readMore = new QLabel(u"Read more"_s);
        TextStyles::linkStyle().applyTo(readMore);
        linkRow->addWidget(readMore);
        linkRow->addStretch(1);
        auto *readMoreLink =
            new Tappable(link, u"Read more"_s,
                         u"Read the "_s + m_record.itemTypeDisplayName().toLower() + u" biography"_s);
        connect(readMoreLink, &Semantics::tapRequested, this, &SearchDetail::openBiography);
        blockItems->addWidget(readMoreLink);
        BorderContainer::Options options;
        options.drawBorder = toggles.drawHeadingBioBorder();
        dataItems->addWidget(measured(u"body.headingInfo.data.bioLink"_s,
                                      new BorderContainer(u"body.headingInfo.data.bioLink"_s, block, options),
                                      offstage));
    }
    dataItems->addSpacing(3);
    BorderContainer::Options dataOptions;
    dataOptions.drawBorder = toggles.drawHeadingWrapperBorder();
    auto *dataBox = new BorderContainer(u"body.headingInfo.data"_s, dataColumn, dataOptions);
    dataBox->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    heights.section(u"body.headingInfo.data"_s).attach(dataBox);

    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    line->addWidget(avatarBox, 0, Qt::AlignTop);
    line->addWidget(dataBox, 1, Qt::AlignTop);
    return measured(u"body.headingInfo"_s, new BorderContainer(u"body.headingInfo"_s, row), offstage);
}

// Prepares the measuring pass but takes no heights; recalcHeights does that later. Any earlier
// measuring window is deleted first, together with the rows it holds.
void SearchDetail::placeInMeasuringHost(QWidget *rows, QWidget *body)
{
    Q_UNUSED(body);
    delete m_measuringHost;
    // A window that is laid out like any other but never appears on screen.
    auto *host = new QWidget;
    host->setAttribute(Qt::WA_DontShowOnScreen);
    host->setObjectName(u"SearchDetail.measuring"_s);
    // A window without a parent does not inherit the font of the page, and text in another font
    // would give wrong heights.
    host->setFont(font());
    host->setPalette(palette());
    auto *bodyBox = new BorderContainer(u"body"_s, nullptr, host);
    m_state->bodyHeights().section(u"body"_s).attach(bodyBox);
    // The rows are laid out at their natural heights, outside the box's own layout (a scrolling
    // list would let them be as tall as they like as well).
    rows->setParent(bodyBox);
    m_measuringHost = host;
    m_measuringColumn = rows;
    m_measuringBody = bodyBox;
    // A provisional size, which recalcHeights replaces with the exact size of the content area.
    host->resize(m_contentArea->width() + 10, m_contentArea->height() + 10);
    host->show();
}

// Brings the layouts up to date, gives the measuring rows their natural height and then records
// the results. The order matters: heights read before the layouts have settled would belong to an
// older size.
void SearchDetail::recalcHeights()
{
    // Pending layouts first, so the page and the measuring window have their final sizes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    m_measuredAt = size();
    if (m_measuringHost && m_measuringBody && m_measuringColumn) {
        // The body is given the rectangle the page will give it. A content area of 800 by 600 with
        // margins of 5, 0, 5 and 10 makes it 790 by 590, starting at 5, 0.
        const QMargins insets = m_contentLayout->contentsMargins();
        const QSize area = m_contentArea->size();
        m_measuringHost->resize(area);
        m_measuringBody->setGeometry(insets.left(), insets.top(),
                                     area.width() - insets.left() - insets.right(),
                                     area.height() - insets.top() - insets.bottom());
        const int width = m_measuringBody->width();
        // Wrapped text grows taller as it gets narrower, so rows that depend on their width are
        // asked for the height at this exact width. The plain size hint could assume another
        // width.
        const int natural = m_measuringColumn->hasHeightForWidth() ? m_measuringColumn->heightForWidth(width)
                                                                   : m_measuringColumn->sizeHint().height();
        m_measuringColumn->setGeometry(0, 0, width, natural);
        m_measuringColumn->show();
        // The new geometry posts further layout requests. They are delivered now, since waiting
        // for the event loop would let the heights below be read too early.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (m_measuringColumn->layout())
            m_measuringColumn->layout()->activate();
    }
    BodyHeightsCalculator &heights = m_state->bodyHeights();
    // Later, measured reads the kept heights and buildRowsColumn the computed body height, so both
    // must be done before the display pass is built.
    heights.keepHeights();
    heights.calculateBodyHeight(m_record.doctorOrNull(), m_record.locationOrNull(),
                                m_state->visibilityToggles());
}

namespace {

// The controls of a display pass that take focus by Tab, in the order they were made: two passes of
// the same record make the same controls in the same order.
QWidgetList focusStops(const QWidget *root)
{
    QWidgetList stops = root->findChildren<QWidget *>();
    stops.removeIf([](const QWidget *widget) { return !(widget->focusPolicy() & Qt::TabFocus); });
    return stops;
}

} // namespace

void SearchDetail::swapInDisplay(QWidget *rows, MultiItemView *body)
{
    auto *root = new BorderContainer(u"body"_s, rows);
    root->setMaximumHeight(window()->height());
    // The rows are fixed at the heights measured for this window size; they must not keep the
    // window from getting smaller. A smaller window is measured again.
    root->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    int scrolled = 0;
    if (m_bodyView && m_bodyView->scrollView())
        scrolled = m_bodyView->scrollView()->verticalScrollBar()->value();
    QWidget *focused = QApplication::focusWidget();
    const bool focusInside = m_displayRoot && m_displayRoot->isAncestorOf(focused);
    const qsizetype focusedStop = focusInside ? focusStops(m_displayRoot).indexOf(focused) : -1;
    const QByteArray focusedClass =
        focusInside ? QByteArray(focused->metaObject()->className()) : QByteArray();
    QWidget *old = m_displayRoot;
    m_contentLayout->addWidget(root);
    // Shown and laid out at once, so the next paint is the display pass (a widget added to a
    // shown page would otherwise only be shown from the event loop, one empty frame later).
    root->show();
    m_displayRoot = root;
    m_bodyView = body;
    m_state->bodyHeights().section(u"body"_s).attach(root);
    if (focusInside) {
        // The same control of the new pass takes the focus, or else the page's first one.
        const QWidgetList stops = focusStops(root);
        if (focusedStop >= 0 && focusedStop < stops.size()
            && focusedClass == stops[focusedStop]->metaObject()->className())
            stops[focusedStop]->setFocus(Qt::OtherFocusReason);
        else
            setFocus(Qt::OtherFocusReason);
    }
    if (old) {
        old->hide();
        old->deleteLater();
    }
    m_contentLayout->activate();
    // The measuring window has done its work.
    if (m_measuringHost) {
        m_measuringHost->hide();
        m_measuringHost->deleteLater();
    }
    if (body && body->scrollView() && scrolled > 0) {
        QScrollBar *bar = body->scrollView()->verticalScrollBar();
        root->layout()->activate();
        m_contentLayout->activate();
        bar->setValue(scrolled);
    }
    emit displayPassShown();
}

// Shows a general sentence with the name of the record; the message itself goes only to the log,
// written by build. The label becomes the display root, so the next successful display pass
// replaces it like any other content.
void SearchDetail::showBuildError(const QString &message)
{
    Q_UNUSED(message);
    m_buildFailed = true;
    auto *text = new QLabel(u"The "_s + m_record.itemTypeDisplayName().toLower() + u" "_s + m_record.name()
                            + u" cannot be shown."_s);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    if (m_displayRoot)
        m_displayRoot->deleteLater();
    m_contentLayout->addWidget(text);
    m_displayRoot = text;
    // The old view goes away with its root; with no view to read from, the next display pass
    // starts at the top.
    m_bodyView = nullptr;
}

// The page does not close itself but leaves that to the page requests of the context. Without
// them, the link and the shortcuts do nothing.
void SearchDetail::requestBack()
{
    if (m_context.pages)
        m_context.pages->requestBack(this);
}

void SearchDetail::openRawAnswer()
{
    clog().debug(u"ID tapped."_s);
    if (m_context.pages)
        m_context.pages->requestRawAnswer(m_responseData.tree(), u"Search Detail Response"_s, this);
}

void SearchDetail::openBiography()
{
    if (m_biography)
        return;
    auto *sheet = new BiographySheet(m_record.bioHTML(), m_context.launcher);
    QWidget *host = window();
    const int width = std::min(560, std::max(280, host->width() * 4 / 5));
    m_biography = new SlideOverlay(SlideOverlay::Edge::right, sheet, host, width);
    m_biography->setDeleteWhenClosed(true);
    connect(sheet, &BiographySheet::closeRequested, m_biography, &SlideOverlay::close);
    m_biography->open();
    clog().info(u"Read more tapped - Viewing bioHTML"_s);
}

} // namespace vozurive
