/*
 * Checks how StarRatingBar rounds a rating, paints it and sets it from a click. Rounding and
 * painting are tested through static functions that need no widget, and the painted picture is
 * judged by sampling the opacity of its pixels. Clicks go to a real bar sized by its own hint, so
 * their coordinates can be worked out from the star size.
 */
#include "ui/widgets/StarRatingBar.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using namespace vozurive;

namespace {

// How much of star `index` (0-based) is painted in the full colour, sampled along its middle row:
// about 0, 0.5 or 1.
double filledShare(const QImage &image, int index, int size)
{
    const int y = size / 2;
    int painted = 0;
    int inside = 0;
    // Leaves out two pixels at either side of the star's cell: for star 2 at size 30, x runs from
    // 62 to 87.
    for (int x = index * size + 2; x < (index + 1) * size - 2; ++x) {
        const QColor pixel = image.pixelColor(x, y);
        // Transparent pixels lie outside the star's outline, so the share is measured against the
        // star and not its cell.
        if (pixel.alpha() == 0)
            continue;
        ++inside;
        if (pixel.alpha() > 200)
            ++painted;
    }
    // A cell with nothing painted in it counts as empty, which also avoids dividing by zero.
    return inside == 0 ? 0 : double(painted) / inside;
}

} // namespace

class tst_StarRatingBar : public QObject
{
    Q_OBJECT

private slots:
    void shownRatingRoundsToHalves_data()
    {
        QTest::addColumn<double>("rating");
        QTest::addColumn<double>("shown");
        QTest::newRow("exact") << 4.0 << 4.0;
        QTest::newRow("half") << 3.5 << 3.5;
        // The nearest half wins: 3.24 is 0.24 away from 3.0 but 0.26 from 3.5, while 3.26 in the
        // next row is closer to 3.5.
        QTest::newRow("just below half") << 3.24 << 3.0;
        QTest::newRow("up to half") << 3.26 << 3.5;
        QTest::newRow("up to full") << 3.8 << 4.0;
        // Ratings outside the range are held to 0 and 5, and a value that is not a number shows no
        // stars.
        QTest::newRow("above five") << 7.0 << 5.0;
        QTest::newRow("negative") << -1.0 << 0.0;
        QTest::newRow("not a number") << std::nan("") << 0.0;
    }

    void shownRatingRoundsToHalves()
    {
        QFETCH(double, rating);
        QFETCH(double, shown);
        QCOMPARE(StarRatingBar::shownRating(rating), shown);
    }

    void paintsFullHalfAndEmptyStars()
    {
        const int size = 30;
        QImage image(size * 5, size, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, and filledShare depends on unpainted ones being
        // transparent.
        image.fill(Qt::transparent);
        {
            // The inner block ends the painter before the image is read.
            QPainter painter(&image);
            StarRatingBar::paint(painter, QPointF(0, 0), size, 2.5);
        }
        // Antialiased edges blur the shares a little.
        QVERIFY(filledShare(image, 0, size) > 0.85);
        QVERIFY(filledShare(image, 1, size) > 0.85);
        const double half = filledShare(image, 2, size);
        QVERIFY2(half > 0.3 && half < 0.7, qPrintable(QString::number(half)));
        QVERIFY(filledShare(image, 3, size) < 0.15);
        QVERIFY(filledShare(image, 4, size) < 0.15);
    }

    void clickSetsTheHalfStarUnderThePointer()
    {
        StarRatingBar stars(1.0, 15);
        stars.resize(stars.sizeHint());
        QSignalSpy updates(&stars, &StarRatingBar::ratingUpdated);
        // x = 49 lies 4 pixels into the fourth 15-pixel star, in its left half, so the rating
        // becomes 3.5.
        QTest::mouseClick(&stars, Qt::LeftButton, {}, QPoint(15 * 3 + 4, 7));
        QCOMPARE(updates.size(), 1);
        QCOMPARE(updates.at(0).at(0).toDouble(), 3.5);
        QCOMPARE(stars.rating(), 3.5);
        // x = 14 is in the right half of the first star, which gives a whole 1.0.
        QTest::mouseClick(&stars, Qt::LeftButton, {}, QPoint(14, 7));
        QCOMPARE(stars.rating(), 1.0);
    }
};

QTEST_MAIN(tst_StarRatingBar)
#include "tst_StarRatingBar.moc"
