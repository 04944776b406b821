/*
 * Shows the saved items as rows that are built again from scratch at each change of the store.
 * refresh asks the store for the items, showRows replaces the rows, and showSummaries then has the
 * kept answers read on a worker thread and fills in the line under each name. Both waits are
 * guarded by m_generation, which refresh alone raises, so a late result for an older list is
 * dropped. Signals of the rows become requests to the store or to the pages, and either of these
 * may be null.
 */
#include "ui/saved/SavedPage.h"

#include "core/json/JsonParse.h"
#include "core/log/CustomLogger.h"
#include "core/saved/SavedItemStore.h"
#include "core/search/SearchDetailServiceResponse.h"
#include "core/util/WorkerThread.h"
#include "ui/app/AppContext.h"
#include "ui/app/PageRequests.h"
#include "ui/saved/SavedItemRow.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/Theme.h"
#include "ui/widgets/BodyText.h"
#include "ui/widgets/PageAppBar.h"
#include "ui/widgets/ReadableScrollArea.h"
#include "ui/widgets/Semantics.h"
#include "ui/widgets/SnackBar.h"
#include "ui/widgets/Tappable.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

// What a row says of its record under the name, from the kept answer: a doctor's specialties and
// address, a location's address. Empty when the answer cannot be read.
QString summaryOf(const QByteArray &answer)
{
    constexpr qsizetype maxLength = 200;
    try {
        const json::Document document = json::parseAnswer(answer);
        if (!document.isJson())
            return {};
        const SearchDetailServiceResponse response = SearchDetailServiceResponse::fromJson(document);
        QStringList parts;
        std::optional<Address> address;
        if (const std::optional<Doctor> &doctor = response.doctor()) {
            if (!doctor->specialties().isEmpty())
                parts << doctor->specialties().join(u", "_s);
            address = doctor->address();
        } else if (const std::optional<Location> &location = response.location()) {
            address = location->address();
        }
        if (address && address->address() && !address->address()->isEmpty())
            parts << *address->address();
        // Line breaks and runs of spaces become single spaces before the length is measured, so
        // the limit counts what is shown.
        const QString summary = parts.join(u" · "_s).simplified();
        // The ellipsis counts towards the limit: 250 characters become 199 and the ellipsis, 200
        // in all.
        return summary.size() > maxLength ? summary.left(maxLength - 1) + u'…' : summary;
    } catch (const std::exception &) {
        // A kept answer that cannot be read shows no summary; opening the record says more.
        return {};
    }
}

} // namespace

