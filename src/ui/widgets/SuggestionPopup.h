#pragma once

#include <QFrame>
#include <QPointer>

class QKeyEvent;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedLayout;

namespace vozurive {

// The list that hangs under a typeahead box: a raised card with rounded corners over the window,
// showing a progress indicator, the suggestions (a title and a subtitle each), "No matches found", an
// error text, or why the service failed the request. It never takes keyboard focus; the box drives it with
// moveCurrent and chooseCurrent.
class SuggestionPopup : public QFrame
{
    Q_OBJECT

public:
    struct Row
    {
        QString title;
        QString subtitle;
        QString accessibleLabel;
    };

    // The popup follows `anchor` and stays under it, over `anchor`'s window.
    explicit SuggestionPopup(QWidget *anchor);

    void showLoading();
    void showRows(const QList<Row> &rows);
    void showNoMatches(const QString &accessibleLabel);
    void showError(const QString &text);
    // The request failed: the reason and a "Try again" button (clicked with the mouse; the keyboard
    // tries again by typing or by submitting the text).
    void showFailure(const QString &message);
    void dismiss();

    bool isOpen() const { return isVisible(); }
    int rowCount() const;
    int currentRow() const;
    // Moves the highlighted row by `step`, wrapping at both ends.
    void moveCurrent(int step);
    // Forgets the highlighted row (the rows shown no longer belong to the text in the box).
    void clearHighlight();
    // Chooses the highlighted row; false when no row is highlighted.
    bool chooseCurrent();
    // The keys a box leaves to its list: Up and Down move the highlight, Escape closes an open list.
    // True when the key was taken.
    bool handleListKey(const QKeyEvent &key);

    QListWidget *list() const { return m_list; }
    QLabel *messageLabel() const { return m_message; }
    bool isLoading() const;
    bool showsFailure() const;
    QPushButton *retryButton() const { return m_retry; }

    static constexpr int cornerRadius = 10;
    // When a field asks for suggestions: once its text has this many characters and has rested
    // this long. Fields with a suggestion list all wait the same way.
    static constexpr int minimumCharacters = 3;
    static constexpr int restMilliseconds = 300;

signals:
    void rowChosen(int row);
    void retryRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void present(QWidget *page);
    void place();

    QPointer<QWidget> m_anchor;
    QStackedLayout *m_pages;
    QListWidget *m_list;
    QLabel *m_message;
    QWidget *m_loading;
    QWidget *m_failure;
    QLabel *m_failureMessage;
    QPushButton *m_retry;
};

} // namespace vozurive
