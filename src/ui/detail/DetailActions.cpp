/*
 * Carries out a detail screen's commands on its one record: saving or removing it, switching its
 * appointment alerts, writing a contact card or PDF, printing and copying its link. The store
 * answers through coroutine tasks, so the save button is redrawn from what the store reports, not
 * from what was pressed, and a failed change of the alerts is taken back when its answer comes.
 * Both file commands share one path, from chooseFile through a write method to writeFile and
 * writeWhole. Results of store changes and file writes reach the user through tell().
 */
#include "ui/detail/DetailActions.h"

#include "core/export/RecordLink.h"
#include "core/export/VCardWriter.h"
#include "core/log/CustomLogger.h"
#include "core/log/VozuriveError.h"
#include "core/saved/SavedItemStore.h"
#include "core/settings/AppSettings.h"
#include "core/util/WholeFileWriter.h"
#include "ui/app/AppContext.h"
#include "ui/detail/RecordFile.h"
#include "ui/print/RecordPrinter.h"
#include "ui/style/MaterialIcons.h"
#include "ui/style/Theme.h"
#include "ui/widgets/CopyableText.h"
#include "ui/widgets/PageAppBar.h"
#include "ui/widgets/SnackBar.h"
#include "ui/widgets/WindowMenu.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QShortcut>
#include <QStandardPaths>
#include <QToolButton>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

QToolButton *appBarButton(const QString &icon, const QString &name)
{
    QToolButton *button = PageAppBar::iconButton(icon, name, 34, 22);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

// Writes the file at `path` through `write` at once or not at all.
bool writeWhole(const QString &path, const std::function<bool(QIODevice *, QString *)> &write, QString *error)
{
    // Success needs three steps in order: open, write, commit. Leaving before commit() is what
    // gives the write up, so `write` has to return false on failure; filling `error` alone would
    // still commit the file.
    WholeFileWriter file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    if (!write(&file, error))
        return false;
    // The commit can fail after each write went well, so its result decides too, and its reason is
    // passed on.
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

// The record and the context are kept as references, so both must outlive this object; the answer
// and the search options are held by the object itself. As a child of `screen` it is deleted with
// it.
DetailActions::DetailActions(const SearchDetailRecord &record, json::AnswerJson answer,
                             const AppContext &context, std::shared_ptr<const SearchOptions> searchOptions,
                             QWidget *screen)
    : QObject(screen)
    , m_record(record)
    , m_answer(std::move(answer))
    , m_context(context)
    , m_searchOptions(std::move(searchOptions))
    , m_screen(screen)
{
    if (m_context.saved) {
        // A button whose name says what pressing it does (a screen reader would read a check box
        // named "Remove … from saved" as checked, which says it twice); the icon shows the state.
        m_saveButton = appBarButton(u"bookmark_border"_s, QString());
        connect(m_saveButton, &QToolButton::clicked, this, &DetailActions::toggleSaved);
        auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_D), screen);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, &DetailActions::toggleSaved);
        // Removed on the Saved page, or saved in another window's page of the same record; or the
        // file turned out to be read only.
        connect(m_context.saved, &SavedItemStore::changed, this, &DetailActions::showSaved);
        connect(m_context.saved, &SavedItemStore::stateChanged, this, &DetailActions::showSaved);
        // Gives the button its name and tooltip, which were left empty above. The menu does not
        // exist yet, so m_earlierAlerts is still null and readEarlierAlerts returns at once; it is
        // called again when that action has been made.
        showSaved();
    }

    m_menu = new WindowMenu(screen);
    m_menu->setAccessibleName(u"More actions"_s);
    m_contactCard = m_menu->addAction(MaterialIcons::icon(u"contact_page"_s, Theme::color(Theme::brandBlue)),
                                      u"Save contact card…"_s, this, &DetailActions::chooseContactCardFile);
    m_print = m_menu->addAction(MaterialIcons::icon(u"print"_s, Theme::color(Theme::brandBlue)), u"Print…"_s,
                                this, &DetailActions::print);
    m_print->setShortcut(QKeySequence::Print);
    m_pdf = m_menu->addAction(MaterialIcons::icon(u"picture_as_pdf"_s, Theme::color(Theme::brandBlue)),
                              u"Save as PDF…"_s, this, &DetailActions::choosePdfFile);
    m_copyLink = m_menu->addAction(MaterialIcons::icon(u"link"_s, Theme::color(Theme::brandBlue)),
                                   u"Copy link"_s, this, &DetailActions::copyLink);
    if (m_context.saved && m_record.isDoctor()) {
        m_earlierAlerts =
            m_menu->addAction(MaterialIcons::icon(u"notifications"_s, Theme::color(Theme::brandBlue)),
                              u"Tell me about earlier appointments"_s);
        m_earlierAlerts->setCheckable(true);
        // Connected to triggered, not toggled: setChecked() emits toggled but not triggered, so
        // showing the store's state here never writes it back to the store.
        connect(m_earlierAlerts, &QAction::triggered, this, &DetailActions::setEarlierAlerts);
        connect(m_context.saved, &SavedItemStore::alertsChanged, this,
                [this](RecordKind kind, const QString &id, bool on) {
                    // The signal comes for any record of the store, so the kind and the ID must
                    // both match before this item's tick changes.
                    if (kind == m_record.kind() && id == m_record.id())
                        m_earlierAlerts->setChecked(on);
                });
        readEarlierAlerts();
    }
    // A record that gives no link keeps the menu entry, greyed out with the reason in its tooltip.
    if (!RecordLink::make(m_record.kind(), m_record.id())) {
        m_copyLink->setEnabled(false);
        m_copyLink->setToolTip(u"This record's identifier cannot be written as a link."_s);
    }
    // The print shortcut works from anywhere on the screen, not only from the open menu.
    for (QAction *action : { m_print }) {
        // This context counts the widgets the action was added to, so it needs addAction on the
        // screen as well; in the menu alone the shortcut would not cover the screen's children.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        screen->addAction(action);
    }

    m_menuButton = appBarButton(u"more_vert"_s, u"More actions"_s);
    m_menuButton->setMenu(m_menu);
    // One press opens the menu, as the button has no action of its own.
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    // The dots say there is a menu; the style's arrow under them would only crowd the bar.
    m_menuButton->setStyleSheet(m_menuButton->styleSheet()
                                + u"QToolButton::menu-indicator { image: none; }"_s);
}

