#pragma once

#include <QString>

#include <string_view>

namespace tinctor::ui {

// The object name of a control of a designed form, or of a control array: a name that several
// controls share, each with its index, "RG(0)", "RG(1)", "RG(2)". Names are made only on purpose,
// as named constants of their window, and every lookup takes one: a misspelt name is an unknown
// identifier the compiler stops at, not a control missing when the window is built.
class ControlName {
public:
    explicit constexpr ControlName(const char* name)
        : m_name(name)
    {}

    // The element of a control array with the given index: Bars[1] names "Scrol(1)".
    constexpr ControlName operator[](int index) const { return ControlName(m_name, index); }

    QString toString() const
    {
        const QString name = QString::fromLatin1(m_name);
        return m_index < 0 ? name : QStringLiteral("%1(%2)").arg(name).arg(m_index);
    }

    friend constexpr bool operator==(const ControlName& a, const ControlName& b)
    {
        return a.m_index == b.m_index && std::string_view(a.m_name) == std::string_view(b.m_name);
    }

private:
    constexpr ControlName(const char* name, int index)
        : m_name(name)
        , m_index(index)
    {}

    const char* m_name;
    int m_index = -1; // -1: a single control, or a whole array
};

} // namespace tinctor::ui
