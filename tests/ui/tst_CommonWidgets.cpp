/*
 * Builds the small shared widgets directly and checks them from outside: the name, role and
 * actions a screen reader gets, the pixels they paint, the sizes they ask for and the signals they
 * send. Simple checks work on widgets that are not shown. Those about keyboard focus put the
 * widget in a real window and wait until it is exposed, since key presses move the focus reliably
 * just there. Several tests compare two results, such as a changed block with a fresh one, so that
 * they do not depend on the metrics of the font in use.
 */
#include "KeyboardTestSupport.h"
#include "support/LogCapture.h"
#include "ui/style/MaterialIcons.h"
#include "ui/style/TextStyles.h"
#include "ui/style/Theme.h"
#include "ui/widgets/BulletList.h"
#include "ui/widgets/BulletPoint.h"
#include "ui/widgets/CheckBoxTile.h"
#include "ui/widgets/IconText.h"
#include "ui/widgets/IndicatorChip.h"
#include "ui/widgets/LoadingScreen.h"
#include "ui/widgets/PageAppBar.h"
#include "ui/widgets/RadioButtonTile.h"
#include "ui/widgets/SectionHeading.h"
#include "ui/widgets/TabSvg.h"
#include "ui/widgets/TextBlock.h"

#include <QAccessible>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

using namespace vozurive;

namespace {

// The text a screen reader announces for the widget. The interface belongs to Qt's accessibility
// cache and must not be deleted by the caller.
QString accessibleName(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

// Counts the pixels with alpha 129 or more, so the faint edge of a smoothed shape is left out and
// a blank image gives 0.
int opaquePixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y).alpha() > 128 ? 1 : 0;
    return count;
}

} // namespace

// Tests of the shared widgets. Each builds its own, so they can run alone or in any order.
class tst_CommonWidgets : public QObject
{
    Q_OBJECT

private slots:
    void textStylesFollowTheBodySize()
    {
        // With a body size of 14, links and addresses are 0.85 of it, 11.9, and the specialty
        // style 0.8 of it, 11.2. A size of 20 gives 20 * 0.8 = 16.
        QCOMPARE(TextStyles::linkStyle().size, 11.9);
        QCOMPARE(TextStyles::addressStyle().size, 11.9);
        QCOMPARE(TextStyles::specialtyServiceStyle().size, 11.2);
        QCOMPARE(TextStyles::specialtyServiceStyle(20).size, 16.0);
        // A style is laid over a base font: the size and the underline come from the style, and
        // the result is read back in pixels.
        const QFont link = TextStyles::linkStyle().font(Theme::font(14));
        QVERIFY(link.underline());
        QCOMPARE(Theme::pixelSize(link), 11.9);
        QCOMPARE(TextStyles::linkStyle().color, QColor::fromRgba(0xFF027DB3));
        QCOMPARE(TextStyles::specialtyServiceStyle().font(QFont()).weight(), QFont::Bold);
    }

    void iconFontDrawsLigatures()
    {
        // Comes first because without the icon font the names would be drawn as words or boxes,
        // and the later checks would tell nothing.
        QVERIFY(MaterialIcons::available());
        const QImage school = MaterialIcons::pixmap(u"school"_s, 48, Qt::black).toImage();
        const QImage place = MaterialIcons::pixmap(u"place"_s, 48, Qt::black).toImage();
        // Two conditions together: enough ink rules out a blank picture, and two different
        // pictures rule out one replacement sign drawn for both names.
        QVERIFY(opaquePixels(school) > 100);
        QVERIFY(school != place);
        // The name is one glyph, not the six letters side by side.
        const QFontMetricsF metrics(MaterialIcons::font(48));
        // A single glyph at 48 pixels is about 48 wide, and the half pixel leaves room for
        // rounding. A name drawn letter by letter would come out far wider.
        QVERIFY(metrics.horizontalAdvance(u"school"_s) <= 48.5);
    }

    void bulletPointsAreReadAsTheirLabels()
    {
        // The label inside is a real child widget, yet it must not show up as a child in the
        // accessibility tree, or a reader would stop twice at one bullet.
        BulletPointWidget plain(new QLabel(u"anything"_s));
        QCOMPARE(accessibleName(&plain), u"Bullet Point"_s);
        QCOMPARE(QAccessible::queryAccessibleInterface(&plain)->childCount(), 0);
        BulletPoint point(u"Spanish"_s);
        QCOMPARE(accessibleName(&point), u"Spanish"_s);
        BulletList list({ u"A"_s, u"B"_s });
        // One point is made for each entry of the list.
        QCOMPARE(list.findChildren<BulletPoint *>().size(), 2);
    }