// Without a store the record counts as not saved, so callers need no check of their own.
bool DetailActions::isSaved() const
{
    return m_context.saved && m_context.saved->contains(m_record.kind(), m_record.id());
}

void DetailActions::readEarlierAlerts()
{
    if (!m_earlierAlerts)
        return;
    // Only a saved doctor is watched; the alerts are kept with its saved record.
    m_earlierAlerts->setEnabled(isSaved());
    m_earlierAlerts->setToolTip(isSaved() ? QString() : u"Save the doctor first."_s);
    // The answer may come later. Passing `this` as context drops it when the screen has closed
    // meanwhile. No item found, or one with alerts off, clears the tick.
    QCoro::connect(m_context.saved->item(m_record.kind(), m_record.id()), this,
                   [this](const std::optional<SavedItem> &item) {
                       m_earlierAlerts->setChecked(item && item->earlierSlotAlerts);
                   });
}

// Runs after the action has already flipped its tick, so `on` is the new state the user wants.
void DetailActions::setEarlierAlerts(bool on)
{
    if (!m_context.saved)
        return;
    const QString name = m_record.name();
    QCoro::connect(m_context.saved->setSlotAlerts(m_record.kind(), m_record.id(), on), this,
                   [this, on, name](const SavedChange &change) {
                       if (change.result == SavedChange::failed) {
                           // Puts the tick back to what it was before the press: switching on
                           // fails with `on` true, so the item is unticked again. This does not
                           // come back here as a new request.
                           m_earlierAlerts->setChecked(!on);
                           tell(u"Could not change the alerts for "_s + name + u": "_s + change.error + u'.');
                           return;
                       }
                       tell(on ? QString(u"You will be told when an earlier appointment with "_s + name
                                         + u" opens while Vozurive runs."_s)
                               : QString(u"No more alerts of earlier appointments with "_s + name + u'.'));
                   });
}

// Runs at construction, on the store's signals and after each finished save or removal, so it sets
// everything anew from the store and may be called at any time.
void DetailActions::showSaved()
{
    readEarlierAlerts();
    if (!m_saveButton)
        return;
    const bool saved = isSaved();
    m_saveButton->setIcon(
        MaterialIcons::icon(saved ? u"bookmark"_s : u"bookmark_border"_s, Theme::color(Theme::onBrand)));
    const QString name = saved ? QString(u"Remove "_s + m_record.name() + u" from saved"_s)
                               : QString(u"Save "_s + m_record.name());
    m_saveButton->setAccessibleName(name);
    // Still pressed when saving is off, to say why.
    const QString off = m_context.saved->savingOff();
    m_saveButton->setAccessibleDescription(off);
    // With saving on, the tooltip is the action and its key, such as "Save Ann Lee (Ctrl+D)"; with
    // saving off, the reason takes its place.
    m_saveButton->setToolTip(off.isEmpty() ? name + u" (Ctrl+D)"_s : off);
}

