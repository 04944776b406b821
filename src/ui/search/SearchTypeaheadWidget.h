#pragma once

#include "core/search/TypeaheadShowing.h"
#include "core/services/TypeaheadService.h"
#include "ui/search/TypeaheadSelection.h"
#include "ui/widgets/SuggestionPopup.h"

#include <QTimer>
#include <QWidget>
#include <functional>
#include <qcoro/qcorotask.h>
#include <vector>

class QFrame;
class QLineEdit;
class QToolButton;

namespace vozurive {

struct AppContext;

// The search box of a search panel. While the user types it asks the typeahead service for
// suggestions of the panel's kind, once the text has three characters and has rested for 300 ms,
// and lists them under the box. Choosing a suggestion, pressing Enter on a keyword or the clear
// button hands the selection to the panel. On a wide window the box keeps to the readable column.
class SearchTypeaheadWidget : public QWidget
{
    Q_OBJECT

public:
    // Receives the selection: a suggestion, a keyword text, or absent when the box was cleared.
    using OnSelected = std::function<QCoro::Task<>(TypeaheadSelection)>;

    SearchTypeaheadWidget(bool includeDoctors, bool includeLocations, OnSelected onSelected, QString hint,
                          const AppContext &context, QWidget *parent = nullptr);

    static constexpr int minimumCharacters = SuggestionPopup::minimumCharacters;
    static constexpr int restMilliseconds = SuggestionPopup::restMilliseconds;

    TypeaheadShowing showing() const;
    const QString &hint() const { return m_hint; }

    // The suggestions for a text, in the service's order, or why the service failed the request;
    // none (and no request) below three characters.
    QCoro::Task<TypeaheadAnswer> getSuggestions(QString text);
    // The spoken label of a suggestion's row.
    QString getSemanticsLabelForSuggestion(const TypeaheadSuggestion &suggestion) const;

    QString text() const;
    // Gives the box keyboard focus, so the user can type at once.
    void focusSearch();

    QLineEdit *lineEdit() const { return m_edit; }
    QToolButton *clearButton() const { return m_clear; }
    SuggestionPopup *suggestionList() const { return m_popup; }
    // The suggestions the list shows, in its order.
    const std::vector<SharedSuggestion> &suggestions() const { return m_suggestions; }

signals:
    // The list has finished loading for the current text (suggestions, none, or an error).
    void suggestionsUpdated();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<> showSuggestions(QString text);
    QCoro::Task<> chooseSuggestion(int row);
    QCoro::Task<> submit();
    QCoro::Task<> clearSearch();
    void textEdited(const QString &text);

    bool m_includeDoctors;
    bool m_includeLocations;
    OnSelected m_onSelected;
    QString m_hint;
    const AppContext &m_context;
    QFrame *m_box = nullptr;
    QLineEdit *m_edit;
    QToolButton *m_clear;
    SuggestionPopup *m_popup;
    QTimer m_rest;
    std::vector<SharedSuggestion> m_suggestions;
    quint64 m_generation = 0;
};

} // namespace vozurive
