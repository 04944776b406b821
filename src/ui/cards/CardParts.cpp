/*
 * Makes the small widgets the cards share, each call returning a new one without giving it a
 * parent, so the caller has to place it in a layout or another widget.
 */
#include "ui/cards/CardParts.h"

#include "core/records/SearchBase.h"
#include "core/util/TextHelpers.h"
#include "ui/widgets/ProfileImage.h"
#include "ui/widgets/Semantics.h"
#include "ui/widgets/TextBlock.h"

namespace vozurive::CardParts {

ProfileImage *profileImage(const SearchBase &record, const QString &name, const QString &defaultSquareSvg,
                           ImageLoader *images)
{
    // The photo URL only decides whether there is a photo; the picture itself is loaded from the
    // proxy URL.
    if (!record.urls().photoProfileUrl())
        return ProfileImage::asset(defaultSquareSvg);
    return ProfileImage::network(QUrl(record.urls().proxyPhotoProfileURL()), name, images);
}

TextBlock *text(const QString &text, const QFont &font)
{
    auto *block = new TextBlock(text);
    block->setFont(font);
    return block;
}

Semantics *labelled(const QString &label, QWidget *content)
{
    return new Semantics(label, content);
}

QString ratingText(double rating)
{
    return numberText(rating);
}

} // namespace vozurive::CardParts
