/*
 * Checks the light and dark colours from the values in Theme up to what widgets paint after a
 * switch. Text and background pairs are turned into contrast ratios for both schemes. The
 * desktop's preference is tested against a fake portal that runs in this process on a private
 * message bus, so the user's real session plays no part, and where no bus daemon can be started
 * those tests are skipped. The remaining tests drive the settings page, the window and single
 * widgets. The active scheme is one shared object, so it is put back to light after each test for
 * the next one to start from.
 */
#include "core/settings/AppSettings.h"
#include "ui/app/AppContext.h"
#include "ui/platform/PortalAppearance.h"
#include "ui/settings/SettingsPage.h"
#include "ui/shell/MyApp.h"
#include "ui/shell/PageRouter.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/Theme.h"
#include "ui/style/ThemeStyle.h"
#include "ui/widgets/ControlStyle.h"
#include "ui/widgets/FilledBox.h"

#include <QButtonGroup>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFrame>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>
#include <cmath>

using namespace vozurive;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using Scheme = Theme::Scheme;
using Preference = DesktopAppearance::Preference;

namespace {

// WCAG 2.x relative luminance of an opaque colour.
double luminance(QRgb colour)
{
    // Undoes the sRGB curve for one channel: 0 gives 0 and 255 gives 1, with a straight line for
    // the darkest values and a power curve above them.
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so black has luminance 0 and white 1.
    return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour))
        + 0.0722 * channel(qBlue(colour));
}

// The contrast of a text over its background; a translucent text is first laid over it.
double contrast(QRgb text, QRgb background)
{
    // An opaque text has alpha 1 and passes through the blend unchanged. White at alpha 128 over
    // black becomes 255 * 128 / 255 = 128 in each channel, a mid grey.
    const double alpha = qAlpha(text) / 255.0;
    const auto over = [alpha](int front, int back) {
        return int(std::lround(front * alpha + back * (1 - alpha)));
    };
    const QRgb seen = qRgb(over(qRed(text), qRed(background)), over(qGreen(text), qGreen(background)),
                           over(qBlue(text), qBlue(background)));
    // The blended colour is measured, not the text's own, because that is what the eye gets. The
    // background is taken as opaque.
    const double a = luminance(seen);
    const double b = luminance(background);
    // The lighter colour goes on top, so dark on light and light on dark give the same figure.
    // Equal colours give 1, black on white gives 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// A stand-in for the desktop portal's Settings interface on a private bus. With `readOneMissing` it
// answers ReadOne as a portal that predates it does.
class FakePortal : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    // The plain setting that both read methods answer with. Set it before the client asks.
    QVariant value;
    bool readOneMissing = false;
    // The read methods in the order they were called. A refused ReadOne is in the list too, which
    // is how the test sees the fallback.
    QStringList calls;

public slots:
    QDBusVariant ReadOne(const QString &group, const QString &key)
    {
        calls.append(u"ReadOne"_s);
        if (readOneMissing) {
            // Once an error reply is sent, Qt D-Bus ignores the slot's return value, so the empty
            // return below does not reach the caller.
            sendErrorReply(QDBusError::UnknownMethod, u"No such method"_s);
            return {};
        }
        return answer(group, key);
    }
    QDBusVariant Read(const QString &group, const QString &key)
    {
        calls.append(u"Read"_s);
        // The older method wraps the value once more.
        return QDBusVariant(QVariant::fromValue(answer(group, key)));
    }

signals:
    // Reaches the bus because the object is registered with its signals exported; the test emits
    // it as if the user had changed the setting.
    void SettingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    // Shared by both read methods, and must run inside a D-Bus call because the error reply goes
    // to the current caller. A client that asks for a wrong group or key gets the error and no
    // value.
    QDBusVariant answer(const QString &group, const QString &key)
    {
        if (group != u"org.freedesktop.appearance"_s || key != u"color-scheme"_s) {
            sendErrorReply(u"org.freedesktop.portal.Error.NotFound"_s, u"Unknown setting"_s);
            return {};
        }
        return QDBusVariant(value);
    }
};

// A session bus of the test's own, stopped when the test ends.
struct PrivateBus
{
    QProcess daemon;
    QString address;