void DetailActions::toggleSaved()
{
    // A press while the last one is under way would undo it.
    if (!m_context.saved || m_saving)
        return;
    // Checked before any task starts, so a press with saving off leaves m_saving false and the
    // next press is heard again.
    if (const QString off = m_context.saved->savingOff(); !off.isEmpty()) {
        tell(off);
        return;
    }
    const RecordKind kind = m_record.kind();
    const QString name = m_record.name();
    QCoro::Task<SavedChange> changing;
    QString done;
    QString failed;
    // The branch and both messages are settled now, before the store changes. Asking isSaved()
    // when the answer comes would see the new state and choose the wrong words.
    if (isSaved()) {
        changing = m_context.saved->remove(kind, m_record.id());
        done = name + u" was removed from saved."_s;
        failed = u"Could not remove "_s + name + u" from saved: "_s;
    } else {
        SavedItem item;
        item.kind = kind;
        item.id = m_record.id();
        item.name = name;
        item.savedAt = QDateTime::currentDateTimeUtc();
        // The service's answer is stored as text with the record, next to the name.
        item.answer = m_answer.text();
        item.answeredAt = item.savedAt;
        changing = m_context.saved->save(std::move(item));
        done = u"Saved. "_s + name + u" is kept under Saved in the menu."_s;
        failed = u"Could not save "_s + name + u": "_s;
    }
    // Set before connecting, because a task that has already finished runs the handler inside
    // connect. Set afterwards, the flag would stay true and block later presses.
    m_saving = true;
    QCoro::connect(std::move(changing), this, [this, done, failed](const SavedChange &change) {
        // Cleared on failure as well as success, so a failed save can be tried again.
        m_saving = false;
        tell(change.result == SavedChange::failed ? failed + change.error + u'.' : done);
        showSaved();
    });
}

QString DetailActions::contactCardFileName() const
{
    return m_record.isDoctor() ? VCardWriter::suggestedFileName(m_record.doctor())
                               : VCardWriter::suggestedFileName(m_record.location());
}

QString DetailActions::pdfFileName() const
{
    QString name = contactCardFileName();
    // Takes off the last four characters without looking at them, so the card's name must end in
    // ".vcf": "Ann Lee.vcf" becomes "Ann Lee" and then "Ann Lee.pdf".
    name.chop(qsizetype(qstrlen(".vcf")));
    return name + u".pdf"_s;
}

void DetailActions::chooseContactCardFile()
{
    chooseFile(u"Save contact card"_s, contactCardFileName(), u"Contact cards (*.vcf)"_s,
               &DetailActions::writeContactCard);
}

void DetailActions::choosePdfFile()
{
    chooseFile(u"Save as PDF"_s, pdfFileName(), u"PDF documents (*.pdf)"_s, &DetailActions::writePdf);
}

// The member pointer lets both kinds of file share one dialog. Its bool result is dropped, since
// writeFile has already told the user how it went.
void DetailActions::chooseFile(const QString &title, const QString &fileName, const QString &filter,
                               bool (DetailActions::*write)(const QString &))
{
    // Not modal to the event loop: the dialog reports the chosen file when it closes.
    auto *dialog = new QFileDialog(
        m_screen->window(), title,
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(fileName), filter);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setObjectName(u"saveFileDialog"_s);
    // A cancelled dialog emits no fileSelected, so nothing is written and nothing is said.
    connect(dialog, &QFileDialog::fileSelected, this,
            [this, write](const QString &path) { (this->*write)(path); });
    dialog->open();
}

bool DetailActions::writeContactCard(const QString &path)
{
    return writeFile(path, RecordFile::contactCard, u"contact card"_s);
}

bool DetailActions::writePdf(const QString &path)
{
    return writeFile(path, RecordFile::pdf, u"PDF"_s);
}

bool DetailActions::writeFile(const QString &path, RecordFile file, const QString &what)
{
    // Captures `this` by pointer, which is fine as writeWhole calls it before returning and does
    // not keep it.
    const auto write = [this, file](QIODevice *device, QString *reason) {
        return writeRecordFile(file, m_record, m_context.settings->origin(), m_searchOptions.get(), device,
                               reason);
    };
    QString error;
    if (!writeWhole(path, write, &error)) {
        const QString why = u"The "_s + what + u" could not be written to "_s + path + u": "_s + error;
        clog().error(why, VozuriveError(why));
        tell(why);
        return false;
    }
    QString saved = what + u" saved to "_s + path;
    // The name of the file kind opens the sentence here: "contact card saved to" becomes "Contact
    // card saved to", while "PDF" stays as it is.
    saved[0] = saved[0].toUpper();
    tell(saved);
    return true;
}

void DetailActions::print()
{
    // Lives on the heap because the dialog is answered after this method has returned. The handler
    // that frees it has no `this` as context, so it also runs when this object is deleted before
    // the dialog.
    auto *printer = new QPrinter(QPrinter::HighResolution);
    printer->setDocName(m_record.name());
    auto *dialog = new QPrintDialog(printer, m_screen->window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(u"printDialog"_s);
    // The printer lives as long as the dialog that prints to it.
    connect(dialog, &QObject::destroyed, [printer] { delete printer; });
    connect(dialog, &QDialog::accepted, this, [this, printer] {
        RecordPrinter::print(recordSheet(m_record, m_context.settings->origin(), m_searchOptions.get()),
                             *printer);
        clog().info(u"Printed "_s + m_record.name());
    });
    dialog->open();
}

void DetailActions::copyLink()
{
    // Checked again although the menu entry is disabled without a link, as this method is public
    // and can be called directly.
    const std::optional<RecordLink> link = RecordLink::make(m_record.kind(), m_record.id());
    if (!link)
        return;
    CopyableText::toClipboard(link->toString());
    tell(u"Link copied: "_s + link->toString());
}

void DetailActions::tell(const QString &message) const
{
    SnackBar::showMessage(m_screen, message);
}

} // namespace vozurive
