#pragma once

#include <QAccessible>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class QAction;

namespace vozurive {

// An accessibility node around a piece of screen: a spoken label, a hint (what a tap does), the
// button, link, heading, container and live-region flags, a checked state (a check box, or a radio button
// when it is in a mutually exclusive group), and whether the semantics of its content are hidden
// (then the node is read as its label alone). A node can also be hidden from accessibility
// altogether, and can offer actions besides its tap (a "Copy"). Assistive technology reads it through the
// interface that Semantics registers with QAccessible; the node's children are the accessible widgets found
// below it, where plain unlabelled container widgets are looked through.
class Semantics : public QWidget
{
    Q_OBJECT

public:
    explicit Semantics(QWidget *parent = nullptr);
    // A node labelled `label` that hides the semantics of `content` (which it takes into a
    // layout without margins).
    Semantics(const QString &label, QWidget *content, QWidget *parent = nullptr);

    // Puts the widget into this node (replacing and deleting the previous content).
    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }

    const QString &label() const { return m_label; }
    void setLabel(const QString &label);
    const QString &hint() const { return m_hint; }
    void setHint(const QString &hint);
    bool isButton() const { return m_button; }
    void setButton(bool button);
    bool isContainer() const { return m_container; }
    void setContainer(bool container);
    bool isLink() const { return m_link; }
    void setLink(bool link);
    // The ticked state of a node that can be ticked; none for a node that cannot.
    std::optional<bool> checked() const { return m_checked; }
    void setChecked(std::optional<bool> checked);
    // The chosen one of a list of choices (the card whose detail is shown): read as selected.
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // A node with a checked state in a group where one choice excludes the others: a radio button.
    bool isInMutuallyExclusiveGroup() const { return m_mutuallyExclusive; }
    void setInMutuallyExclusiveGroup(bool exclusive);
    // A heading: screen readers list it among the headings they jump between.
    bool isHeading() const { return m_heading; }
    void setHeading(bool heading);
    bool isLiveRegion() const { return m_liveRegion; }
    void setLiveRegion(bool liveRegion);
    bool excludesSemantics() const { return m_excludeSemantics; }
    void setExcludeSemantics(bool exclude);
    bool isHiddenFromAccessibility() const { return m_hiddenFromAccessibility; }
    void setHiddenFromAccessibility(bool hidden);

    // Offers `action` to assistive technology after the tap: named by its text without the
    // mnemonic, described by its status tip, with its shortcut as key binding, and triggered when
    // asked while it is enabled. The node does not own it; a deleted action drops out.
    void addAccessibleAction(QAction *action);
    // The offered actions that still exist, in the order they were added.
    QList<QAction *> accessibleActions() const;

    // Wraps `content` in a node that hides it from accessibility.
    static Semantics *hidden(QWidget *content, QWidget *parent = nullptr);

    // The widgets read as this node's children: none when the content's semantics are hidden.
    QList<QWidget *> semanticChildren() const;
    // The accessible widgets below `widget`, looking through unlabelled containers and leaving
    // out hidden nodes.
    static QList<QWidget *> semanticChildrenOf(const QWidget *widget);

signals:
    // Assistive technology asked for the node's tap (or toggle) action.
    void tapRequested();

private:
    void changed(QAccessible::Event event);

    QWidget *m_content = nullptr;
    QString m_label;
    QString m_hint;
    bool m_button = false;
    bool m_container = false;
    bool m_link = false;
    std::optional<bool> m_checked;
    bool m_selected = false;
    bool m_mutuallyExclusive = false;
    bool m_heading = false;
    bool m_liveRegion = false;
    bool m_excludeSemantics = false;
    bool m_hiddenFromAccessibility = false;
    QList<QPointer<QAction>> m_accessibleActions;
};

} // namespace vozurive
