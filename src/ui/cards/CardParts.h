#pragma once

#include <QFont>
#include <QString>

class QWidget;

namespace vozurive {

class ImageLoader;
class ProfileImage;
class SearchBase;
class Semantics;
class TextBlock;

// Small pieces the result cards are made of.
namespace CardParts {

// The record's photo when it has a photo URL (with the initials of `name` until it loads, or when
// it cannot), else the kind's default square image.
ProfileImage *profileImage(const SearchBase &record, const QString &name, const QString &defaultSquareSvg,
                           ImageLoader *images);
// A block of text in the font.
TextBlock *text(const QString &text, const QFont &font);
// One accessibility node labelled `label` that hides the semantics of `content`.
Semantics *labelled(const QString &label, QWidget *content);
// The rating as the log writes it: a whole number with ".0".
QString ratingText(double rating);

} // namespace CardParts

} // namespace vozurive