SavedPage::SavedPage(const AppContext &context, const QString &returnTo, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_returnTo(returnTo)
    , m_appBar(new PageAppBar(u"Saved"_s, this))
    , m_storeNotice(bodyText())
    , m_empty(bodyText())
    , m_list(new QVBoxLayout)
{
    setObjectName(u"SavedPage"_s);
    setAutoFillBackground(true);
    ColorScheme::setPaletteColor(this, QPalette::Window, Theme::screenBackground);
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(m_appBar);

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    m_storeNotice->setObjectName(u"savedStoreNotice"_s);
    column->addWidget(m_storeNotice);
    m_empty->setObjectName(u"savedEmpty"_s);
    column->addWidget(m_empty);
    m_list->setSpacing(8);
    column->addLayout(m_list);
    column->addStretch(1);

    page->addWidget(new ReadableScrollArea(body), 1);

    // Connected before the first refresh, so a change that comes while the list is being read
    // starts a newer read.
    if (m_context.saved) {
        connect(m_context.saved, &SavedItemStore::changed, this, &SavedPage::refresh);
        connect(m_context.saved, &SavedItemStore::stateChanged, this, &SavedPage::showState);
    }
    // Until the list is read, the page shows neither rows nor the words for an empty list.
    m_empty->hide();
    showState();
    refresh();
}

// Without a store there is no notice here; showRows says it through the text for the empty list.
void SavedPage::showState()
{
    const QString notice = m_context.saved ? m_context.saved->notice() : QString();
    m_storeNotice->setText(notice);
    m_storeNotice->setAccessibleName(notice);
    m_storeNotice->setVisible(!notice.isEmpty());
}

void SavedPage::refresh()
{
    // A list read for an older refresh is dropped.
    const quint64 generation = ++m_generation;
    // With no store the empty list is shown at once, which brings up the text that nothing can be
    // kept.
    if (!m_context.saved) {
        showRows({});
        return;
    }
    QCoro::connect(m_context.saved->items(), this, [this, generation](const QList<SavedItem> &items) {
        // Two quick changes may make generations 5 and 6; should the list of 5 arrive last, 5 is
        // not 6 and the newer rows stay.
        if (generation == m_generation)
            showRows(items);
    });
}

void SavedPage::showRows(const QList<SavedItem> &items)
{
    // The row that had the focus goes; the focus stays on the page, at the row now in its place.
    int focusedIndex = -1;
    for (int i = 0; i < m_rows.size(); ++i) {
        // focusWidget() finds a button or the opener inside the row; hasFocus() on the row answers
        // for its focus proxy, the opener.
        if (m_rows[i]->isAncestorOf(focusWidget()) || m_rows[i]->hasFocus())
            focusedIndex = i;
    }
    // The rows go later: the one whose remove button or key started this may still be handling it.
    for (SavedItemRow *row : std::as_const(m_rows)) {
        // Hidden and taken out of the layout now, so the old rows do not show beside the new ones
        // until they are deleted.
        row->hide();
        m_list->removeWidget(row);
        row->deleteLater();
    }
    m_rows.clear();

    for (const SavedItem &item : items) {
        auto *row = new SavedItemRow(item);
        connect(row, &SavedItemRow::openRequested, this, &SavedPage::open);
        connect(row, &SavedItemRow::removeRequested, this, &SavedPage::remove);
        connect(row, &SavedItemRow::alertsToggled, this, &SavedPage::setAlerts);
        m_list->addWidget(row);
        // At once: a layout shows a widget added to a visible page only later.
        row->show();
        m_rows.append(row);
    }
    // The text is chosen even when there are rows, since only its visibility depends on them. The
    // null check comes first because the later tests call the store.
    if (!m_context.saved || !m_context.saved->isOpen())
        m_empty->setText(u"Saved doctors and locations cannot be kept on this computer now."_s);
    else if (m_context.saved->access() == SavedAccess::readOnly)
        m_empty->setText(u"Nothing is saved."_s);
    else
        m_empty->setText(
            u"Nothing is saved yet. To keep a doctor or a location here, open it and choose the "
            "bookmark button at the top of its page, or press Ctrl+D. A saved record can be read "
            "here even while the search service cannot be reached."_s);
    m_empty->setAccessibleName(m_empty->text());
    showSummaries(items);
    m_empty->setVisible(m_rows.isEmpty());
    // With three rows and the focus on the last, index 2, a removal leaves two rows and min(2, 1)
    // picks the new last one. With no row left the app bar takes the focus, and if no row had the
    // focus it is not moved.
    if (focusedIndex >= 0 && !m_rows.isEmpty())
        m_rows[std::min(focusedIndex, int(m_rows.size()) - 1)]->setFocus(Qt::OtherFocusReason);
    else if (focusedIndex >= 0)
        m_appBar->setFocus(Qt::OtherFocusReason);
}

// Relies on showRows having filled m_rows from the same items in the same order: summary i belongs
// to row i.
void SavedPage::showSummaries(const QList<SavedItem> &items)
{
    // Read off the UI thread; a list built again meanwhile drops what comes for the old one.
    const quint64 generation = m_generation;
    m_showsSummaries = false;
    QList<QByteArray> answers;
    for (const SavedItem &item : items)
        answers << item.answer;
    // Captures only the answers, by value, so the worker never touches the page or its rows.
    auto read = [answers] {
        QStringList summaries;
        for (const QByteArray &answer : answers)
            summaries << summaryOf(answer);
        return summaries;
    };
    QCoro::connect(onWorkerThread(read), this, [this, generation](const QStringList &summaries) {
        if (generation != m_generation || summaries.size() != m_rows.size())
            return;
        for (int i = 0; i < m_rows.size(); ++i)
            m_rows[i]->setSummary(summaries[i]);
        m_showsSummaries = true;
    });
}

void SavedPage::open(const SavedItem &item)
{
    clog().info(u"Selected saved "_s + toString(item.kind) + u": "_s + item.name);
    if (!m_context.pages)
        return;
    DetailRequest request;
    request.kind = item.kind;
    request.id = item.id;
    request.name = item.name;
    request.loadingText = u"Loading details for "_s + item.name + u"..."_s;
    request.returnTo = u"Saved"_s;
    m_context.pages->requestDetail(request);
}

void SavedPage::remove(const SavedItem &item)
{
    if (!m_context.saved)
        return;
    // When saving is off, the reason is shown and no request goes to the store.
    if (const QString off = m_context.saved->savingOff(); !off.isEmpty()) {
        SnackBar::showMessage(this, off);
        return;
    }
    // The row goes when the store says the list changed.
    QCoro::connect(m_context.saved->remove(item.kind, item.id), this,
                   [this, name = item.name](const SavedChange &change) {
                       // name is a copy because the item belongs to the row, which may be deleted
                       // before the answer comes.
                       if (change.result == SavedChange::failed)
                           SnackBar::showMessage(this,
                                                 u"Could not remove "_s + name + u" from saved: "_s
                                                     + change.error + u'.');
                       else
                           SnackBar::showMessage(this, name + u" was removed from saved."_s);
                   });
}

// Compares kind and identifier rather than a kept pointer, because rows are replaced when the list
// is read again. Null when the item is no longer in the list.
SavedItemRow *SavedPage::rowOf(const SavedItem &item) const
{
    for (SavedItemRow *row : m_rows) {
        if (row->item().kind == item.kind && row->item().id == item.id)
            return row;
    }
    return nullptr;
}

void SavedPage::setAlerts(const SavedItem &item, bool on)
{
    if (!m_context.saved)
        return;
    QCoro::connect(m_context.saved->setSlotAlerts(item.kind, item.id, on), this,
                   [this, item, on](const SavedChange &change) {
                       if (change.result != SavedChange::failed)
                           return;
                       // showAlerts sends no signal, so putting the old state back does not start
                       // another request. The row is looked up again, as a refresh may have
                       // replaced it meanwhile.
                       if (SavedItemRow *row = rowOf(item))
                           row->showAlerts(!on);
                       SnackBar::showMessage(this,
                                             u"Could not change the alerts for "_s + item.name + u": "_s
                                                 + change.error + u'.');
                   });
}

} // namespace vozurive
