/*
 * Gives Semantics widgets their own interface for assistive technology. The first one built
 * installs a factory, which hands Qt a SemanticsAccessible for a node; that object keeps no copy
 * of the state and answers each query from the node. Several setters also send an event when a
 * value changes, but only while accessibility is active. Requests come back through doAction, as
 * tapRequested or as a trigger of an attached QAction. The reported children differ from the
 * widget tree: the walk passes through widgets that say nothing and stops at those that do.
 */
#include "ui/widgets/Semantics.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QVBoxLayout>

namespace vozurive {

namespace {

// Serves a Semantics node to assistive technology.
class SemanticsAccessible : public QAccessibleWidget
{
public:
    explicit SemanticsAccessible(Semantics *node)
        : QAccessibleWidget(node)
    { }

    Semantics *node() const { return static_cast<Semantics *>(widget()); }

    // The first match wins, so the order is a ranking: a button with a checked state is still a
    // button, and a labelled container is a grouping, not a text.
    QAccessible::Role role() const override
    {
        if (node()->isButton())
            return QAccessible::Button;
        if (node()->isLink())
            return QAccessible::Link;
        // Tests whether there is a checked state, not its value: an unchecked box holds false and
        // still counts, while an empty optional does not.
        if (node()->checked())
            return node()->isInMutuallyExclusiveGroup() ? QAccessible::RadioButton : QAccessible::CheckBox;
        if (node()->isHeading())
            return QAccessible::Heading;
        if (node()->isContainer())
            return QAccessible::Grouping;
        if (!node()->label().isEmpty())
            return QAccessible::StaticText;
        return QAccessible::Grouping;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (node()->isHiddenFromAccessibility())
            state.invisible = true;
        if (const std::optional<bool> checked = node()->checked()) {
            state.checkable = true;
            state.checked = *checked;
        }
        if (node()->isLink())
            state.linked = true;
        if (node()->isSelected()) {
            state.selectable = true;
            state.selected = true;
        }
        return state;
    }

    QString text(QAccessible::Text type) const override
    {
        switch (type) {
        case QAccessible::Name:
            return node()->label();
        case QAccessible::Description:
            return node()->hint();
        default:
            return QAccessibleWidget::text(type);
        }
    }