    // Returns false when the daemon is not installed, does not start or prints no address; the
    // tests then skip instead of failing.
    bool start()
    {
        const QString program = QStandardPaths::findExecutable(u"dbus-daemon"_s);
        if (program.isEmpty())
            return false;
        // Without --nofork the daemon could detach, and killing this process would leave it
        // running. The printed address is the way to learn where it listens.
        daemon.start(program, QStringList { u"--session"_s, u"--nofork"_s, u"--print-address"_s });
        if (!daemon.waitForStarted(5000))
            return false;
        // Waits in steps of 100 ms until a whole line has arrived, for about five seconds at the
        // most. After that the line read is empty or cut short.
        QDeadlineTimer deadline(5s);
        while (!daemon.canReadLine() && !deadline.hasExpired())
            daemon.waitForReadyRead(100);
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        return !address.isEmpty();
    }
    // Closes both connections before the daemon dies. Qt keeps connections by name for the whole
    // process, so a name left behind would hand the next test a link to a dead bus. A test that
    // uses a further name must have it added here.
    ~PrivateBus()
    {
        QDBusConnection::disconnectFromBus(u"portal"_s);
        QDBusConnection::disconnectFromBus(u"client"_s);
        daemon.kill();
        daemon.waitForFinished(5000);
    }
    // Portal and client need different names: with one name they would share a connection instead
    // of talking over the bus.
    QDBusConnection connection(const QString &name) const
    {
        return QDBusConnection::connectToBus(address, name);
    }
};

} // namespace

