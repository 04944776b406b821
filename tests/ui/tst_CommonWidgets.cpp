#include "LogCapture.h"
#include "app/Theme.h"
#include "widgets/BulletList.h"
#include "widgets/BulletPoint.h"
#include "widgets/CheckBoxTile.h"
#include "widgets/IndicatorChip.h"
#include "widgets/LoadingScreen.h"
#include "widgets/MaterialIcons.h"
#include "widgets/PageAppBar.h"
#include "widgets/RadioButtonTile.h"
#include "widgets/SectionHeading.h"
#include "widgets/TabSvg.h"
#include "widgets/TextBlock.h"
#include "widgets/TextStyles.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

using namespace vozurive;

namespace {

QString accessibleName(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

int opaquePixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y).alpha() > 128 ? 1 : 0;
    return count;
}

} // namespace

class tst_CommonWidgets : public QObject
{
    Q_OBJECT

private slots:
    void textStylesFollowTheBodySize()
    {
        QCOMPARE(TextStyles::linkStyle().size, 11.9);
        QCOMPARE(TextStyles::addressStyle().size, 11.9);
        QCOMPARE(TextStyles::specialtyServiceStyle().size, 11.2);
        QCOMPARE(TextStyles::specialtyServiceStyle(20).size, 16.0);
        const QFont link = TextStyles::linkStyle().font(Theme::font(14));
        QVERIFY(link.underline());
        QCOMPARE(Theme::pixelSize(link), 11.9);
        QCOMPARE(TextStyles::linkStyle().color, QColor::fromRgba(0xFF027DB3));
        QCOMPARE(TextStyles::specialtyServiceStyle().font(QFont()).weight(), QFont::Bold);
    }

    void iconFontDrawsLigatures()
    {
        QVERIFY(MaterialIcons::available());
        const QImage school = MaterialIcons::pixmap(QStringLiteral("school"), 48, Qt::black).toImage();
        const QImage place = MaterialIcons::pixmap(QStringLiteral("place"), 48, Qt::black).toImage();
        QVERIFY(opaquePixels(school) > 100);
        QVERIFY(school != place);
        // The name is one glyph, not the six letters side by side.
        const QFontMetricsF metrics(MaterialIcons::font(48));
        QVERIFY(metrics.horizontalAdvance(QStringLiteral("school")) <= 48.5);
    }

    void bulletPointsAreReadAsTheirLabels()
    {
        BulletPointWidget plain(new QLabel(QStringLiteral("anything")));
        QCOMPARE(accessibleName(&plain), QStringLiteral("Bullet Point"));
        QCOMPARE(QAccessible::queryAccessibleInterface(&plain)->childCount(), 0);
        BulletPoint point(QStringLiteral("Spanish"));
        QCOMPARE(accessibleName(&point), QStringLiteral("Spanish"));
        BulletList list({ QStringLiteral("A"), QStringLiteral("B") });
        QCOMPARE(list.findChildren<BulletPoint *>().size(), 2);
    }

    void sectionHeadingPaddingAndLabel()
    {
        SectionHeading::Options padded;
        padded.padding = 10;
        SectionHeading heading(QStringLiteral("Education"), padded);
        QCOMPARE(heading.layout()->contentsMargins(), QMargins(10, 5, 10, 5));
        QCOMPARE(accessibleName(&heading), QStringLiteral("Education"));
        SectionHeading::Options withLabel;
        withLabel.semanticLabel = QStringLiteral("Opening hours");
        SectionHeading labelled(QStringLiteral("Hours"), withLabel);
        QCOMPARE(accessibleName(&labelled), QStringLiteral("Opening hours"));
        QCOMPARE(SectionHeading::sectionHeadingStyle(20).weight(), QFont::Bold);
    }

    void checkBoxTileLabels_data()
    {
        QTest::addColumn<bool>("withLabel");
        QTest::addColumn<bool>("withImage");
        QTest::addColumn<bool>("showCount");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("countText");
        QTest::addColumn<QStringList>("logged");

        QTest::newRow("counts announced") << true << false << true << "Cardiology,, 12 matches"
                                          << " - (12)" << QStringList {};
        QTest::newRow("counts hidden") << true << false << false << "Cardiology"
                                       << "" << QStringList { "displayCounts: false" };
        QTest::newRow("image without label")
            << false << true << true << ""
            << " - (12)" << QStringList { "using label widget", "displayCounts: false" };
    }

    void checkBoxTileLabels()
    {
        QFETCH(bool, withLabel);
        QFETCH(bool, withImage);
        QFETCH(bool, showCount);
        QFETCH(QString, name);
        QFETCH(QString, countText);
        QFETCH(QStringList, logged);

        test::LogCapture log;
        CheckBoxTile tile(
            { .label = withLabel ? std::optional<QString>(QStringLiteral("Cardiology")) : std::nullopt,
              .image = withImage ? new QLabel(QStringLiteral("img")) : nullptr,
              .value = false,
              .count = 12,
              .showCount = showCount });
        QCOMPARE(accessibleName(&tile), name);
        QCOMPARE(tile.countText(), countText);
        QStringList lines;
        for (const QString &entry : log.plainEntries())
            lines.append(entry.section(QStringLiteral(" => "), 0, 0));
        QCOMPARE(lines, logged);
    }

