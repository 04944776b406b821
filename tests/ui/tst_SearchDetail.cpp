/*
 * Runs the doctor and location detail screens against canned JSON answers and checks what a user
 * sees, hears and can trigger. A typical test makes a Context, lets a lambda edit the answer,
 * builds a test::DetailScreen from both, and then looks at the widgets, the accessibility tree,
 * the captured log and the URLs the recording launcher was given. The screen builds its content
 * twice, first to measure and then to display, and the helpers at the top turn the displayed
 * result into string lists so that whole sequences can be compared. The Context has to exist
 * before the screen and outlive it, and a LogCapture has to exist before the actions whose lines
 * it should hold. A few tests leave the screen out and drive a contact row, the contact block or
 * the biography browser directly.
 */
#include "DetailTestSupport.h"
#include "KeyboardTestSupport.h"
#include "core/settings/AppSettings.h"
#include "core/util/PhoneFormatter.h"
#include "support/LogCapture.h"
#include "support/ParsedJson.h"
#include "ui/cards/DoctorAtLocationCard.h"
#include "ui/cards/LocationForDoctorCard.h"
#include "ui/detail/BiographyBrowser.h"
#include "ui/detail/BiographySheet.h"
#include "ui/detail/MultiItemView.h"
#include "ui/detail/SearchDetailState.h"
#include "ui/style/Theme.h"
#include "ui/widgets/BulletPoint.h"
#include "ui/widgets/ClickableContact.h"
#include "ui/widgets/ClickableContactInfo.h"
#include "ui/widgets/IndicatorChip.h"
#include "ui/widgets/PinnedHeaderList.h"
#include "ui/widgets/SectionHeader.h"
#include "ui/widgets/SectionHeading.h"
#include "ui/widgets/SlideOverlay.h"
#include "ui/widgets/SnackBar.h"
#include "ui/widgets/StarRatingBar.h"
#include "ui/widgets/TextBlock.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>
#include <algorithm>

using namespace Qt::StringLiterals;

using namespace vozurive;
using test::accessible;

namespace {

// Both names have to match the answer fixtures: they are compared with header labels, with the
// return titles of the cards and with accessible names, so a changed fixture needs the same change
// here.
const QString doctorName = u"Dana Q. Whitfield, MD"_s;
const QString locationName = u"Harbor Heart Clinic - Long Beach"_s;

// What a detail screen needs around it, without a network.
struct Context
{
    test::RecordingUrlLauncher launcher;
    PageRequests pages;
    AppSettings settings { QString() };
    // Holds plain pointers to the settings, pages and launcher beside it, set in the constructor.
    // They stay valid only while this Context lives in place, so tests declare it before the
    // screen and it is destroyed after it.
    AppContext context;
    std::shared_ptr<const SearchOptions> options;

