#pragma once

#include "core/json/AnswerJson.h"
#include "ui/detail/RecordFile.h"
#include "ui/detail/SearchDetailRecord.h"

#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QToolButton;

namespace vozurive {

struct AppContext;
class SearchOptions;

// What a detail screen offers beyond its links, for the record it shows: keeping it among the saved
// doctors and locations (a toggle in the app bar, Ctrl+D), and in the "More actions" menu its
// contact card, printing, a PDF and its link. The writers do the work; this only asks for the file
// or the printer and says how it went.
class DetailActions : public QObject
{
    Q_OBJECT

public:
    // `screen` is the detail screen: the dialogs and messages belong to its window, and the
    // shortcuts work while the focus is inside it.
    DetailActions(const SearchDetailRecord &record, json::AnswerJson answer, const AppContext &context,
                  std::shared_ptr<const SearchOptions> searchOptions, QWidget *screen);

    // Null when nothing can be saved in this window.
    QToolButton *saveButton() const { return m_saveButton; }
    QToolButton *menuButton() const { return m_menuButton; }
    QMenu *menu() const { return m_menu; }
    QAction *contactCardAction() const { return m_contactCard; }
    QAction *printAction() const { return m_print; }
    QAction *pdfAction() const { return m_pdf; }
    QAction *copyLinkAction() const { return m_copyLink; }
    // "Tell me about earlier appointments" of a saved doctor (checkable); null for a location or
    // where nothing can be saved.
    QAction *earlierAlertsAction() const { return m_earlierAlerts; }

    // Whether the record is saved, as the store last knew.
    bool isSaved() const;
    // Saves the record, or removes it when it is saved; the store answers later, and a message says
    // how it went (or why saving is off). Pressed again before that, it does nothing.
    void toggleSaved();
    // Write the contact card or the PDF to `path`; false, with the reason said in a message, when
    // the file could not be written. Nothing is left behind by a failed write.
    bool writeContactCard(const QString &path);
    bool writePdf(const QString &path);
    void copyLink();

    // The file names offered: the record's name made safe, with ".vcf" or ".pdf".
    QString contactCardFileName() const;
    QString pdfFileName() const;

private:
    void chooseContactCardFile();
    void choosePdfFile();
    void print();
    // Asks where to write, starting in the documents folder with `fileName`, then calls `write`.
    void chooseFile(const QString &title, const QString &fileName, const QString &filter,
                    bool (DetailActions::*write)(const QString &));
    // Writes the record's file to `path` at once or not at all, and says how it went; `what`
    // names it ("PDF").
    bool writeFile(const QString &path, RecordFile file, const QString &what);
    void showSaved();
    // Shows whether the alerts of earlier appointments are on, as the store keeps them.
    void readEarlierAlerts();
    void setEarlierAlerts(bool on);
    void tell(const QString &message) const;

    const SearchDetailRecord &m_record;
    json::AnswerJson m_answer;
    const AppContext &m_context;
    std::shared_ptr<const SearchOptions> m_searchOptions;
    QWidget *m_screen;
    QToolButton *m_saveButton = nullptr;
    QToolButton *m_menuButton;
    QMenu *m_menu;
    QAction *m_contactCard;
    QAction *m_print;
    QAction *m_pdf;
    QAction *m_copyLink;
    QAction *m_earlierAlerts = nullptr;
    // A save or removal is under way.
    bool m_saving = false;
};

} // namespace vozurive