    void sectionHeadingPaddingAndLabel()
    {
        SectionHeading::Options padded;
        padded.padding = 10;
        SectionHeading heading(u"Education"_s, padded);
        // The padding of 10 goes to the left and right sides; the 5 above and below is the
        // heading's own.
        QCOMPARE(heading.layout()->contentsMargins(), QMargins(10, 5, 10, 5));
        QCOMPARE(accessibleName(&heading), u"Education"_s);
        SectionHeading::Options withLabel;
        // A semantic label replaces the visible text for the screen reader, so the name is
        // "Opening hours" while the heading shows "Hours".
        withLabel.semanticLabel = u"Opening hours"_s;
        SectionHeading labelled(u"Hours"_s, withLabel);
        QCOMPARE(accessibleName(&labelled), u"Opening hours"_s);
        QCOMPARE(SectionHeading::sectionHeadingStyle(20).weight(), QFont::Bold);
        // A screen reader's jump to the next heading stops at it, and reads it as one node.
        QCOMPARE(QAccessible::queryAccessibleInterface(&labelled)->role(), QAccessible::Heading);
        QCOMPARE(QAccessible::queryAccessibleInterface(&labelled)->childCount(), 0);
    }

    // Texts are read as static text named by their text; an icon before a text is no node of its
    // own, and the text wraps beside it.
    void textsAreReadAsStaticText()
    {
        TextBlock text(u"Harbor University"_s);
        QAccessibleInterface *textNode = QAccessible::queryAccessibleInterface(&text);
        QCOMPARE(textNode->role(), QAccessible::StaticText);
        QCOMPARE(textNode->text(QAccessible::Name), u"Harbor University"_s);

        const QPixmap icon = MaterialIcons::pixmap(u"school"_s, 14, Theme::color(Theme::outlineGrey));
        IconText school(icon, 5, u"Valley School of Medicine and Surgery of the Harbor Coast"_s);
        QAccessibleInterface *schoolNode = QAccessible::queryAccessibleInterface(&school);
        QCOMPARE(schoolNode->role(), QAccessible::StaticText);
        // The name is the full text, however many lines it takes on screen.
        QCOMPARE(schoolNode->text(QAccessible::Name), school.text());
        QCOMPARE(schoolNode->childCount(), 0);
        // The icon's width of 14 and the gap of 5 are kept free as a left margin of 19, so wrapped
        // lines start beside the icon and not under it.
        QCOMPARE(school.contentsMargins().left(), 14 + 5);
        // The width hint includes that margin, while linesFor() takes the width left for the text.
        // The 19 is therefore taken off here and added again for heightForWidth() below.
        const int wide = school.sizeHint().width();
        QCOMPARE(school.linesFor(wide - 14 - 5).size(), 1);
        QVERIFY(school.linesFor(120).size() > 1);
        // At 139 wide the text gets 120. The height is the number of lines times the line spacing
        // rounded up to whole pixels, so a change to either calculation has to be made to both.
        QCOMPARE(school.heightForWidth(120 + 14 + 5),
                 school.linesFor(120).size() * int(std::ceil(QFontMetricsF(school.font()).lineSpacing())));
    }

    void checkBoxTileLabels_data()
    {
        // The first three columns are what the tile is built from. The others are the name a
        // reader gets, the count shown beside the label and the lines written to the log.
        QTest::addColumn<bool>("withLabel");
        QTest::addColumn<bool>("withImage");
        QTest::addColumn<bool>("showCount");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("countText");
        QTest::addColumn<QStringList>("logged");

        // The name carries the count in words, while the count text is the form for the eye, so
        // the two are checked apart. The doubled comma is part of the expected name.
        QTest::newRow("counts announced")
            << true << false << true << u"Cardiology,, 12 matches"_s << u" - (12)"_s << QStringList {};
        QTest::newRow("counts hidden") << true << false << false << u"Cardiology"_s << QString()
                                       << QStringList { u"displayCounts: false"_s };
        QTest::newRow("image without label")
            << false << true << true << QString() << u" - (12)"_s
            << QStringList { u"using label widget"_s, u"displayCounts: false"_s };
    }

