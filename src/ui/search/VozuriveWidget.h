#pragma once

#include "core/records/ProfileImageType.h"
#include "ui/search/VozuriveType.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QStackedWidget;

namespace vozurive {

struct AppContext;
class FailureNotice;
class LazyCardList;
class Place;
class SearchNearOffer;
class SearchOptions;
class SearchStatusHeader;
class SearchTypeaheadWidget;
class SlideOverlay;
class VozuriveState;

// The search panel of one tab: the typeahead field, the status header once a search has been made,
// and the result cards, built lazily as they scroll into view. Its state (parameters, selection,
// response, the searches) lives in a VozuriveState; the widget lays it out, renders it and opens the
// filter panel and the sort and radius dialogs. A keyword that names a place and finds nothing gets
// the offer to search near that place.
class VozuriveWidget : public QWidget
{
    Q_OBJECT

public:
    // `searchOptions` are the loaded options of both kinds; the panel cannot be built without them.
    VozuriveWidget(VozuriveType type, const AppContext &context,
                   std::shared_ptr<const SearchOptions> searchOptions, ProfileImageType profileImageType,
                   QWidget *parent = nullptr);
    ~VozuriveWidget() override;

    VozuriveType type() const { return m_type; }
    bool searchingDoctors() const { return m_type == VozuriveType::doctors; }
    bool searchingLocations() const { return m_type == VozuriveType::locations; }

    VozuriveState &state() const { return *m_state; }

    void openFilterPanel();
    void openSortDialog();
    void openRadiusDialog();
    void openResponseViewer();

    void focusSearch();
    SearchTypeaheadWidget *typeahead() const { return m_typeahead; }
    SearchStatusHeader *statusHeader() const { return m_header; }
    // Offered under the header when a keyword that names a place found nothing.
    SearchNearOffer *searchNearOffer() const { return m_searchNear; }
    LazyCardList *resultList() const { return m_results; }
    // Shown in place of the results when the service failed the search.
    FailureNotice *failureNotice() const { return m_failure; }
    // The open filter panel, nullptr when it is closed.
    SlideOverlay *filterPanel() const;

signals:
    // A search has stored its response (or its absence) and the panel shows it.
    void searchFinished();

private:
    void showLoading(bool loading);
    // The results, or the failure notice when the service failed the search.
    void showSettledBody();
    void showMatches();
    void refreshHeader();
    // Offers to search near the place the keyword names, when it found nothing.
    void offerPlace();
    // The search box empties, the panel searches around the place, and every page follows it there.
    void searchNear(const Place &place);
    void closeFilterPanel();

    VozuriveType m_type;
    const AppContext &m_context;
    ProfileImageType m_profileImageType;
    VozuriveState *m_state;

    SearchTypeaheadWidget *m_typeahead;
    SearchStatusHeader *m_header;
    SearchNearOffer *m_searchNear;
    QStackedWidget *m_body;
    LazyCardList *m_results;
    QWidget *m_loading;
    FailureNotice *m_failure;
    QPointer<SlideOverlay> m_filterPanel;
};

} // namespace vozurive
