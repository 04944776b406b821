#pragma once

#include "core/search/Place.h"

#include <QTimer>
#include <QWidget>
#include <qcoro/qcorotask.h>
#include <vector>

class QLineEdit;

namespace vozurive {

struct AppContext;
class SuggestionPopup;

// A text box that finds places to search from: once the text has three characters and has rested
// for 300 ms it asks the service's places for names that match and lists them under the box. Up and
// Down move through the list, Enter chooses the highlighted place (or the first when none is), a
// click chooses one, Escape closes the list. Read by screen readers as "Search near".
class PlaceSearchField : public QWidget
{
    Q_OBJECT

public:
    explicit PlaceSearchField(const AppContext &context, QWidget *parent = nullptr);

    QLineEdit *lineEdit() const { return m_edit; }
    SuggestionPopup *suggestionList() const { return m_popup; }
    // The places the list shows, in its order.
    const std::vector<Place> &places() const { return m_places; }

    // The spoken label of a place's row.
    static QString accessibleLabelFor(const Place &place);
    // The place's point as a row shows it under the name: "33.960° N, 118.350° W".
    static QString coordinatesText(const Place &place);

signals:
    void placeChosen(const Place &place);
    // The list has finished loading for the current text (places, none, or a failure).
    void placesUpdated();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void textEdited(const QString &text);
    QCoro::Task<> showPlaces(QString text);
    void choose(int row);

    const AppContext &m_context;
    QLineEdit *m_edit;
    SuggestionPopup *m_popup;
    QTimer m_rest;
    std::vector<Place> m_places;
    // The text the places shown were found for.
    QString m_placesFor;
    quint64 m_generation = 0;
};

} // namespace vozurive