    void checkBoxTileLabels()
    {
        QFETCH(bool, withLabel);
        QFETCH(bool, withImage);
        QFETCH(bool, showCount);
        QFETCH(QString, name);
        QFETCH(QString, countText);
        QFETCH(QStringList, logged);

        // Has to exist before the tile, so that lines logged while the tile is being built are
        // caught.
        test::LogCapture log;
        // A tile without a label gets no value at all, which differs from an empty label. The
        // image is made just for the row that wants one.
        CheckBoxTile tile({ .label = withLabel ? std::optional<QString>(u"Cardiology"_s) : std::nullopt,
                            .image = withImage ? new QLabel(u"img"_s) : nullptr,
                            .value = false,
                            .count = 12,
                            .showCount = showCount });
        QCOMPARE(accessibleName(&tile), name);
        QCOMPARE(tile.countText(), countText);
        QStringList lines;
        // Keeps the part of a log entry before " => ", so an entry "a => b" counts as "a". An
        // entry without the arrow is kept whole.
        for (const QString &entry : log.plainEntries())
            lines.append(entry.section(u" => "_s, 0, 0));
        QCOMPARE(lines, logged);
    }

    void checkBoxTileReportsTheNewValue()
    {
        CheckBoxTile tile({ .label = u"Video Visits"_s, .value = true });
        QSignalSpy changes(&tile, &CheckBoxTile::changed);
        tile.resize(300, 30);
        // The click lands at 250 of 300 pixels, towards the right end of the row and away from its
        // start, so the row as a whole has to react. The tile was given a size first because it is
        // not shown.
        QTest::mouseClick(&tile, Qt::LeftButton, {}, QPoint(250, 15));
        QCOMPARE(changes.size(), 1);
        // The signal carries the value after the click: a ticked tile reports false.
        QCOMPARE(changes.at(0).at(0).toBool(), false);
    }

    void radioButtonTileSelectsAndClears()
    {
        // The arguments are the label, the tile's own value and the value now chosen in the group.
        // The tile is selected when the last two are equal: "distance" against "name" is not.
        RadioButtonTile other(u"Distance"_s, u"distance"_s, u"name"_s);
        QVERIFY(!other.isSelected());
        QSignalSpy picked(&other, &RadioButtonTile::changed);
        other.radioButton()->click();
        // A tile that gets picked reports its own value.
        QCOMPARE(picked.at(0).at(0), QVariant(u"distance"_s));

        RadioButtonTile selected(u"Name"_s, u"name"_s, u"name"_s);
        QVERIFY(selected.isSelected());
        QSignalSpy cleared(&selected, &RadioButtonTile::changed);
        selected.radioButton()->click();
        QCOMPARE(cleared.size(), 1);
        // A click on the tile that is already selected takes the choice back, and an invalid
        // QVariant stands for no choice. Receivers must be ready for it.
        QVERIFY(!cleared.at(0).at(0).isValid());
        QCOMPARE(accessibleName(&selected), u"Name"_s);
    }

    // A check box or radio row is one node, heard as the control it is, with its label, state and
    // action, and it is the row's only Tab stop.
    void tilesAreOneControl_data()
    {
        // The last column is what the change signal carries: the new state for a check box, the
        // tile's own value for a radio button, and an invalid QVariant for a radio button that is
        // cleared.
        QTest::addColumn<bool>("radio");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("reported");

        QTest::newRow("unticked check box")
            << false << false << u"Cardiology,, 12 matches"_s << QVariant(true);
        QTest::newRow("ticked check box") << false << true << u"Cardiology"_s << QVariant(false);
        QTest::newRow("radio button") << true << false << u"Distance"_s << QVariant(u"distance"_s);
        QTest::newRow("selected radio button") << true << true << u"Distance"_s << QVariant();
    }

