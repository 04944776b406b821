#pragma once

#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>
#include <map>
#include <memory>
#include <optional>

namespace vozurive {

// One named part of a screen ("body.doctor.education") and the key that marks the one widget the
// name stands for. The key is made with the entry and never replaced; attaching it to another
// widget moves it there. The height is that of the widget's last layout, 0 when no widget carries
// the key (the part was not built, or it was deleted).
class NamedSectionHeight
{
public:
    explicit NamedSectionHeight(QString name)
        : m_name(std::move(name))
    { }

    const QString &name() const { return m_name; }
    // Puts the key on `widget`; returns it for chaining.
    template<typename W> W *attach(W *widget)
    {
        m_widget = widget;
        return widget;
    }
    QWidget *widget() const { return m_widget; }

    int height() const;
    std::optional<QSize> size() const;

private:
    QString m_name;
    QPointer<QWidget> m_widget;
};

// The registry of a screen's named parts: the first request for a name makes its entry, every later
// request returns the same entry (and so the same key). It can also keep the heights read at one
// moment (after a measuring layout), so that later builds use those heights whatever has been laid
// out since.
class NamedSectionRegistry
{
public:
    NamedSectionRegistry() = default;
    virtual ~NamedSectionRegistry() = default;
    NamedSectionRegistry(const NamedSectionRegistry &) = delete;
    NamedSectionRegistry &operator=(const NamedSectionRegistry &) = delete;

    NamedSectionHeight &section(const QString &name);
    bool contains(const QString &name) const { return m_sections.count(name) > 0; }
    const std::map<QString, std::unique_ptr<NamedSectionHeight>> &sections() const { return m_sections; }

    // Keeps the current height of every entry.
    void keepHeights();
    // The height kept for the name, 0 when none was kept.
    int keptHeight(const QString &name) const;
    bool hasKeptHeights() const { return m_keptHeights.has_value(); }

private:
    std::map<QString, std::unique_ptr<NamedSectionHeight>> m_sections;
    std::optional<std::map<QString, int>> m_keptHeights;
};

} // namespace vozurive