    // The first list names header entries the options do not publish at all, the second names
    // entries published without a description. Both are empty by default, which gives the full
    // options; Context({}, { key }) leaves everything published but takes one description away.
    explicit Context(const QStringList &optionsLeftOut = {}, const QStringList &withoutDescription = {})
        : options(test::detailOptions(optionsLeftOut, withoutDescription))
    {
        // A loopback address: a request made by mistake stays on this machine instead of reaching
        // a real service.
        settings.setServiceUrl(u"http://127.0.0.1:9"_s);
        context.settings = &settings;
        context.pages = &pages;
        context.launcher = &launcher;
    }
};

// The headers of the body in the display pass: the pinned ones, as "text|semantic label".
QStringList headers(SearchDetail *screen)
{
    // The list follows the object tree, not positions on the screen. Headers that are not pinned
    // are skipped because the header of a section that is not shown stays in the tree, unpinned
    // and with height 0. A header without a label of its own ends in a bare "|".
    QStringList texts;
    for (SectionHeader *header : screen->bodyView()->findChildren<SectionHeader *>()) {
        if (header->isPinned())
            texts.append(header->text() + u'|' + header->semanticLabel());
    }
    return texts;
}

// The names of the sections shown in the display pass, in order.
QStringList sections(SearchDetail *screen)
{
    QStringList names;
    for (QWidget *child : screen->bodyView()->findChildren<QWidget *>()) {
        const QString name = child->objectName();
        // Two dots mark a section: "body.doctor.education" counts, while
        // "body.doctor.education.item[0]" has three and is passed over. isVisibleTo asks whether
        // the widget would show if the body did, so the answer does not depend on the window being
        // on the screen.
        if (name.count(u'.') == 2 && name.startsWith(u"body."_s) && child->isVisibleTo(screen->bodyView()))
            names.append(name);
    }
    // A section's list carries the section's name as well.
    names.removeDuplicates();
    return names;
}

// The leaves of the accessibility tree below `widget`, as "role|name": what a screen reader
// walks through.
QStringList accessibleLeaves(QAccessibleInterface *node)
{
    // A node without children yields one entry, with its role in hexadecimal as staticText writes
    // it. A node with children yields only what its children yield, so the name of a container
    // never appears in the list.
    if (node->childCount() == 0)
        return { QString::number(node->role(), 16) + u'|' + node->text(QAccessible::Name) };
    QStringList leaves;
    for (int i = 0; i < node->childCount(); ++i)
        leaves += accessibleLeaves(node->child(i));
    return leaves;
}

// The names of the headings in the accessibility tree below `node`, leaving out invisible nodes.
QStringList accessibleHeadings(QAccessibleInterface *node)
{
    // Returning here drops the whole subtree, so a heading inside an invisible parent is not
    // counted even if its own state says nothing.
    if (node->state().invisible)
        return {};
    QStringList headings;
    if (node->role() == QAccessible::Heading)
        headings.append(node->text(QAccessible::Name));
    // The walk goes on below a heading too, so nested headings are found, parents before children.
    for (int i = 0; i < node->childCount(); ++i)
        headings += accessibleHeadings(node->child(i));
    return headings;
}

// Builds the entry accessibleLeaves gives for a static text with this name, so expected lists can
// be written as plain names.
QString staticText(const QString &name)
{
    return QString::number(QAccessible::StaticText, 16) + u'|' + name;
}

// The geometry of the layout in `row` that holds `widget`.
QRect columnOf(QWidget *widget, QLayout *row)
{
    // Items that are widgets or spacers have no layout and are skipped. indexOf looks only at the
    // direct items of a column, so a widget nested deeper is not found; the result is then an
    // invalid rectangle, which the caller has to check.
    for (int i = 0; i < row->count(); ++i) {
        QLayout *column = row->itemAt(i)->layout();
        if (column && column->indexOf(widget) >= 0)
            return column->geometry();
    }
    return {};
}

QStringList passLines(const test::LogCapture &log)
{
    // Each build writes one log line that says whether it was offstage; offstage means the
    // measuring pass. Comparing the complete list catches an extra rebuild as well as a missing or
    // swapped pass.
    QStringList passes;
    for (const QString &line : log.matching(u"SearchDetail build offstage: "_s))
        passes.append(line.contains(u"offstage: true"_s) ? u"measure"_s : u"display"_s);
    return passes;
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills a table first, and the
// slot of the same name then runs once per row, reading the row with QFETCH and building its own
// Context and screen.
class tst_SearchDetail : public QObject
{
    Q_OBJECT

private slots:
    // Walks through the whole doctor screen with the unedited fixture: passes, app bar, headers,
    // sections, bullets, the location card and finally the measured heights. The exact lists here
    // depend on the fixture's content and order.
    void doctorScreenShowsEverySection()
    {
        Context context;
        test::LogCapture log;
        test::DetailScreen screen(test::doctorDetailAnswer(), context.context, context.options);
        QTest::qWait(100); // nothing more comes
        QCOMPARE(passLines(log), (QStringList { u"measure"_s, u"display"_s }));
        // The state is set up once although the content is built twice: both passes work on the
        // same state, which is how heights from the first reach the second.
        QCOMPARE(log.matching(u"initState - SearchDetail"_s).size(), 1);

        QCOMPARE(screen->returnLink()->text(), u"Return to matches"_s);
        QCOMPARE(accessible(screen->returnLink())->text(QAccessible::Name), u"Return to matches"_s);
        // The name stands centred in the app bar.
        QWidget *title = screen->appBarTitle();
        // Both centres are compared in the screen's coordinates, because the title sits inside the
        // app bar. Two pixels of tolerance absorb the rounding of odd widths.
        QVERIFY(qAbs(title->mapTo(screen.get(), title->rect().center()).x() - screen->rect().center().x())
                <= 2);
        QCOMPARE(
            headers(screen.get()),
            (QStringList { u"Scheduling|"_s, u"3 specialties|Specialties for "_s + doctorName,
                           u"2 practicing locations|"_s + doctorName + u", practices at 2 locations"_s,
                           u"Insurance plans accepted|"_s, u"Ages seen|"_s, u"Education and training|"_s }));
        QCOMPARE(sections(screen.get()),
                 (QStringList { u"body.doctor.scheduling"_s, u"body.doctor.specialties"_s,
                                u"body.doctor.locations"_s, u"body.doctor.insurances"_s,
                                u"body.doctor.agesTreated"_s, u"body.doctor.education"_s }));
        // Accepts new patients without open scheduling: "Call to schedule", and the bullets.
        auto *button = screen->bodyView()->findChild<QPushButton *>();
        QVERIFY(button);
        // findChild returns the first push button in the tree, so this text also confirms that the
        // button taken is the scheduling one before it is clicked.
        QCOMPARE(button->text(), u"Call to schedule"_s);
        QStringList bullets;
        for (BulletPoint *bullet : screen->bodyView()->findChildren<BulletPoint *>())
            bullets.append(bullet->text());
        // The list runs across several sections of the body, so it fixes the order of the
        // sections' bullets as well as their texts.
        QCOMPARE(bullets,
                 (QStringList { u"Accepts New Patients"_s, u"Offers Video Visits"_s, u"Medicare"_s,
                                u"Newborns"_s, u"Adults"_s, u"Seniors"_s }));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(log.matching(u"pressed"_s).size(), 1);

        // The second location has no location name: it is left out, and said so in the log.
        QCOMPARE(screen->bodyView()->findChildren<LocationForDoctorCard *>().size(), 1);
        QCOMPARE(log.matching(u"Error in LocationForDoctor.build(context): "_s).size(), 2); // once per pass
        auto *card = screen->bodyView()->findChild<LocationForDoctorCard *>();
        QCOMPARE(card->returnTo(), doctorName);
        QCOMPARE(accessible(card)->text(QAccessible::Name), u"Harbor Heart Clinic, 2.5 miles away."_s);
        // The card is a single stop for a screen reader: name and distance are joined in its own
        // accessible name, and no child repeats them.
        QCOMPARE(accessible(card)->childCount(), 0);
        QCOMPARE(card->namePadding(), 2);

        // Every section is fixed at the height measured for it, and the pinned headers at the
        // height of the address heading.
        BodyHeightsCalculator &heights = screen->state()->bodyHeights();
        const int headingHeight = heights.keptHeight(u"body.headingInfo.primaryLocationName"_s);
        // A height of 0 would let the comparisons below succeed on collapsed headers, so the
        // measurement has to be real first.
        QVERIFY(headingHeight > 0);
        for (SectionHeader *header : screen->bodyView()->findChildren<SectionHeader *>()) {
            if (header->isPinned())
                QCOMPARE(header->height(), headingHeight);
        }
        QWidget *education = heights.section(u"body.doctor.education"_s).widget();
        // The calculator has to point at the widget of the display pass by now. The one built for
        // measuring does not lie below the body view, and comparing its height would say nothing
        // about what is shown.
        QVERIFY(education && screen->bodyView()->isAncestorOf(education));
        QCOMPARE(education->height(), heights.keptHeight(u"body.doctor.education"_s));
        // The lower bound rules out that the kept height and the shown height agree only because
        // both collapsed.
        QVERIFY(education->height() > 40);
        // The calculated body height can have a fraction while widgets have whole pixels, so it is
        // rounded down: 512.6 would be shown as 512. The comparison is retried because the layout
        // may still be settling.
        QTRY_COMPARE(screen->bodyView()->height(), int(std::floor(*heights.bodyDetailHeight())));
    }

    void headingRowsFollowTheRecord_data()
    {
        // The four bool columns say which rows of the heading must exist once dropKey has been
        // taken from the record. Each row after the full one of its kind removes a single key, so
        // exactly one expectation turns false.
        QTest::addColumn<bool>("isDoctor");
        QTest::addColumn<QString>("dropKey"); // dropped from the record; empty: nothing
        QTest::addColumn<bool>("address");
        QTest::addColumn<bool>("contacts");
        QTest::addColumn<bool>("bio");
        QTest::addColumn<bool>("stars");
        QTest::newRow("doctor") << true << QString() << true << true << true << true;
        QTest::newRow("doctor without rating") << true << u"rating"_s << true << true << true << false;
        QTest::newRow("doctor without biography") << true << u"attributes"_s << true << true << false << true;
        QTest::newRow("location") << false << QString() << true << true << true << true;
        QTest::newRow("location without contacts")
            << false << u"contact_info"_s << true << false << true << true;
    }

    void headingRowsFollowTheRecord()
    {
        QFETCH(bool, isDoctor);
        QFETCH(QString, dropKey);
        QFETCH(bool, address);
        QFETCH(bool, contacts);
        QFETCH(bool, bio);
        QFETCH(bool, stars);
        Context context;
        // Runs on the record inside the answer before the screen parses it, so the screen meets
        // the gap as if the service had sent it.
        const auto drop = [&](Json &detail) {
            if (dropKey == u"contact_info"_s)
                detail[dropKey.toStdString()] = Json::object(); // required of a location, may be empty
            else if (!dropKey.isEmpty())
                detail.erase(dropKey.toStdString());
        };
        test::DetailScreen screen(isDoctor ? test::doctorDetailAnswer(drop)
                                           : test::locationDetailAnswer(drop),
                                  context.context, context.options);
        QWidget *root = screen->displayRoot();
        // Looks for existence and not for visibility: a heading row without data is expected not
        // to be built at all, rather than to be hidden.
        const auto has = [root](const QString &name) { return root->findChild<QWidget *>(name) != nullptr; };
        QCOMPARE(has(u"body.headingInfo.data.address"_s), address);
        QCOMPARE(has(u"body.headingInfo.data.contactInfo"_s), contacts);
        QCOMPARE(has(u"body.headingInfo.data.bioLink"_s), bio);
        QCOMPARE(root->findChild<StarRatingBar *>() != nullptr, stars);
        if (bio) {
            // The heading above the biography link names the kind of record, so the same row has
            // to read differently for a doctor and a location.
            QStringList headings;
            for (SectionHeading *heading : root->findChildren<SectionHeading *>())
                headings.append(heading->text());
            QVERIFY(
                headings.contains(isDoctor ? u"More Doctor information"_s : u"More Location information"_s));
        }
        // The distance always has one decimal.
        const QString distance = isDoctor ? u"2.5 mi"_s : QString::number(1.25, 'f', 1) + u" mi"_s;
        // The location's expected text goes through the same number conversion because 1.25 lies
        // exactly between 1.2 and 1.3; the test asks for one decimal without fixing which way the
        // tie is rounded. Any label below the root with exactly this text will do.
        bool found = false;
        for (QLabel *label : root->findChildren<QLabel *>())
            found = found || label->text() == distance;
        QVERIFY2(found, qPrintable(distance));
    }

    // An imported directory's answer says when its source last changed the record: the line stands
    // below the contacts, and a screen reader reads it as text; without the date there is no line.
    void directoryUpdatedLineFollowsTheContacts_data()
    {
        QTest::addColumn<bool>("isDoctor");
        QTest::addColumn<QString>("lastUpdated"); // empty: the answer does not say
        QTest::addColumn<QString>("line");
        // The two dated rows cover a day below 10, which the line writes without its leading zero,
        // and a day of two digits. Between them they also cover both kinds of record.
        QTest::newRow("doctor") << true << u"2025-06-01"_s
                                << u"Directory information updated on June 1, 2025"_s;
        QTest::newRow("location") << false << u"2024-12-24"_s
                                  << u"Directory information updated on December 24, 2024"_s;
        QTest::newRow("doctor without the date") << true << QString() << QString();
    }

    void directoryUpdatedLineFollowsTheContacts()
    {
        QFETCH(bool, isDoctor);
        QFETCH(QString, lastUpdated);
        QFETCH(QString, line);
        Context context;
        // With no date the key is not written at all, so the last row tests an answer that lacks
        // the entry, not one that carries an empty text.
        const auto stamp = [&](Json &detail) {
            if (!lastUpdated.isEmpty())
                detail["last_updated"] = lastUpdated.toStdString();
        };
        test::DetailScreen screen(isDoctor ? test::doctorDetailAnswer(stamp)
                                           : test::locationDetailAnswer(stamp),
                                  context.context, context.options);
        QWidget *root = screen->displayRoot();
        QLabel *found = nullptr;
        // The label is found by the fixed start of its text only, so a wrongly formatted date
        // fails the text comparison below and shows both texts, instead of looking like a missing
        // line.
        for (QLabel *label : root->findChildren<QLabel *>()) {
            if (label->text().startsWith(u"Directory information updated on"_s))
                found = label;
        }
        if (line.isEmpty()) {
            QVERIFY(!found);
            return;
        }
        QVERIFY(found);
        QCOMPARE(found->text(), line);
        // QLabel guesses the format by default and would interpret markup; plain text shows the
        // characters as they are.
        QCOMPARE(found->textFormat(), Qt::PlainText);
        QWidget *contacts = root->findChild<QWidget *>(u"body.headingInfo.data.contactInfo"_s);
        QVERIFY(contacts);
        // The two widgets may have different parents, so both positions are mapped to the root.
        // The point at the contacts' full height is their lower edge; the line may begin right
        // there but not above it.
        QVERIFY(found->mapTo(root, QPoint()).y() >= contacts->mapTo(root, QPoint(0, contacts->height())).y());
        QAccessibleInterface *heard = QAccessible::queryAccessibleInterface(found);
        QVERIFY(heard);
        QCOMPARE(heard->text(QAccessible::Name), line);
    }

    // The counterpart for a location: chips in the heading, then hours, services and providers in
    // the body. The fixture has entries that must be left out, so the counts below differ from the
    // number of entries in the record.
    void locationScreenShowsChipsHoursServicesAndProviders()
    {
        Context context;
        test::LogCapture log;
        test::DetailScreen screen(test::locationDetailAnswer(), context.context, context.options);
        QCOMPARE(passLines(log), (QStringList { u"measure"_s, u"display"_s }));
        auto *chips = screen->displayRoot()->findChild<IndicatorChipRow *>();
        QVERIFY(chips);
        QCOMPARE(chips->labels(),
                 (QStringList { u"Open Now"_s, u"Walk-ins"_s, u"Reserve Spot"_s, u"Has Lab"_s }));
        QCOMPARE(headers(screen.get()),
                 (QStringList { u"Open Hours|"_s, u"Services at this location|"_s,
                                u"2 Providers at this location|"_s }));
        // The provider without a name is left out; the other opens a screen that returns here.
        const QList<DoctorAtLocationCard *> cards =
            screen->bodyView()->findChildren<DoctorAtLocationCard *>();
        // As with a doctor's locations, the header counts 2 providers from the record while one
        // card is built.
        QCOMPARE(cards.size(), 1);
        QCOMPARE(cards.first()->returnTo(), locationName);
        QCOMPARE(cards.first()->namePadding(), 4);
        QVERIFY(!log.matching(u"Error in DoctorAtLocationCard.build: "_s).isEmpty());
        // Only hours with a description are listed.
        QVERIFY(screen->bodyView()->findChild<QWidget *>(u"body.location.hours.item[1]"_s));
        // Items are numbered from 0, so item[1] present and item[2] absent means that two entries
        // were listed.
        QVERIFY(!screen->bodyView()->findChild<QWidget *>(u"body.location.hours.item[2]"_s));
    }

    void sectionsShownByDataAndSwitches_data()
    {
        // A section can be missing for two reasons, and each row uses one of them: dropKey takes
        // the data out of the record, switchOff leaves the data in but turns the section off. The
        // outcome in "missing" must be the same either way.
        QTest::addColumn<bool>("isDoctor");
        QTest::addColumn<QString>("dropKey");
        QTest::addColumn<QString>("switchOff");
        QTest::addColumn<QString>("missing");
        QTest::newRow("no insurances") << true << u"insurances"_s << QString() << u"body.doctor.insurances"_s;
        QTest::newRow("no education") << true << u"education"_s << QString() << u"body.doctor.education"_s;
        QTest::newRow("education switched off")
            << true << QString() << u"education"_s << u"body.doctor.education"_s;
        QTest::newRow("locations switched off")
            << true << QString() << u"locations"_s << u"body.doctor.locations"_s;
        QTest::newRow("no providers") << false << u"providers"_s << QString() << u"body.location.providers"_s;
        QTest::newRow("services switched off")
            << false << QString() << u"services"_s << u"body.location.services"_s;
    }

    void sectionsShownByDataAndSwitches()
    {
        QFETCH(bool, isDoctor);
        QFETCH(QString, dropKey);
        QFETCH(QString, switchOff);
        QFETCH(QString, missing);
        Context context;
        DetailVisibilityToggles::Switches switches;
        // Each switch is on unless the row names it, so a row with an empty switchOff leaves all
        // three on. Switches not set here keep the defaults of the struct.
        switches.showDoctorEducation = switchOff != u"education"_s;
        switches.showDoctorLocations = switchOff != u"locations"_s;
        switches.showLocationServices = switchOff != u"services"_s;
        const auto drop = [&](Json &detail) {
            if (!dropKey.isEmpty())
                detail.erase(dropKey.toStdString());
        };
        test::DetailScreen screen(
            isDoctor ? test::doctorDetailAnswer(drop) : test::locationDetailAnswer(drop), context.context,
            context.options, QSize(800, 900), DetailVisibilityToggles(switches));
        QVERIFY(!sections(screen.get()).contains(missing));
        // A screen that failed to build would show no sections and pass the check above, so at
        // least one other section has to be there.
        QVERIFY(!sections(screen.get()).isEmpty());
        for (SectionHeader *header : screen->bodyView()->findChildren<SectionHeader *>()) {
            // The header of a missing section may stay in the tree, named after its section, as in
            // "body.doctor.education.sectionHeader". It must then take no room and must not be
            // pinned, or an empty heading would stick to the top.
            if (header->sectionName() == missing + u".sectionHeader"_s)
                QVERIFY(!header->isPinned() && header->height() == 0);
        }
        // A part that is not built measures 0.
        QCOMPARE(screen->state()->bodyHeights().keptHeight(missing), 0);
    }

    void doctorWithOneOfEachSaysItInTheSingular()
    {
        Context context;
        test::DetailScreen screen(test::doctorDetailAnswer([](Json &detail) {
                                      detail["specialties"] = Json::array({ "Cardiology" });
                                      // Takes away the second location and leaves one, so both the
                                      // visible text and the semantic label have to switch to the
                                      // singular.
                                      detail["locations"].erase(1);
                                  }),
                                  context.context, context.options);
        // Skips the scheduling header at index 0 and takes the next two, specialties and
        // locations, the ones whose wording depends on a count.
        QCOMPARE(headers(screen.get()).mid(1, 2),
                 (QStringList { u"Specialty|Specialties for "_s + doctorName,
                                u"1 practicing location|"_s + doctorName + u", practices at 1 location"_s }));
    }

    void aHeaderTheOptionsDoNotPublishFailsTheScreen()
    {
        // The record still has its education, but the options lack the header entry for it. The
        // build must fail as a whole, with a log line, instead of showing a section without a
        // heading.
        Context context({ u"education"_s });
        test::LogCapture log;
        // Counted before the screen exists; the inner block then destroys the screen, so any
        // difference at the end is a widget that was left behind.
        const qsizetype widgetsBefore = QApplication::allWidgets().size();
        {
            test::DetailScreen screen(test::doctorDetailAnswer(), context.context, context.options);
            QVERIFY(screen->buildFailed());
            QVERIFY(!log.matching(u"Error building SearchDetail: "_s).isEmpty());
            // The way back stays.
            QVERIFY(screen->returnLink()->isVisible());
        }
        // The sections made before the failure went with the screen.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Widgets released with deleteLater are still alive until their DeferredDelete event is
        // handled, and no event loop runs here. Sending those events first keeps them from being
        // counted as left over.
        QCOMPARE(QApplication::allWidgets().size(), widgetsBefore);
    }

    // An entry the options publish without a description heads its section with the entry's name.
    void aHeaderWithoutDescriptionShowsItsPropertyName_data()
    {
        QTest::addColumn<QString>("key");
        // The position in the list headers() returns, counted from 0. Specialties at 1 and
        // locations at 2 have no row because their texts are made from a count.
        QTest::addColumn<int>("header");
        QTest::newRow("scheduling") << u"scheduling"_s << 0;
        QTest::newRow("insurances") << u"insurances"_s << 3;
        QTest::newRow("ages seen") << u"seesPatients"_s << 4;
        QTest::newRow("education") << u"education"_s << 5;
    }

    void aHeaderWithoutDescriptionShowsItsPropertyName()
    {
        QFETCH(QString, key);
        QFETCH(int, header);
        Context context({}, { key });
        test::DetailScreen screen(test::doctorDetailAnswer(), context.context, context.options);
        QVERIFY(!screen->buildFailed());
        const QStringList shown = headers(screen.get());
        // Checked before at(), which needs an index inside the list. Six also means that the
        // missing description did not cost the screen a section.
        QCOMPARE(shown.size(), 6);
        QCOMPARE(shown.at(header), key + u'|');
    }

    void hoursDescriptionIsShownWhole()
    {
        Context context;
        // Long enough to need several lines in the narrow window used below; a text that fitted on
        // one line would prove nothing about wrapping.
        const QString text = u"Monday to Friday 8 am to 8 pm, Saturday 9 am to 5 pm, Sunday and holidays "
                             "10 am to 4 pm, closed on New Year's Day"_s;
        test::DetailScreen screen(test::locationDetailAnswer([&](Json &detail) {
                                      detail["provider_location_hours"][0]["description"] =
                                          text.toStdString();
                                  }),
                                  context.context, context.options, QSize(480, 900));
        auto *item = screen->bodyView()->findChild<QWidget *>(u"body.location.hours.item[0]"_s);
        QVERIFY(item);
        TextBlock *description = nullptr;
        // Only a block whose text equals the whole description is accepted, so a text shortened
        // before it reached the widget is not found.
        for (TextBlock *block : item->findChildren<TextBlock *>()) {
            if (block->text() == text)
                description = block;
        }
        QVERIFY(description);
        const QStringList lines = description->linesFor(description->contentsRect().width());
        // More than one line shows that the text did wrap at this width. Joining the lines without
        // a separator must give back the original, so no character is lost at a break and none is
        // replaced by an ellipsis.
        QVERIFY(lines.size() > 1);
        QCOMPARE(lines.join(QString()), text);
        QVERIFY(description->height() >= description->heightForWidth(description->width()));
        // The section was measured with every line: nothing of it lies below the section's box.
        QWidget *section = screen->state()->bodyHeights().section(u"body.location.hours"_s).widget();
        QVERIFY(section && section->isAncestorOf(description));
        // Maps the lower edge of the text into the section's coordinates. A section measured as if
        // the text took one line would end above this point and cut off the rest.
        QVERIFY(description->mapTo(section, QPoint(0, description->height())).y() <= section->height());
    }

    // The scheduling bullets share the height the left column gives the section evenly: the same
    // room above, between and below them.
    void schedulingBulletsAreSpacedEvenly_data()
    {
        QTest::addColumn<bool>("videoVisits");
        QTest::addColumn<int>("bullets");
        QTest::newRow("one bullet") << false << 1;
        QTest::newRow("two bullets") << true << 2;
    }

    void schedulingBulletsAreSpacedEvenly()
    {
        QFETCH(bool, videoVisits);
        QFETCH(int, bullets);
        Context context;
        // A soonest appointment makes the left column taller than the bullets.
        test::DetailScreen screen(test::doctorDetailAnswer([&](Json &detail) {
                                      // The bullet for new patients comes from the fixture in both
                                      // rows, so this flag alone decides between one bullet and
                                      // two.
                                      detail["flags"]["video_visits"] = videoVisits;
                                      // The entry is cleared in both places where the record can
                                      // carry it, inside the flags and at the top level, so that
                                      // neither can keep its effect on the section.
                                      detail["flags"]["uses_health_systems_emr"] = false;
                                      detail["uses_health_systems_emr"] = false;
                                  }),
                                  context.context, context.options);
        QWidget *section = screen->state()->bodyHeights().section(u"body.doctor.scheduling"_s).widget();
        QVERIFY(section);
        QList<BulletPoint *> points = section->findChildren<BulletPoint *>();
        QCOMPARE(points.size(), bullets);
        // findChildren follows the object tree, so the bullets are sorted by position before the
        // gaps between neighbours are taken.
        std::sort(points.begin(), points.end(), [](QWidget *a, QWidget *b) { return a->y() < b->y(); });
        // Expects the bullets' parent to have a row layout with the columns as direct child
        // layouts; otherwise columnOf returns an invalid rectangle and the next check stops the
        // test.
        const QRect column = columnOf(points.first(), points.first()->parentWidget()->layout());
        QVERIFY(column.isValid());
        QList<int> gaps;
        // top is the first free pixel below what has been passed so far. QRect::bottom() is the
        // last pixel inside, hence the + 1. In a column of 100 pixels with 20-pixel bullets at 20
        // and 60, the gaps are 20, 60 - 40 = 20 and 99 + 1 - 80 = 20: always one gap more than
        // there are bullets.
        int top = column.top();
        for (BulletPoint *point : points) {
            gaps.append(point->y() - top);
            top = point->geometry().bottom() + 1;
        }
        gaps.append(column.bottom() + 1 - top);
        // Without room to share, all gaps would be near 0 and count as even, so the first gap has
        // to be clearly there.
        QVERIFY2(gaps.first() > 4, "the left column leaves room to share");
        // One pixel of difference is allowed because the room may not divide evenly: 61 pixels
        // over three gaps can only become 20, 20 and 21.
        for (int gap : gaps)
            QVERIFY2(qAbs(gap - gaps.first()) <= 1, qPrintable(u"uneven gaps"_s));
    }

    // A screen reader jumps from heading to heading (the name and every section header) and reads
    // each list item's texts as texts, without nameless images between them.
    void screenReaderHearsHeadingsAndItemTexts()
    {
        Context context;
        test::DetailScreen doctor(test::doctorDetailAnswer(), context.context, context.options);
        const QStringList headings = accessibleHeadings(accessible(doctor->displayRoot()));
        // A header with a semantic label is heard by that label, so the list expects "Specialties
        // for" and the name, not the visible "3 specialties". Headers without one are heard by
        // their text. Further headings may exist; only these are required.
        for (const QString &expected :
             QStringList { doctorName, u"Scheduling"_s, u"Specialties for "_s + doctorName,
                           u"Insurance plans accepted"_s, u"Ages seen"_s, u"Education and training"_s })
            QVERIFY2(headings.contains(expected), qPrintable(expected));
        // The identifier is a button, not a heading.
        QVERIFY(!headings.contains(u"P-1001"_s));

        auto *education = doctor->bodyView()->findChild<QWidget *>(u"body.doctor.education.item[0]"_s);
        QVERIFY(education);
        QCOMPARE(accessibleLeaves(accessible(education)),
                 (QStringList { staticText(u"Internal Medicine Residency"_s),
                                staticText(u"Harbor University"_s) }));

        test::DetailScreen location(test::locationDetailAnswer(), context.context, context.options);
        auto *hours = location->bodyView()->findChild<QWidget *>(u"body.location.hours.item[0]"_s);
        QVERIFY(hours);
        QCOMPARE(accessibleLeaves(accessible(hours)),
                 (QStringList { staticText(u"Urgent Care"_s), staticText(u"Daily 8-8"_s) }));
        // The open state is attached to the first text as its description. It is therefore heard
        // with the name of the hours and adds no leaf to the list compared above.
        QCOMPARE(accessible(hours->findChildren<TextBlock *>().first())->text(QAccessible::Description),
                 u"Open Now"_s);
    }

    // A new window size makes the kept heights invalid, so the screen must run one measuring and
    // one display pass again, and then stop.
    void aResizeMeasuresOnceMoreThenShowsTheNewSize()
    {
        Context context;
        test::LogCapture log;
        test::DetailScreen screen(test::locationDetailAnswer(), context.context, context.options,
                                  QSize(800, 900));
        QTest::qWait(200); // settled
        const int before = screen->bodyView()->height();
        QWidget *oldRoot = screen->displayRoot();
        // Set up before the resize so that the signal cannot be missed. The log is cleared as
        // well, so the passes of the first build do not mix with the new ones.
        QSignalSpy shown(screen.get(), &SearchDetail::displayPassShown);
        log.clear();
        screen.window->resize(700, 600);
        QVERIFY(shown.wait(5000));
        QCOMPARE(passLines(log), (QStringList { u"measure"_s, u"display"_s }));
        // A new display tree replaces the old one. The old pointer is compared as an address only;
        // it must not be dereferenced, as its widget may be gone.
        QVERIFY(screen->displayRoot() != oldRoot);
        // The window shrinks from 900 to 600 in height, and the body has to give up all 300 pixels
        // because the parts above it keep their height.
        QTRY_COMPARE(screen->bodyView()->height(), before - 300);
        // Nothing more happens until the size changes again.
        QTest::qWait(50);
        // Still the same two passes: showing the new size must not itself set off another
        // measurement.
        QCOMPARE(passLines(log).size(), 2);
    }

    void contactsDialAndMail()
    {
        Context context;
        test::DetailScreen screen(test::locationDetailAnswer(), context.context, context.options);
        QTest::qWait(200); // settled
        auto *info = screen->displayRoot()->findChild<ClickableContactInfo *>();
        QVERIFY(info);
        // The fixed number of rows comes from the fixture; row 0, used below, is a phone number.
        QCOMPARE(info->rows().size(), 3);
        ClickableContact *phone = info->rows().at(0);
        // At the width this screen opens with, the label stands beside the number, not above it.
        QVERIFY(phone->numberTypeLocation() == PhoneNumberTypeLocation::right);
        QTest::mouseClick(phone, Qt::LeftButton);
        QTRY_COMPARE(context.launcher.launched.size(), 1);
        // The URI carries the bare digits with the country code, whatever separators the record
        // used.
        QCOMPARE(context.launcher.launched.first().toString(), u"tel:+15625550100"_s);
        QVERIFY(!SnackBar::current(screen.get()));

        // A dialer that cannot be opened: the snack bar names the number as received.
        context.launcher.canLaunchAnswer = false;
        // The second attempt uses the keyboard, so it also shows that a focused row reacts to
        // Return as it does to a click.
        phone->setFocus();
        QTest::keyClick(phone, Qt::Key_Return);
        QTRY_VERIFY(SnackBar::current(screen.get()));
        QCOMPARE(SnackBar::current(screen.get())->text(), u"Unable to call 562-555-0100"_s);
        // Still the one launch from the first attempt: when the launcher says it cannot open the
        // URI, no launch is tried.
        QCOMPARE(context.launcher.launched.size(), 1);
    }

    // "Call to schedule" logs its press and dials the first phone number the contact block lists
    // that is not a fax: the doctor's own numbers before the location's. With no such number, or
    // for "Click to schedule", the press is only logged.
    void callToScheduleDialsTheFirstPhone_data()
    {
        QTest::addColumn<QString>("doctorContact"); // the doctor's contact_info
        QTest::addColumn<QString>("locationContact"); // the first location's; empty: the fixture's
        QTest::addColumn<bool>("openScheduling");
        QTest::addColumn<QString>("dialled"); // empty: nothing is launched
        QTest::newRow("the doctor's primary number")
            << uR"({"phone_number": "+1 (562) 555-0100", "phone_number_alt": "562-555-0101",
                   "phone_number_alt_type": "Mobile"})"_s
            << QString() << false << u"tel:+15625550100"_s;
        QTest::newRow("the doctor's alternative when the primary is missing")
            << uR"({"phone_number_alt": "562-555-0101", "phone_number_alt_type": "Mobile",
                   "fax_number": "562-555-0109"})"_s
            << QString() << false << u"tel:+15625550101"_s;
        // The doctor has nothing but a fax here, so the search moves on to the first location. The
        // expected number is the one the fixture gives that location, as the row does not replace
        // its contacts.
        QTest::newRow("a fax first in the list is passed over")
            << uR"({"fax_number": "562-555-0109"})"_s << QString() << false << u"tel:+15625550100"_s;
        // The location's number is written with dots; they disappear in the URI just as hyphens
        // and brackets do.
        QTest::newRow("the location's number when the doctor has none")
            << u"{}"_s << uR"({"location_phone_number": "562.555.0200", "fax_number": "562-555-0203"})"_s
            << false << u"tel:+15625550200"_s;
        QTest::newRow("only faxes and an address")
            << uR"({"fax_number": "562-555-0109"})"_s
            << uR"({"fax_number": "562-555-0203", "email_address": "harbor@example.org"})"_s << false
            << QString();
        QTest::newRow("no contact at all") << u"{}"_s << u"{}"_s << false << QString();
        // The doctor has a number that could be dialled, so the empty result is due to open
        // scheduling alone.
        QTest::newRow("Click to schedule only logs")
            << uR"({"phone_number": "562-555-0100"})"_s << QString() << true << QString();
    }

    void callToScheduleDialsTheFirstPhone()
    {
        QFETCH(QString, doctorContact);
        QFETCH(QString, locationContact);
        QFETCH(bool, openScheduling);
        QFETCH(QString, dialled);
        Context context;
        test::LogCapture log;
        // Assigning contact_info replaces the whole object, so no number from the fixture remains
        // beside the ones in the row. An empty locationContact leaves the location's own contacts
        // alone, whereas "{}" removes them.
        test::DetailScreen screen(test::doctorDetailAnswer([&](Json &detail) {
                                      detail["contact_info"] = Json::parse(doctorContact.toStdString());
                                      if (!locationContact.isEmpty())
                                          detail["locations"][0]["contact_info"] =
                                              Json::parse(locationContact.toStdString());
                                      detail["flags"]["open_scheduling"] = openScheduling;
                                  }),
                                  context.context, context.options);
        auto *button = screen->bodyView()->findChild<QPushButton *>();
        QVERIFY(button);
        QCOMPARE(button->text(), openScheduling ? u"Click to schedule"_s : u"Call to schedule"_s);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(log.matching(u"pressed"_s).size(), 1);
        // The row decides the branch. With a number, the accessible description is derived from
        // the URI: cutting the 6 characters of "tel:+1" from "tel:+15625550100" leaves
        // "5625550100", which the formatter turns into display form.
        if (dialled.isEmpty()) {
            // Launching does not have to happen within the click, as the retried check in the
            // other branch shows. The event loop gets a moment before the test concludes that
            // nothing was asked.
            QTest::qWait(20);
            QVERIFY(context.launcher.asked.isEmpty());
            QVERIFY(context.launcher.launched.isEmpty());
            // "Click to schedule" opens the appointments instead of dialling.
            QVERIFY(button->accessibleDescription().isEmpty() || openScheduling);
        } else {
            // Heard before pressing: the number it calls, in its display form.
            QCOMPARE(button->accessibleDescription(),
                     u"Calls "_s
                         + PhoneFormatter::formatPhoneNumber(dialled.mid(qsizetype(qstrlen("tel:+1")))));
            QTRY_COMPARE(context.launcher.launched.size(), 1);
            // The launcher is first asked whether it can open the URI and then told to open it;
            // both steps must see the same URI.
            QCOMPARE(context.launcher.asked.first().toString(), dialled);
            QCOMPARE(context.launcher.launched.first().toString(), dialled);
        }
        // Holds for every row: having no number to dial is not treated as a failure, so no message
        // appears either.
        QVERIFY(!SnackBar::current(screen.get()));
    }

    // A dialer that cannot be opened: the same snack bar as a tapped number, naming the number as
    // received; a press from the keyboard does the same.
    void callToScheduleFailsWithTheSnackBar()
    {
        Context context;
        context.launcher.canLaunchAnswer = false;
        test::LogCapture log;
        test::DetailScreen screen(test::doctorDetailAnswer([](Json &detail) {
                                      // Changes one entry and keeps the rest of the contacts. The
                                      // brackets and the country code make the text differ from
                                      // its display form, so the message below shows which of the
                                      // two it uses.
                                      detail["contact_info"]["phone_number"] = "+1 (562) 555-0100";
                                  }),
                                  context.context, context.options);
        auto *button = screen->bodyView()->findChild<QPushButton *>();
        QVERIFY(button);
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
        QTRY_VERIFY(SnackBar::current(screen.get()));
        QCOMPARE(SnackBar::current(screen.get())->text(), u"Unable to call +1 (562) 555-0100"_s);
        QCOMPARE(context.launcher.asked.size(), 1);
        // Asked once and launched never: the refusal ends the attempt before anything is opened.
        QVERIFY(context.launcher.launched.isEmpty());
        QCOMPARE(log.matching(u"pressed"_s).size(), 1);
    }

    void contactRows_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("dialled");
        // All three spellings name the same number, so the shown text and the URI must come out
        // identical; only the input differs.
        QTest::newRow("hyphen groups") << u"562-555-0100"_s << u"562-555-0100"_s << u"tel:+15625550100"_s;
        QTest::newRow("leading +1") << u"+1-562-555-0100"_s << u"562-555-0100"_s << u"tel:+15625550100"_s;
        QTest::newRow("brackets and blanks")
            << u"+1 (562) 555 0100"_s << u"562-555-0100"_s << u"tel:+15625550100"_s;
    }

    void contactRows()
    {
        QFETCH(QString, number);
        QFETCH(QString, shown);
        QFETCH(QString, dialled);
        test::RecordingUrlLauncher launcher;
        // Built without a window or a screen: the launcher is passed in directly, and the row
        // answers for its icon, text and URI without being shown.
        ClickableContact row(Contact(number, u"Fax"_s), nullptr, 0, PhoneNumberTypeLocation::top, &launcher);
        // The type "Fax" changes the icon and the accessible name, but the row still has a tel
        // URI. Passing over faxes is left to whoever picks a number to call.
        QVERIFY(row.isFax());
        QCOMPARE(row.icon(), u"print"_s);
        QCOMPARE(row.displayValue(), shown);
        QCOMPARE(row.uri().toString(), dialled);
        QCOMPARE(accessible(&row)->text(QAccessible::Name), u"Fax: "_s + shown);
    }

    void mailFailsWithTheSnackBar()
    {
        test::RecordingUrlLauncher launcher;
        // Here the launcher agrees that it can open the URI and the launch itself fails. That is
        // why launched has an entry below, unlike in the tests where asking already fails.
        launcher.launchAnswer = false;
        QWidget window;
        window.resize(500, 300);
        // Belongs to the window on the stack and is destroyed with it, so it needs no delete.
        auto *row = new ClickableContact(
            Contact(std::nullopt, std::nullopt, u"front desk@example.org"_s, u"E-Mail"_s), nullptr, 2,
            PhoneNumberTypeLocation::right, &launcher, &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(row->icon(), u"email"_s);
        row->activate();
        QTRY_VERIFY(SnackBar::current(row));
        QCOMPARE(SnackBar::current(row)->text(), u"Unable to email front desk@example.org"_s);
        QCOMPARE(launcher.launched.first().scheme(), u"mailto"_s);
        // QUrl::path() returns the decoded path, so the blank in the address is compared as a
        // blank even though a URL writes it encoded.
        QCOMPARE(launcher.launched.first().path(), u"front desk@example.org"_s);
    }

    // The block decides by the width it is given, not by its own size, so the two widths can be
    // tested without showing a window.
    void labelsStandRightOfTheNumberOnlyInAWideWindow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<PhoneNumberTypeLocation>("where");
        QTest::newRow("800") << 800 << PhoneNumberTypeLocation::right;
        QTest::newRow("410") << 410 << PhoneNumberTypeLocation::top;
    }

    void labelsStandRightOfTheNumberOnlyInAWideWindow()
    {
        QFETCH(int, width);
        QFETCH(PhoneNumberTypeLocation, where);
        const Location location =
            Location::fromDetailJson(test::parsed(test::locationDetailAnswer()["detail"]));
        // Declared before the contact block because the block receives its address and registers
        // its parts there; it has to live longer than the block.
        BodyHeightsCalculator heights;
        ClickableContactInfo info(std::nullopt, location.contactInfo(), &heights, nullptr, width);
        QCOMPARE(info.rows().size(), 3);
        // One decision for the whole block: rows with their label beside the number are never
        // mixed with rows that have it above. Comparing the names makes a failure readable.
        for (ClickableContact *row : info.rows())
            QCOMPARE(toString(row->numberTypeLocation()), toString(where));
        // Rows are registered by an index from 0, so "contact.2.row" is the last of the three. The
        // block as a whole is registered as "contacts".
        QCOMPARE(heights.section(u"contact.2.row"_s).widget() != nullptr, true);
        QVERIFY(heights.section(u"contacts"_s).widget());
        // With neither contact source there is nothing to list, and the constructor throws instead
        // of making an empty block. Code that builds one has to check for contacts first.
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 ClickableContactInfo(std::nullopt, std::nullopt, &heights, nullptr, width));
    }

    // Every Tab stop of a detail screen is heard by name, can act, and shows that it has focus.
    void everyTabStopIsHeardActsAndShowsFocus()
    {
        Context context;
        test::DetailScreen screen(test::locationDetailAnswer(), context.context, context.options,
                                  QSize(480, 900));
        // Focus moves only in an active window, so the walk with Tab has to wait for activation.
        screen.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(screen.window.get()));
        screen->returnLink()->setFocus();
        const QList<QWidget *> stops = test::tabCycle();
        // A cycle of a few stops would mean that Tab got stuck or skipped the contacts and cards,
        // and the check below would then pass on too little.
        QVERIFY(stops.size() > 5);
        // The helper describes the first stop that breaks a rule; an empty text means that none
        // did.
        QCOMPARE(test::firstFaultyTabStop(stops), QString());
    }

    void numberAndLabelNeverOverlap_data()
    {
        // The widths cover the label on either side of the point where it moves above the number,
        // and a wide window where room is plentiful.
        QTest::addColumn<int>("width");
        QTest::newRow("label right, narrow window") << 480;
        QTest::newRow("label right, wide window") << 900;
        QTest::newRow("label above") << 400;
    }

    void numberAndLabelNeverOverlap()
    {
        QFETCH(int, width);
        Context context;
        test::DetailScreen screen(test::doctorDetailAnswer(), context.context, context.options,
                                  QSize(width, 900));
        auto *info = screen->displayRoot()->findChild<ClickableContactInfo *>();
        QVERIFY(info);
        for (ClickableContact *row : info->rows()) {
            const QList<TextBlock *> texts = row->findChildren<TextBlock *>();
            for (TextBlock *text : texts) {
                // Each text's box is mapped to its row, so containment and overlap are judged in
                // one coordinate system even if the texts have different parents.
                const QRect box(text->mapTo(row, QPoint(0, 0)), text->size());
                QVERIFY2(row->rect().contains(box), qPrintable(text->text() + u" lies outside its row"_s));
                // Compares the width the widget got with the width the font needs for the text on
                // one line; a smaller widget would clip or shorten it.
                QVERIFY2(text->width() >= text->fontMetrics().horizontalAdvance(text->text()),
                         qPrintable(text->text() + u" is cut"_s));
                for (TextBlock *other : texts) {
                    const QRect otherBox(other->mapTo(row, QPoint(0, 0)), other->size());
                    // The inner loop meets the text itself as well, and a box always intersects
                    // itself, so that pair is let through.
                    QVERIFY2(other == text || !box.intersects(otherBox),
                             qPrintable(text->text() + u" overlaps "_s + other->text()));
                }
            }
        }
    }

    void biographyLoadsNothingAndOpensLinksOnlyThroughTheLauncher()
    {
        test::RecordingUrlLauncher launcher;
        // One local and one remote image: the browser has to refuse both, whatever the scheme. The
        // launcher is handed over because it is the one way out for links.
        BiographyBrowser browser(
            u"<p>Bio <img src=\"file:///etc/hostname\"><img src=\"http://127.0.0.1:9/x.png\">"
            "<a href=\"https://care.example.org/bio\">more</a></p>"_s,
            &launcher);
        browser.resize(300, 200);
        browser.grab(); // laid out and painted: the images are asked for now
        QVERIFY(browser.refusedResources() >= 2);
        // Called directly as well, so the refusal is shown for a style sheet too and not only for
        // the images that painting happens to request.
        QVERIFY(browser.loadResource(QTextDocument::ImageResource, QUrl(u"file:///etc/hostname"_s)).isNull());
        QVERIFY(
            browser.loadResource(QTextDocument::StyleSheetResource, QUrl(u"https://x.org/a.css"_s)).isNull());
        // With both properties off, QTextBrowser neither navigates nor opens anything by itself
        // when a link is clicked, which leaves openLink as the way to the launcher.
        QVERIFY(!browser.openLinks() && !browser.openExternalLinks());

        test::LogCapture log;
        browser.openLink(QUrl(u"file:///etc/passwd"_s));
        browser.openLink(QUrl(u"javascript:alert(1)"_s));
        QTRY_COMPARE(log.matching(u"Could not launch "_s).size(), 2);
        // Links with these two schemes are turned away and logged before the launcher is even
        // asked; the https link below is passed on.
        QVERIFY(launcher.asked.isEmpty());
        browser.openLink(QUrl(u"https://care.example.org/bio"_s));
        QTRY_COMPARE(launcher.launched.size(), 1);
    }

    void readMoreOpensTheBiographySheet()
    {
        Context context;
        test::LogCapture log;
        test::DetailScreen screen(test::doctorDetailAnswer(), context.context, context.options);
        QVERIFY(!screen->biographySheet());
        auto *bioLink = screen->displayRoot()->findChild<QWidget *>(u"body.headingInfo.data.bioLink"_s);
        QVERIFY(bioLink);
        Semantics *readMore = nullptr;
        for (Semantics *node : bioLink->findChildren<Semantics *>()) {
            if (node->label() == u"Read more"_s)
                readMore = node;
        }
        QVERIFY(readMore);
        // Opens the sheet from the keyboard: the text has to accept focus and react to Space.
        readMore->setFocus();
        QTest::keyClick(readMore, Qt::Key_Space);
        // Checked without waiting: the sheet must exist as soon as the key press has been handled,
        // even if it is still sliding in.
        QVERIFY(screen->biographySheet());
        QCOMPARE(log.matching(u"Read more tapped - Viewing bioHTML"_s).size(), 1);
        auto *browser = screen->biographySheet()->findChild<BiographyBrowser *>();
        QVERIFY(browser->toPlainText().contains(u"Dr. Whitfield treats hearts."_s));
        // The page asks for twice its size; the sheet shows it at the body size of the screen.
        QVERIFY(screen->record().bioHTML().contains(u"zoom:2"_s));
        QCOMPARE(Theme::pixelSize(browser->document()->defaultFont()), Theme::bodyMediumSize);
        // The first piece of text must not carry a font size of its own, since that would override
        // the document's default font and with it the body size checked above.
        const QTextCharFormat text = browser->document()->begin().charFormat();
        QVERIFY(!text.hasProperty(QTextFormat::FontPointSize)
                && !text.hasProperty(QTextFormat::FontPixelSize));
    }

    void biographySheetCloses_data()
    {
        QTest::addColumn<bool>("byButton");
        QTest::newRow("close button, by keyboard") << true;
        QTest::newRow("Escape") << false;
    }

    // The sheet says what it is, starts with the text, and closes from its button (reached with Tab
    // and pressed with Space) or with Escape.
    void biographySheetCloses()
    {
        QFETCH(bool, byButton);
        Context context;
        test::DetailScreen screen(test::doctorDetailAnswer(), context.context, context.options);
        screen->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(screen->window()));
        screen->openBiography();
        // A QPointer turns null when its object is deleted. That is how the end of this test can
        // tell that the overlay was really destroyed and not just hidden.
        QPointer<SlideOverlay> overlay = screen->biographySheet();
        QVERIFY(overlay);
        auto *sheet = qobject_cast<BiographySheet *>(overlay->sheet());
        QVERIFY(sheet);
        QAccessibleInterface *title = QAccessible::queryAccessibleInterface(sheet->title());
        QCOMPARE(title->role(), QAccessible::Heading);
        QCOMPARE(title->text(QAccessible::Name), u"Biography"_s);
        // Tab goes from the text to the button and covers nothing else, so the screen behind the
        // sheet cannot be reached while it is open.
        QCOMPARE(overlay->tabStops(), (QList<QWidget *> { sheet->browser(), sheet->closeButton() }));
        QTRY_COMPARE(QApplication::focusWidget(), sheet->browser());
        // Once the sheet has slid in.
        QTRY_VERIFY(test::focusIsVisible(sheet->closeButton(), sheet->browser()));
        if (byButton) {
            sheet->closeButton()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(sheet->closeButton(), Qt::Key_Space);
        } else {
            // The key goes to whatever has focus, which is the text browser here, so Escape has to
            // close the sheet even from inside the text.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        }
        QTRY_VERIFY(overlay.isNull());
        // The screen has to let go of the sheet as well; otherwise it would keep claiming that a
        // biography is open.
        QVERIFY(!screen->biographySheet());
    }

    void theIdentifierAsksForTheRawAnswer()
    {
        Context context;
        // Filled by the lambda through a reference. It keeps the answer as Json, so it can be
        // compared as a value with what the screen was given.
        QList<std::pair<Json, QString>> raw;
        connect(&context.pages, &PageRequests::rawAnswerRequested, this,
                [&raw](const Json &answer, const QString &title) {
                    raw.append({ answer, title });
                });
        QSignalSpy back(&context.pages, &PageRequests::backRequested);
        const Json answer = test::doctorDetailAnswer();
        test::DetailScreen screen(answer, context.context, context.options, QSize(800, 900), {},
                                  locationName);
        // The title passed in when the screen is built replaces the "matches" of a screen opened
        // without one.
        QCOMPARE(screen->returnLink()->text(), u"Return to "_s + locationName);
        Semantics *id = nullptr;
        for (Semantics *node : screen->displayRoot()->findChildren<Semantics *>()) {
            // The label alone is not enough: another node may carry the same text, and only the
            // one that acts as a button can be pressed.
            if (node->label() == u"P-1001"_s && node->isButton())
                id = node;
        }
        QVERIFY(id);
        QTest::mouseClick(id, Qt::LeftButton);
        QCOMPARE(raw.size(), 1);
        // The complete answer is passed on as it came in, not a version rebuilt from the parsed
        // record.
        QVERIFY(raw.first().first == answer);
        QCOMPARE(raw.first().second, u"Search Detail Response"_s);
        QTest::mouseClick(screen->returnLink(), Qt::LeftButton);
        QCOMPARE(back.count(), 1);
        // The signal carries the screen that asks to be left, so the receiver knows which page to
        // close.
        QCOMPARE(back.first().at(0).value<QWidget *>(), screen.get());
    }
};

// Creates the application object and runs the slots. The moc output is included below because the
// class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(tst_SearchDetail)
#include "tst_SearchDetail.moc"