    void tilesAreOneControl()
    {
        QFETCH(bool, radio);
        QFETCH(bool, selected);
        QFETCH(QString, name);
        QFETCH(QVariant, reported);

        // A real window with a button ahead of the tile, so that Tab has a place to start from and
        // the focus truly moves.
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        auto *before = new QPushButton(u"Before"_s);
        column->addWidget(before);
        // Both kinds of tile share this base, which lets the checks below be written once for the
        // two.
        Semantics *tile = nullptr;
        // The spy has to be bound to the signal of the concrete class, so it is made inside the
        // branches and kept through a pointer.
        std::unique_ptr<QSignalSpy> changes;
        if (radio) {
            // Giving the group the tile's own value makes it selected; any other value leaves it
            // open.
            auto *row =
                new RadioButtonTile(u"Distance"_s, u"distance"_s, selected ? u"distance"_s : u"name"_s);
            changes = std::make_unique<QSignalSpy>(row, &RadioButtonTile::changed);
            tile = row;
        } else {
            // The count is shown in the unticked case and hidden in the ticked one, so the two
            // data rows cover both forms of the name.
            auto *row = new CheckBoxTile(
                { .label = u"Cardiology"_s, .value = selected, .count = 12, .showCount = !selected });
            changes = std::make_unique<QSignalSpy>(row, &CheckBoxTile::changed);
            tile = row;
        }
        column->addWidget(tile);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        before->setFocus();

        // Tab lands on the row itself, which is read as one control without parts.
        QTest::keyClick(before, Qt::Key_Tab);
        // The focus must sit on the row and not on the check box or radio button inside it, since
        // the row is what the reader describes.
        QCOMPARE(QApplication::focusWidget(), tile);
        QAccessibleInterface *node = test::heard();
        QCOMPARE(node->role(), radio ? QAccessible::RadioButton : QAccessible::CheckBox);
        QCOMPARE(node->text(QAccessible::Name), name);
        QVERIFY(node->state().checkable);
        QCOMPARE(bool(node->state().checked), selected);
        QCOMPARE(node->childCount(), 0);
        // Looks at the parts at any depth, because a single one that accepts Tab would make the
        // row stop the user twice.
        for (QWidget *part : tile->findChildren<QWidget *>())
            QVERIFY2(!(part->focusPolicy() & Qt::TabFocus), part->metaObject()->className());
        QVERIFY(test::focusIsVisible(tile, before));
        QCOMPARE(node->actionInterface()->actionNames(),
                 QStringList { QAccessibleActionInterface::toggleAction() });

        // Space and the screen reader's toggle action report the same change.
        QTest::keyClick(tile, Qt::Key_Space);
        QCOMPARE(changes->size(), 1);
        QCOMPARE(changes->at(0).at(0), reported);
        // The state is read again through the same node. A selected radio button ends unchecked,
        // just as a ticked box does.
        QCOMPARE(bool(node->state().checked), !selected);
    }

    void toggleActionTogglesTheRow()
    {
        CheckBoxTile tile({ .label = u"Video Visits"_s, .value = false });
        QSignalSpy changes(&tile, &CheckBoxTile::changed);
        // Works through the accessibility interface alone, as a screen reader does, without a
        // window, focus or key press.
        QAccessible::queryAccessibleInterface(&tile)->actionInterface()->doAction(
            QAccessibleActionInterface::toggleAction());
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.at(0).at(0).toBool(), true);