    // The children are gathered anew on each call, so the count, child() and indexOfChild() agree
    // as long as the widgets do not change in between.
    int childCount() const override { return int(node()->semanticChildren().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> children = node()->semanticChildren();
        if (index < 0 || index >= children.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(children.at(index));
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        // An object that is no widget casts to null, which is never in the list, so the result is
        // -1.
        return int(node()->semanticChildren().indexOf(qobject_cast<QWidget *>(child->object())));
    }

    // What a tap does: toggles a node with a checked state, presses anything else that acts.
    QString tapAction() const { return node()->checked() ? toggleAction() : pressAction(); }

    bool hasTap() const
    {
        // A hint alone is enough: a plain text with a hint offers a press as well.
        return node()->isButton() || node()->isLink() || node()->checked() || !node()->hint().isEmpty();
    }

    // The node's further action called `name`, or null.
    QAction *offeredAction(const QString &name) const
    {
        for (QAction *action : node()->accessibleActions()) {
            // Matches on iconText, the same string actionNames() lists; of two actions with equal
            // text the first is used.
            if (action->isEnabled() && action->isVisible() && action->iconText() == name)
                return action;
        }
        return nullptr;
    }

    QStringList actionNames() const override
    {
        // doAction() checks against this list, so an empty one also stops a disabled node from
        // acting.
        if (!node()->isEnabled())
            return {};
        QStringList names;
        if (hasTap())
            names.append(tapAction());
        for (QAction *action : node()->accessibleActions()) {
            if (action->isEnabled() && action->isVisible())
                names.append(action->iconText());
        }
        return names;
    }

    QString localizedActionName(const QString &name) const override
    {
        if (offeredAction(name))
            return name;
        return QAccessibleWidget::localizedActionName(name);
    }

    QString localizedActionDescription(const QString &name) const override
    {
        if (name == tapAction() && !node()->hint().isEmpty())
            return node()->hint();
        if (QAction *action = offeredAction(name))
            return action->statusTip().isEmpty() ? name : action->statusTip();
        return QAccessibleWidget::localizedActionDescription(name);
    }

    QStringList keyBindingsForAction(const QString &name) const override
    {
        if (QAction *action = offeredAction(name)) {
            QStringList keys;
            for (const QKeySequence &shortcut : action->shortcuts())
                keys.append(shortcut.toString(QKeySequence::NativeText));
            return keys;
        }
        return QAccessibleWidget::keyBindingsForAction(name);
    }

    void doAction(const QString &name) override
    {
        // Refuses names not on offer at this moment, such as those of actions disabled since the
        // list was read.
        if (!actionNames().contains(name))
            return;
        // hasTap() is asked again because a further action may bear the tap's name; on a node
        // without a tap that name must reach the QAction.
        if (name == tapAction() && hasTap())
            emit node()->tapRequested();
        else if (QAction *action = offeredAction(name))
            action->trigger();
    }
};

// Qt asks with the object's class name and then with those of its base classes; null lets another
// factory answer.
QAccessibleInterface *semanticsFactory(const QString &className, QObject *object)
{
    // Only the object's own class name: the toolkit's factories answer for its base classes.
    auto *node = qobject_cast<Semantics *>(object);
    if (node && className == QLatin1String(object->metaObject()->className()))
        return new SemanticsAccessible(node);
    return nullptr;
}

void installFactoryOnce()
{
    // The initialiser of a function's static variable runs once, so later nodes skip the
    // installation.
    static const bool installed = [] {
        QAccessible::installFactory(semanticsFactory);
        return true;
    }();
    Q_UNUSED(installed)
}

bool isLookedThrough(QWidget *widget)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    if (!iface)
        return true;
    // A name keeps a widget in the tree whatever its role. Without one, only the roles listed
    // below are passed through, so an unnamed button can still be reached.
    if (!iface->text(QAccessible::Name).isEmpty())
        return false;
    switch (iface->role()) {
    case QAccessible::StaticText: // a text without words says nothing
    case QAccessible::Client:
    case QAccessible::Grouping:
    case QAccessible::Border:
    case QAccessible::Pane:
    case QAccessible::NoRole:
        return true;
    default:
        return false;
    }
}

void collectSemanticChildren(const QWidget *widget, QList<QWidget *> &into)
{
    for (QObject *object : widget->children()) {
        auto *child = qobject_cast<QWidget *>(object);
        // Windows are not part of this node's content. isHidden() looks at the widget's own flag,
        // so a child that is unseen only because its parent is not shown still counts.
        if (!child || child->isWindow() || child->isHidden())
            continue;
        if (auto *node = qobject_cast<Semantics *>(child)) {
            // The walk does not enter a Semantics node: a visible one answers for its own inside,
            // a hidden one drops out with everything in it.
            if (!node->isHiddenFromAccessibility())
                into.append(node);
        } else if (isLookedThrough(child)) {
            collectSemanticChildren(child, into);
        } else {
            into.append(child);
        }
    }
}

} // namespace

Semantics::Semantics(QWidget *parent)
    : QWidget(parent)
{
    installFactoryOnce();
}

Semantics::Semantics(const QString &label, QWidget *content, QWidget *parent)
    : Semantics(parent)
{
    m_label = label;
    // The label speaks for the whole content, so the widgets inside are not reported. The field is
    // set directly, as there is no earlier state to announce.
    m_excludeSemantics = true;
    setContent(content);
}

void Semantics::setContent(QWidget *content)
{
    // Without this check, passing the current content again would delete the widget about to be
    // shown.
    if (content == m_content)
        return;
    auto *column = qobject_cast<QVBoxLayout *>(layout());
    if (!column) {
        column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
    }
    // The node owns its content: the old widget is destroyed here, so callers must not keep
    // pointers to it. Null just empties the node.
    delete m_content;
    m_content = content;
    if (content)
        column->addWidget(content);
}

void Semantics::setLabel(const QString &label)
{
    if (label == m_label)
        return;
    m_label = label;
    changed(QAccessible::NameChanged);
}

void Semantics::setHint(const QString &hint)
{
    if (hint == m_hint)
        return;
    m_hint = hint;
    changed(QAccessible::DescriptionChanged);
}

void Semantics::setButton(bool button)
{
    // Stored without an event; role() reads it at the next query.
    m_button = button;
}

void Semantics::setHeading(bool heading)
{
    m_heading = heading;
}

void Semantics::setContainer(bool container)
{
    m_container = container;
}

void Semantics::setLink(bool link)
{
    m_link = link;
}

void Semantics::setChecked(std::optional<bool> checked)
{
    if (checked == m_checked)
        return;
    const std::optional<bool> before = m_checked;
    m_checked = checked;
    if (!QAccessible::isActive())
        return;
    // The event's state marks which flags changed, not their new values. From no state to false
    // only checkable is marked, from false to true only checked, from no state to true both.
    QAccessible::State change;
    change.checkable = before.has_value() != checked.has_value();
    change.checked = before.value_or(false) != checked.value_or(false);
    QAccessibleStateChangeEvent update(this, change);
    QAccessible::updateAccessibility(&update);
}

void Semantics::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    // Comes before the early return because the repaint is needed with or without assistive
    // technology.
    update();
    if (!QAccessible::isActive())
        return;
    QAccessible::State change;
    // Both flags are marked because state() sets and drops them together.
    change.selectable = true;
    change.selected = true;
    QAccessibleStateChangeEvent update(this, change);
    QAccessible::updateAccessibility(&update);
}

void Semantics::setInMutuallyExclusiveGroup(bool exclusive)
{
    m_mutuallyExclusive = exclusive;
}

void Semantics::setLiveRegion(bool liveRegion)
{
    m_liveRegion = liveRegion;
}

void Semantics::setExcludeSemantics(bool exclude)
{
    if (exclude == m_excludeSemantics)
        return;
    m_excludeSemantics = exclude;
    // Switching this empties or refills the list of reported children, so it is announced as a
    // change of structure rather than of name.
    changed(QAccessible::ObjectReorder);
}

void Semantics::setHiddenFromAccessibility(bool hidden)
{
    m_hiddenFromAccessibility = hidden;
}

void Semantics::addAccessibleAction(QAction *action)
{
    // Null and repeated actions are ignored. The node does not own the action, it only watches it.
    if (action && !accessibleActions().contains(action))
        m_accessibleActions.append(action);
}

QList<QAction *> Semantics::accessibleActions() const
{
    QList<QAction *> actions;
    for (const QPointer<QAction> &action : m_accessibleActions) {
        // An action deleted elsewhere leaves a null entry behind; it is skipped here, so callers
        // get live pointers.
        if (action)
            actions.append(action);
    }
    return actions;
}

Semantics *Semantics::hidden(QWidget *content, QWidget *parent)
{
    auto *node = new Semantics(parent);
    node->setContent(content);
    node->setHiddenFromAccessibility(true);
    return node;
}

QList<QWidget *> Semantics::semanticChildren() const
{
    // Either flag hides the inside. semanticChildrenOf() does not look at them and works for any
    // widget.
    if (m_excludeSemantics || m_hiddenFromAccessibility)
        return {};
    return semanticChildrenOf(this);
}

QList<QWidget *> Semantics::semanticChildrenOf(const QWidget *widget)
{
    QList<QWidget *> children;
    collectSemanticChildren(widget, children);
    return children;
}

void Semantics::changed(QAccessible::Event event)
{
    // Spares building an event when nothing is listening.
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent update(this, event);
    QAccessible::updateAccessibility(&update);
}

} // namespace vozurive