// Tests of the colour scheme that do not depend on their order, since what they share is reset
// between them.
class tst_ColorScheme : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function and each data row, also after a failed one, so a
    // test that stops halfway in dark does not colour the next.
    void cleanup() { ColorScheme::instance().setScheme(Scheme::light); }

    void textContrast_data()
    {
        QTest::addColumn<Theme::Role>("text");
        QTest::addColumn<Theme::Role>("background");
        // The light values are kept as the screens describe them: these pairs fall below 4.5:1
        // there, with their measured ratio. Any other pair below it fails.
        QTest::addColumn<double>("lightRatio");
        // Leaving out the last argument means 0, which asks for at least 4.5:1 in light. A figure
        // above 0 is the exact ratio expected there. Dark has no such exceptions.
        const auto pair = [](const char *name, Theme::Role text, Theme::Role background, double light = 0) {
            QTest::newRow(name) << text << background << light;
        };
        pair("app bar title", Theme::onBrand, Theme::brandFill, 4.38);
        pair("unselected tab", Theme::onBrandDimmed, Theme::brandFill, 2.92);
        pair("pressed main button", Theme::onBrand, Theme::brandBluePressed);
        pair("side menu header", Theme::onBrand, Theme::drawerHeaderRed, 4.0);
        pair("side menu entry", Theme::strongText, Theme::surface);
        pair("hovered side menu entry", Theme::strongText, Theme::menuHover);
        pair("status header words", Theme::strongText, Theme::headerGreyBlue);
        pair("status header links", Theme::linkBlue, Theme::headerGreyBlue, 3.12);
        pair("chip", Theme::strongText, Theme::chipFill);
        pair("card text", Theme::strongText, Theme::cardSurface);
        pair("focused card text", Theme::strongText, Theme::focusedCard);
        // Just under the limit: 4.497 would fail the 4.5 check, yet rounded to two places it is
        // 4.50, so the pair has to be listed with that figure.
        pair("card address", Theme::linkBlue, Theme::cardSurface, 4.50); // 4.497
        pair("focused card address", Theme::linkBlue, Theme::focusedCard, 3.99);
        pair("card secondary text", Theme::secondaryText, Theme::cardSurface);
        pair("focused card secondary text", Theme::secondaryText, Theme::focusedCard, 4.01);
        pair("detail secondary text", Theme::secondaryText, Theme::surface);
        pair("detail link", Theme::linkBlue, Theme::surface);
        pair("search field label", Theme::brandBlue, Theme::surface, 4.38);
        pair("outlined button", Theme::brandBlue, Theme::surface, 4.38);
        pair("hovered outlined button", Theme::brandBlue, Theme::buttonHover, 3.89);
        pair("field text", Theme::onSurface, Theme::surface);
        pair("field hint", Theme::onSurfaceVariant, Theme::surface);
        pair("suggestion message", Theme::errorText, Theme::surface);
        pair("row that failed", Theme::failedText, Theme::cardSurface);
        pair("check failed", Theme::errorText, Theme::surface);
        pair("check succeeded", Theme::successText, Theme::surface);
        pair("kept copy notice", Theme::noticeText, Theme::noticeBackground);
        pair("snack bar", Theme::snackBarText, Theme::snackBarBackground);
        pair("initials", Theme::initialsText, Theme::initialsBackground);
    }
    void textContrast()
    {
        QFETCH(Theme::Role, text);
        QFETCH(Theme::Role, background);
        QFETCH(double, lightRatio);
        // Both schemes are asked for by name, so the test does not need to switch the active one.
        const double dark =
            contrast(Theme::valueOf(text, Scheme::dark), Theme::valueOf(background, Scheme::dark));
        QVERIFY2(dark >= 4.5, qPrintable(u"dark %1:1"_s.arg(dark, 0, 'f', 2)));
        const double light =
            contrast(Theme::valueOf(text, Scheme::light), Theme::valueOf(background, Scheme::light));
        // A listed ratio must match after rounding to two places: 4.38 stands for about 4.375 to
        // 4.385. A light colour that gets better fails as well, and its row has to be updated.
        if (lightRatio > 0)
            QCOMPARE(std::round(light * 100) / 100, lightRatio);
        else
            QVERIFY2(light >= 4.5, qPrintable(u"light %1:1"_s.arg(light, 0, 'f', 2)));
    }

    void portalValues_data()
    {
        // The portal sends an unsigned number. Numbers without a meaning here and values of
        // another type must end as no preference, not as an error.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<Preference>("expected");
        QTest::newRow("prefer dark") << QVariant(1u) << Preference::dark;
        QTest::newRow("prefer light") << QVariant(2u) << Preference::light;
        QTest::newRow("no preference") << QVariant(0u) << Preference::none;
        QTest::newRow("unknown number") << QVariant(7u) << Preference::none;
        QTest::newRow("not a number") << QVariant(u"dark"_s) << Preference::none;
    }
    void portalValues()
    {
        QFETCH(QVariant, value);
        QFETCH(Preference, expected);
        // The translation is a static function, so these cases need no bus.
        QCOMPARE(PortalAppearance::fromPortalValue(value), expected);
    }

    void portalIsReadAndFollowed_data()
    {
        QTest::addColumn<bool>("readOneMissing");
        QTest::newRow("ReadOne") << false;
        QTest::newRow("falls back to Read") << true;
    }
    void portalIsReadAndFollowed()
    {
        QFETCH(bool, readOneMissing);
        // Declared first so that it is destroyed last: the portal and the client are gone before
        // the daemon is stopped.
        PrivateBus bus;
        if (!bus.start())
            QSKIP("dbus-daemon is not available");
        QDBusConnection portalSide = bus.connection(u"portal"_s);
        QVERIFY(portalSide.isConnected());
        FakePortal portal;
        portal.value = QVariant(1u);
        portal.readOneMissing = readOneMissing;
        // The object is in place before the service name is claimed, so whoever finds the name
        // also finds the object. Both come before the client is made, which asks at once.
        QVERIFY(
            portalSide.registerObject(u"/org/freedesktop/portal/desktop"_s, &portal,
                                      QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
        QVERIFY(portalSide.registerService(u"org.freedesktop.portal.Desktop"_s));

        PortalAppearance appearance(bus.connection(u"client"_s), 5s);
        // The fake portal lives in this same thread and can answer when the event loop runs, which
        // has not happened yet.
        QCOMPARE(appearance.preference(), Preference::none); // asked without waiting
        // Runs the event loop while it waits, which lets the portal receive the question and the
        // client the answer.
        QTRY_COMPARE(appearance.preference(), Preference::dark);
        const QStringList asked =
            readOneMissing ? QStringList { u"ReadOne"_s, u"Read"_s } : QStringList { u"ReadOne"_s };
        // The whole list is compared, so a repeated question fails too, as does a Read that was
        // not needed.
        QCOMPARE(portal.calls, asked);

        // Made after the first answer has arrived, so the change to dark is not counted.
        QSignalSpy changes(&appearance, &DesktopAppearance::preferenceChanged);
        // The same key in another group comes first. The bus keeps the order of one sender's
        // messages, so this one has been delivered by the time the second takes effect.
        emit portal.SettingChanged(u"org.freedesktop.other"_s, u"color-scheme"_s, QDBusVariant(2u));
        emit portal.SettingChanged(u"org.freedesktop.appearance"_s, u"color-scheme"_s, QDBusVariant(2u));
        QTRY_COMPARE(appearance.preference(), Preference::light);
        QCOMPARE(changes.size(), 1);
    }

    // A bus without a portal, as on a desktop that has none: the failed question must leave the
    // preference as it was and announce no change.
    void noPortalMeansNoPreference()
    {
        PrivateBus bus;
        if (!bus.start())
            QSKIP("dbus-daemon is not available");
        PortalAppearance appearance(bus.connection(u"client"_s), 5s);
        QSignalSpy changes(&appearance, &DesktopAppearance::preferenceChanged);
        // The bus answers at once that no one owns the portal's name.
        QTest::qWait(300);
        QCOMPARE(appearance.preference(), Preference::none);
        QCOMPARE(changes.size(), 0);
    }

    // The page reports a choice by signal and the settings store it. The test makes that
    // connection itself because there is no window here to do so.
    void settingsOverrideTheDesktop()
    {
        AppSettings settings { QString() };
        AppContext context;
        context.settings = &settings;
        SettingsPage page(context, u"Vozurive"_s);
        QSignalSpy chosen(&page, &SettingsPage::colorSchemeChosen);
        // Applied as the shell does.
        connect(&page, &SettingsPage::colorSchemeChosen, &settings, &AppSettings::setColorScheme);
        QButtonGroup *choices = page.colorSchemeChoices();
        // The button ids are the numeric values of ColorSchemeChoice, which is why the casts below
        // find the right button.
        QCOMPARE(choices->checkedId(), int(ColorSchemeChoice::followDesktop));
        QCOMPARE(choices->buttons().size(), 3);
        QCOMPARE(choices->button(int(ColorSchemeChoice::dark))->text(), u"Dark"_s);
        choices->button(int(ColorSchemeChoice::dark))->click();
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.at(0).at(0).value<ColorSchemeChoice>(), ColorSchemeChoice::dark);
        // The one in use again says nothing new.
        choices->button(int(ColorSchemeChoice::followDesktop))->click();
        choices->button(int(ColorSchemeChoice::followDesktop))->click();
        // Dark was the first report and the return to the desktop's scheme the second; the
        // repeated click adds none.
        QCOMPARE(chosen.size(), 2);
    }

    // The window's scheme: the settings' choice wins over the desktop's, which counts while they say
    // to follow it.
    void windowFollowsChoiceAndDesktop()
    {
        // A local class cannot carry Q_OBJECT. It does not need to, since it emits a signal that
        // its base declares.
        class StubDesktop : public DesktopAppearance
        {
        public:
            Preference value = Preference::dark;
            Preference preference() const override { return value; }
            void change(Preference preference)
            {
                // Stored before the signal goes out, so a receiver that asks preference() in
                // response gets the new value.
                value = preference;
                emit preferenceChanged(preference);
            }
        };
        const PackageInfo info { u"demo"_s, u"demo"_s, u"1.2.3"_s, u"45"_s };
        MyApp window(info, u"http://127.0.0.1:9"_s);
        QCOMPARE(Theme::scheme(), Scheme::light);
        auto desktop = std::make_unique<StubDesktop>();
        // The window takes ownership in the next step. This plain pointer stays usable for as long
        // as the window keeps the object.
        StubDesktop *stub = desktop.get();
        window.followDesktopAppearance(std::move(desktop));
        // The preference counts as soon as the object is handed over; the stub has sent no signal
        // so far.
        QCOMPARE(Theme::scheme(), Scheme::dark);
        // The switch reaches the application's palette too, not just Theme's own values.
        QCOMPARE(QApplication::palette().color(QPalette::Base),
                 Theme::color(Theme::valueOf(Theme::surface, Scheme::dark)));
        window.settings()->setColorScheme(ColorSchemeChoice::light);
        QCOMPARE(Theme::scheme(), Scheme::light);
        // The desktop speaks up while the settings say light, and nothing may change. Back on
        // followDesktop, its dark counts again, and a desktop without a preference ends in light.
        stub->change(Preference::dark);
        QCOMPARE(Theme::scheme(), Scheme::light);
        window.settings()->setColorScheme(ColorSchemeChoice::followDesktop);
        QCOMPARE(Theme::scheme(), Scheme::dark);
        stub->change(Preference::none);
        QCOMPARE(Theme::scheme(), Scheme::light);
    }

    // A page on screen takes the dark values at the switch, without being made again: its baked
    // style sheets and palettes, and what its widgets paint.
    void switchRestylesAVisiblePage()
    {
        AppSettings settings { QString() };
        AppContext context;
        context.settings = &settings;
        SettingsPage page(context, u"Vozurive"_s);
        page.resize(600, 900);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto *card = page.findChild<QFrame *>(u"settingsSection"_s);
        QVERIFY(card);
        // Samples the painted card at the middle of its width, three pixels below its top edge, so
        // it shows the fill as drawn and not what the palette claims.
        const auto cardFill = [card] { return card->grab().toImage().pixel(card->width() / 2, 3); };
        QCOMPARE(cardFill(), Theme::valueOf(Theme::surface, Scheme::light));
        // Kept to show that the sheet changes in dark and comes back letter for letter in light.
        const QString lightButton = page.saveAddressButton()->styleSheet();

        // Made before the switch and not shown, so it has to pick up the new colour for itself;
        // grab() paints it on demand.
        FilledBox box(Theme::cardSurface);
        box.resize(40, 40);
        ColorScheme::instance().setScheme(Scheme::dark);

        QCOMPARE(page.palette().color(QPalette::Window),
                 Theme::color(Theme::valueOf(Theme::screenBackground, Scheme::dark)));
        QCOMPARE(cardFill(), Theme::valueOf(Theme::surface, Scheme::dark));
        // A style sheet holds its colours as text, so a switch has to write it anew. The checks
        // below look for the dark colours inside it.
        QVERIFY(page.saveAddressButton()->styleSheet() != lightButton);
        QVERIFY(page.saveAddressButton()->styleSheet().contains(
            Theme::css(Theme::valueOf(Theme::brandFill, Scheme::dark))));
        QVERIFY(page.serviceAddress()->styleSheet().contains(
            Theme::css(Theme::valueOf(Theme::surface, Scheme::dark))));
        QCOMPARE(box.grab().toImage().pixel(20, 20), Theme::valueOf(Theme::cardSurface, Scheme::dark));

        ColorScheme::instance().setScheme(Scheme::light);
        QCOMPARE(cardFill(), Theme::valueOf(Theme::surface, Scheme::light));
        QCOMPARE(page.saveAddressButton()->styleSheet(), lightButton);
    }

    // A radio button's ring stands out from a dark card (3:1, as controls need), where Fusion's
    // outline, a darker shade of the window, would vanish.
    void darkRadioButtonsAreSeen()
    {
        // Declared before the button so that it outlives it: setStyle() does not take ownership.
        ThemeStyle style;
        ColorScheme::instance().setScheme(Scheme::dark);
        // Without a label, so that only the indicator is drawn.
        QRadioButton button;
        button.setStyle(&style);
        // Fills the button with its Window colour, which is set to the card's surface below, so
        // the ring is measured against what lies behind it on a card.
        button.setAutoFillBackground(true);
        QPalette palette = button.palette();
        palette.setColor(QPalette::Window, Theme::color(Theme::valueOf(Theme::surface, Scheme::dark)));
        button.setPalette(palette);
        // The button is in no layout and is not shown, so it has to be given its size before it is
        // grabbed.
        button.resize(button.sizeHint());
        const QImage image = button.grab().toImage();
        const QRgb surface = Theme::valueOf(Theme::surface, Scheme::dark);
        double strongest = 1;
        // Takes the best contrast found at any pixel. Background pixels give 1, which is also the
        // starting value, so a ring that vanishes leaves the result near 1. Alpha is forced to
        // full so that contrast() does no blending.
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                strongest = std::max(strongest, contrast(image.pixel(x, y) | 0xFF000000, surface));
        }
        QVERIFY2(strongest >= 3, qPrintable(QString::number(strongest)));
    }
};

// Creates a QApplication, which the widgets need. The moc file is included below because classes
// with Q_OBJECT are defined in this source file.
QTEST_MAIN(tst_ColorScheme)
#include "tst_ColorScheme.moc"