    void checkBoxTileReportsTheNewValue()
    {
        CheckBoxTile tile({ .label = QStringLiteral("Video Visits"), .value = true });
        QSignalSpy changes(&tile, &CheckBoxTile::changed);
        tile.resize(300, 30);
        QTest::mouseClick(&tile, Qt::LeftButton, {}, QPoint(250, 15));
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.at(0).at(0).toBool(), false);
    }

    void radioButtonTileSelectsAndClears()
    {
        RadioButtonTile other(QStringLiteral("Distance"), QStringLiteral("distance"), QStringLiteral("name"));
        QVERIFY(!other.isSelected());
        QSignalSpy picked(&other, &RadioButtonTile::changed);
        other.radioButton()->click();
        QCOMPARE(picked.at(0).at(0), QVariant(QStringLiteral("distance")));

        RadioButtonTile selected(QStringLiteral("Name"), QStringLiteral("name"), QStringLiteral("name"));
        QVERIFY(selected.isSelected());
        QSignalSpy cleared(&selected, &RadioButtonTile::changed);
        selected.radioButton()->click();
        QCOMPARE(cleared.size(), 1);
        QVERIFY(!cleared.at(0).at(0).isValid());
        QCOMPARE(accessibleName(selected.radioButton()), QStringLiteral("Name"));
    }

    void tabIconTakesTheColourOfItsState()
    {
        QColor dim = Qt::white;
        dim.setAlphaF(0.7);
        TabSvg icon(QStringLiteral("assets/svg/tab-doctor.svg"), Qt::white, dim, false);
        QCOMPARE(icon.sizeHint().height(), 18);
        QCOMPARE(accessibleName(&icon), QStringLiteral("assets/svg/tab-doctor.svg"));
        QCOMPARE(icon.currentColor(), dim);
        icon.setSelected(true);
        QCOMPARE(icon.currentColor(), QColor(Qt::white));

        // Every drawn pixel carries the tint, whatever colours the drawing has.
        const QImage image = TabSvg::tinted(icon.assetPath(), QSize(18, 18), QColor(255, 0, 0), 1.0);
        QVERIFY(opaquePixels(image) > 50);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (pixel.alpha() == 255)
                    QCOMPARE(pixel, QColor(255, 0, 0));
            }
    }

    void chipsStandApart()
    {
        IndicatorChip chip(QStringLiteral("Open Now"));
        const QSizeF box = IndicatorChip::boxSize(chip.label(), chip.font());
        QCOMPARE(chip.sizeHint().width(), qCeil(box.width() + 6));
        QCOMPARE(accessibleName(&chip), QStringLiteral("Open Now"));
        IndicatorChipRow row(
            { QStringLiteral("Open Now"), QStringLiteral("Walk-ins"), QStringLiteral("Has Lab") });
        const int oneLine = row.heightForWidth(1000);
        QVERIFY(row.heightForWidth(80) > 2 * oneLine);
    }

    // A text block keeps the lines it laid out; whatever changes them must show at the next layout,
    // exactly as a block made with the final settings lays out.
    void textBlockFollowsChangesAfterLayout_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("text") << QStringLiteral("text");
        QTest::newRow("font") << QStringLiteral("font");
        QTest::newRow("line limit") << QStringLiteral("maxLines");
        QTest::newRow("ellipsis") << QStringLiteral("elide");
    }

    void textBlockFollowsChangesAfterLayout()
    {
        QFETCH(QString, change);
        const auto apply = [&](TextBlock &block) {
            if (change == u"text"_qs)
                block.setText(QStringLiteral("Urgent care on Harbor Street and Ocean Boulevard"));
            else if (change == u"font"_qs)
                block.setFont(Theme::font(20, QFont::Bold));
            else if (change == u"maxLines"_qs)
                block.setMaxLines(1);
            else
                block.setElide(true);
        };
        const QString text = QStringLiteral("Cardiology, Family Medicine, Pediatric Cardiology");
        TextBlock block(text);
        block.setMaxLines(change == u"elide"_qs ? 1 : 0);
        const int width = 120;
        const QSize before = block.sizeHint();
        const QStringList linesBefore = block.linesFor(width);
        QVERIFY(linesBefore.size() > 1 || change == u"elide"_qs);
        apply(block);

        TextBlock fresh(block.text());
        fresh.setFont(block.font());
        fresh.setMaxLines(block.maxLines());
        apply(fresh);
        QCOMPARE(block.linesFor(width), fresh.linesFor(width));
        QCOMPARE(block.heightForWidth(width), fresh.heightForWidth(width));
        QCOMPARE(block.sizeHint(), fresh.sizeHint());
        QVERIFY(block.linesFor(width) != linesBefore || block.sizeHint() != before);
    }

    void loadingScreenShowsTitleAndMessage()
    {
        LoadingScreen screen(QStringLiteral("Loading details for Ann Lee..."));
        QCOMPARE(screen.appBar()->title(), QStringLiteral("Loading..."));
        QCOMPARE(screen.message(), QStringLiteral("Loading details for Ann Lee..."));
    }
};

QTEST_MAIN(tst_CommonWidgets)
#include "tst_CommonWidgets.moc"
