/*
 * Paints a one-row doctor card from values prepared once in the constructor: the image, the two
 * fonts, the specialty colour and the accessibility texts. sizeHint() and paintEvent() work from
 * the same fonts, margins and namePadding(), so a change to the layout in one has to be made in
 * the other. create() wraps the constructor and turns its exception into an empty box.
 */
#include "ui/cards/DoctorAtLocationCard.h"

#include "core/log/CustomLogger.h"
#include "core/log/VozuriveError.h"
#include "ui/app/AppContext.h"
#include "ui/style/TextStyles.h"
#include "ui/widgets/BoxNoOp.h"
#include "ui/widgets/ProfileImage.h"
#include "ui/widgets/SectionHeading.h"
#include "ui/widgets/SquareAvatar.h"

#include <QFontMetricsF>
#include <QPainter>

namespace vozurive {

namespace {
// Left free above and below the content: sizeHint() counts it twice, and paintEvent() starts both
// the photo and the texts below it.
constexpr int verticalMargin = 4;
} // namespace

DoctorAtLocationCard::DoctorAtLocationCard(LocationProvider locationDoctor, ProfileImageType profileImageType,
                                           const AppContext &context,
                                           std::shared_ptr<const SearchOptions> searchOptions,
                                           const QString &returnTo, QWidget *parent)
    : CompactCard(context, std::move(searchOptions), returnTo, parent)
    , m_locationDoctor(std::move(locationDoctor))
    , m_profileImageType(profileImageType)
{
    // Checked before anything else is set up, because wholeName() turns a missing name into an
    // empty string and the card would otherwise show and announce a blank one.
    if (!m_locationDoctor.name().wholeName())
        throw VozuriveError(u"The provider has no whole name"_s);
    setObjectName(u"DoctorAtLocationCard"_s);
    const std::optional<QString> &photo = m_locationDoctor.urls().photoProfileUrl();
    m_image = photo ? ProfileImage::network(QUrl(m_locationDoctor.urls().proxyPhotoProfileURL()), wholeName(),
                                            context.images, this)
                    : ProfileImage::asset(Doctor::defaultSquareProfileSvg(), this);
    // The card paints the image itself, so it must repaint whenever the image changes, for example
    // when a photo arrives. qOverload picks the update() that takes no arguments.
    connect(m_image, &ProfileImage::changed, this, qOverload<>(&QWidget::update));
    m_nameFont = SectionHeading::sectionHeadingStyle(13);
    const TextStyle specialty = TextStyles::specialtyServiceStyle();
    m_specialtyFont = specialty.font(font());
    m_specialtyColor = specialty.color.value_or(Theme::color(Theme::strongText));
    // The texts are read as they are: the name, then the specialties.
    const QString specialties = specialtiesText();
    setLabel(specialties.isEmpty() ? wholeName() : wholeName() + u", "_s + specialties);
    setButton(true);
    setHint(u"Tap to view details for "_s + wholeName() + u'.');
    setExcludeSemantics(true);
    // Must come after the fonts are set, since sizeHint() measures them. The height is fixed here
    // once.
    setFixedHeight(sizeHint().height());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QWidget *DoctorAtLocationCard::create(const LocationProvider &locationDoctor,
                                      ProfileImageType profileImageType, const AppContext &context,
                                      std::shared_ptr<const SearchOptions> searchOptions,
                                      const QString &returnTo)
{
    // One provider that cannot be shown costs only its own row: the caller gets a widget either
    // way and needs no null check.
    try {
        return new DoctorAtLocationCard(locationDoctor, profileImageType, context, std::move(searchOptions),
                                        returnTo);
    } catch (const std::exception &error) {
        clog().error(u"Error in DoctorAtLocationCard.build: "_s + QString::fromUtf8(error.what()), error);
        return new BoxNoOp;
    }
}

QSize DoctorAtLocationCard::sizeHint() const
{
    const QFontMetricsF name(m_nameFont);
    const QFontMetricsF specialty(m_specialtyFont);
    // The specialty line is counted even when it is empty. With line heights of 16 and 14 and some
    // specialties, the texts need 4 + 16 + 14 = 34, less than the photo's 50 + 3, so the card is
    // 53 + 8 = 61 high. Larger fonts let the texts decide.
    const qreal texts = namePadding() + name.height() + specialty.height();
    const int height = int(std::ceil(std::max<qreal>(avatarSide + 3, texts))) + 2 * verticalMargin;
    return { avatarColumnWidth + arrowColumnWidth + 120, height };
}

void DoctorAtLocationCard::paintEvent(QPaintEvent *event)
{
    CompactCard::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Centres the photo in its column: (70 - 50) / 2 leaves 10 on each side.
    const qreal left = (avatarColumnWidth - avatarSide) / 2.0;
    SquareAvatar::paint(painter, QRectF(left, verticalMargin, avatarSide, avatarSide), m_image);
    const qreal textLeft = avatarColumnWidth;
    // A card narrower than its two fixed columns would give a negative width, so it stops at 0; a
    // card 300 wide leaves 190 for the texts.
    const qreal textWidth = std::max<qreal>(0, width() - avatarColumnWidth - arrowColumnWidth);
    const QFontMetricsF name(m_nameFont);
    const QFontMetricsF specialty(m_specialtyFont);
    // The name starts at 4 + 4 = 8 above specialties, or at 4 + 15 = 19 when it stands alone,
    // which brings it near the photo's middle at 29.
    qreal y = verticalMargin + namePadding();
    painter.setFont(m_nameFont);
    painter.setPen(Theme::color(Theme::strongText));
    painter.drawText(QRectF(textLeft, y, textWidth, name.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     name.elidedText(wholeName(), Qt::ElideRight, textWidth));
    y += name.height();
    painter.setFont(m_specialtyFont);
    painter.setPen(m_specialtyColor);
    painter.drawText(QRectF(textLeft, y, textWidth, specialty.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     specialty.elidedText(specialtiesText(), Qt::ElideRight, textWidth));
    paintArrow(painter, arrowColumnWidth);
}

void DoctorAtLocationCard::logSelection() const
{
    // A missing id is logged as "null", while recordId() gives the page request an empty string.
    clog().info(u"Selected doctor: "_s + m_locationDoctor.providerId().value_or(u"null"_s) + u": "_s
                + wholeName());
}

} // namespace vozurive