        // A row that cannot be changed offers no action.
        tile.setEnabled(false);
        // The actions are asked for after the tile is disabled, so the answer has to follow the
        // present state.
        QVERIFY(QAccessible::queryAccessibleInterface(&tile)->actionInterface()->actionNames().isEmpty());
    }

    // Up and Down move between the radio rows of a group.
    void arrowsMoveBetweenRadioRows()
    {
        QWidget group;
        auto *column = new QVBoxLayout(&group);
        QList<RadioButtonTile *> rows;
        for (const QString &label : { u"5 miles"_s, u"25 miles"_s, u"100 miles"_s }) {
            // The label doubles as the tile's value, so the middle row starts out selected. Adding
            // the rows to the layout hands them to the group widget, which deletes them.
            rows.append(new RadioButtonTile(label, label, u"25 miles"_s));
            column->addWidget(rows.back());
        }
        group.show();
        QVERIFY(QTest::qWaitForWindowExposed(&group));
        // From the middle, Down goes to the last row and a second Down stays there, so the focus
        // does not wrap round. Two steps up then reach the first row.
        rows[1]->setFocus();
        QTest::keyClick(rows[1], Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), rows[2]);
        QTest::keyClick(rows[2], Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), rows[2]);
        QTest::keyClick(rows[2], Qt::Key_Up);
        QTest::keyClick(rows[1], Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), rows[0]);
    }

    void tabIconTakesTheColourOfItsState()
    {
        // The colour for the unselected state: white at 70 percent opacity.
        QColor dim = Qt::white;
        dim.setAlphaF(0.7);
        TabSvg icon(u"assets/svg/tab-doctor.svg"_s, Qt::white, dim, false);
        QCOMPARE(icon.sizeHint().height(), 18);
        QCOMPARE(accessibleName(&icon), u"assets/svg/tab-doctor.svg"_s);
        // The last constructor argument says whether the tab is selected. It starts as false, so
        // the dim colour applies until setSelected() changes it.
        QCOMPARE(icon.currentColor(), dim);
        icon.setSelected(true);
        QCOMPARE(icon.currentColor(), QColor(Qt::white));

        // Every drawn pixel carries the tint, whatever colours the drawing has.
        const QImage image = TabSvg::tinted(icon.assetPath(), QSize(18, 18), QColor(255, 0, 0), 1.0);
        // Makes sure that something was drawn; a blank image would pass the loop below without a
        // single comparison.
        QVERIFY(opaquePixels(image) > 50);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // Half transparent edge pixels are left out, because storing them can round the
                // colour slightly. A fully opaque pixel has to match exactly.
                if (pixel.alpha() == 255)
                    QCOMPARE(pixel, QColor(255, 0, 0));
            }
    }

    void chipsStandApart()
    {
        IndicatorChip chip(u"Open Now"_s);
        const QSizeF box = IndicatorChip::boxSize(chip.label(), chip.font());
        // The chip asks for 6 pixels more than its box, rounded up to a whole pixel: a box of 52.3
        // gives 58.3 and so 59.
        QCOMPARE(chip.sizeHint().width(), qCeil(box.width() + 6));
        QCOMPARE(accessibleName(&chip), u"Open Now"_s);
        IndicatorChipRow row({ u"Open Now"_s, u"Walk-ins"_s, u"Has Lab"_s });
        const int oneLine = row.heightForWidth(1000);
        // 1000 pixels hold the three chips in one line. At 80 they must wrap, and more than twice
        // the height of one line shows that they take more than two lines' worth of room.
        QVERIFY(row.heightForWidth(80) > 2 * oneLine);
    }

    // A text block keeps the lines it laid out; whatever changes them must show at the next layout,
    // exactly as a block made with the final settings lays out.
    void textBlockFollowsChangesAfterLayout_data()
    {
        // One setting is changed in each data row, so a failure names the setting whose change was
        // missed.
        QTest::addColumn<QString>("change");
        QTest::newRow("text") << u"text"_s;
        QTest::newRow("font") << u"font"_s;
        QTest::newRow("line limit") << u"maxLines"_s;
        QTest::newRow("ellipsis") << u"elide"_s;
    }

    void textBlockFollowsChangesAfterLayout()
    {
        QFETCH(QString, change);
        // Used on both blocks, so the changed one and the fresh one get the same final setting.
        const auto apply = [&](TextBlock &block) {
            if (change == u"text"_qs)
                block.setText(u"Urgent care on Harbor Street and Ocean Boulevard"_s);
            else if (change == u"font"_qs)
                block.setFont(Theme::font(20, QFont::Bold));
            else if (change == u"maxLines"_qs)
                block.setMaxLines(1);
            else
                block.setElide(true);
        };
        const QString text = u"Cardiology, Family Medicine, Pediatric Cardiology"_s;
        TextBlock block(text);
        // An ellipsis needs text that is cut off, so that case starts with a limit of one line.
        // The others start with 0, which sets no limit.
        block.setMaxLines(change == u"elide"_qs ? 1 : 0);
        const int width = 120;
        // These two calls make the block lay out and keep its lines. Without them there would be
        // nothing outdated for the change to clear, and the test would pass for no reason.
        const QSize before = block.sizeHint();
        const QStringList linesBefore = block.linesFor(width);
        // Confirms that the text really wraps at this width before anything is changed.
        QVERIFY(linesBefore.size() > 1 || change == u"elide"_qs);
        apply(block);

        // Takes text, font and line limit from the changed block. The ellipsis is not copied, so
        // apply() has to supply it; for the other cases it sets the same value a second time.
        TextBlock fresh(block.text());
        fresh.setFont(block.font());
        fresh.setMaxLines(block.maxLines());
        apply(fresh);
        QCOMPARE(block.linesFor(width), fresh.linesFor(width));
        QCOMPARE(block.heightForWidth(width), fresh.heightForWidth(width));
        QCOMPARE(block.sizeHint(), fresh.sizeHint());
        // Guards against an empty success: if the change had no effect on either block, the
        // comparisons above would still hold.
        QVERIFY(block.linesFor(width) != linesBefore || block.sizeHint() != before);
    }

    void loadingScreenShowsTitleAndMessage()
    {
        LoadingScreen screen(u"Loading details for Ann Lee..."_s);
        // The title in the bar is a fixed text; what is being loaded appears in the message.
        QCOMPARE(screen.appBar()->title(), u"Loading..."_s);
        QCOMPARE(screen.message(), u"Loading details for Ann Lee..."_s);
    }
};

// Creates a QApplication, which widgets, fonts and pixmaps need.
QTEST_MAIN(tst_CommonWidgets)
#include "tst_CommonWidgets.moc"
