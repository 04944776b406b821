#pragma once

#include "core/json/AnswerJson.h"
#include "core/json/Json.h"
#include "ui/detail/DetailVisibilityToggles.h"
#include "ui/detail/MultiItemView.h"
#include "ui/detail/SearchDetailRecord.h"
#include "ui/widgets/SlideOverlay.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QAbstractButton;
class QLabel;
class QVBoxLayout;

namespace vozurive {

struct AppContext;
class DetailActions;
class SearchOptions;
class SearchDetailState;

// The screen of one doctor or location in full: an app bar with the name and a "Return to " link,
// the name heading with the identifier (which opens the raw answer), the heading row (photo,
// rating, distance; address, contacts, biography link), a location's chips row, and the body
// sections under pinned headers.
//
// The screen is built twice per window size: a measuring pass laid out where the user cannot see it
// (a window that is never shown on screen), and after that frame the display pass, with every
// section fixed at its measured height and the body fitted under the heading rows, swapped into the
// page at once. A resize or a new text size starts over; the previous display pass stays until the
// new one is ready.
class SearchDetail : public QWidget
{
    Q_OBJECT

public:
    // The answer stays as its text until the JSON viewer asks for it.
    SearchDetail(SearchDetailRecord record, json::AnswerJson responseData, const AppContext &context,
                 std::shared_ptr<const SearchOptions> searchOptions,
                 const QString &returnTo = QStringLiteral("matches"),
                 const DetailVisibilityToggles &toggles = DetailVisibilityToggles(),
                 QWidget *parent = nullptr);
    ~SearchDetail() override;

    const SearchDetailRecord &record() const { return m_record; }
    const Json &responseData() const { return m_responseData.tree(); }
    const QString &returnTo() const { return m_returnTo; }
    SearchDetailState *state() const { return m_state; }

    // The tree of the display pass on the page, nullptr until the first display pass.
    QWidget *displayRoot() const { return m_displayRoot; }
    // The body of the display pass.
    MultiItemView *bodyView() const { return m_bodyView; }
    // The invisible window of the measuring pass, while there is one.
    QWidget *measuringHost() const { return m_measuringHost; }
    QAbstractButton *returnLink() const { return m_returnLink; }
    QWidget *appBarTitle() const { return m_appBarTitle; }
    // The biography sheet while it is open.
    SlideOverlay *biographySheet() const { return m_biography; }
    // True when the last build failed and a short message stands in place of the screen.
    bool buildFailed() const { return m_buildFailed; }
    // Saving, the contact card, printing, the PDF and the link.
    DetailActions *actions() const { return m_actions; }

    // A line under the app bar that says something about what is shown (a kept copy shown while the
    // service cannot be reached); the empty text hides it. Set before the screen is first shown.
    void setNotice(const QString &notice);
    QString notice() const;
    QLabel *noticeLabel() const { return m_notice; }

    // What the links do.
    void requestBack();
    void openRawAnswer();
    void openBiography();

signals:
    // A display pass has been swapped into the page.
    void displayPassShown();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void build();
    QWidget *buildRowsColumn(bool offstage, QWidget **body);
    QWidget *nameHeadingRow(bool offstage);
    QWidget *headingInfoRow(bool offstage);
    QWidget *measured(const QString &name, QWidget *row, bool offstage);
    void placeInMeasuringHost(QWidget *column, QWidget *body);
    void swapInDisplay(QWidget *root, MultiItemView *body);
    void recalcHeights();
    void showBuildError(const QString &message);
    int windowWidth() const;

    SearchDetailRecord m_record;
    json::AnswerJson m_responseData;
    const AppContext &m_context;
    std::shared_ptr<const SearchOptions> m_searchOptions;
    QString m_returnTo;
    SearchDetailState *m_state;
    QWidget *m_appBar = nullptr;
    QWidget *m_appBarTitle = nullptr;
    QAbstractButton *m_returnLink = nullptr;
    DetailActions *m_actions = nullptr;
    QLabel *m_notice = nullptr;
    QWidget *m_contentArea = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;
    QPointer<QWidget> m_displayRoot;
    QPointer<MultiItemView> m_bodyView;
    QPointer<QWidget> m_measuringHost;
    QPointer<QWidget> m_measuringColumn;
    QPointer<QWidget> m_measuringBody;
    QPointer<SlideOverlay> m_biography;
    QSize m_measuredAt;
    bool m_started = false;
    bool m_buildFailed = false;
};

} // namespace vozurive
