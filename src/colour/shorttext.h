#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tinctor {

// A readout text held in place, so that turning a colour into its texts never allocates.
// Every text a readout shows fits: the longest is a signed 32-bit decimal (11 characters).
class ShortText {
public:
    static constexpr std::size_t Capacity = 15;

    constexpr ShortText() = default;
    constexpr ShortText(std::string_view text) { assign(text); }

    constexpr void assign(std::string_view text)
    {
        m_size = static_cast<std::uint8_t>(text.size() < Capacity ? text.size() : Capacity);
        std::copy_n(text.data(), m_size, m_chars.data());
    }
    constexpr void push_back(char c)
    {
        if (m_size < Capacity)
            m_chars[m_size++] = c;
    }

    // Appends another text, as much of it as fits.
    constexpr void append(const ShortText& other)
    {
        const std::size_t count = std::min<std::size_t>(other.m_size, Capacity - m_size);
        std::copy_n(other.m_chars.data(), count, m_chars.data() + m_size);
        m_size = static_cast<std::uint8_t>(m_size + count);
    }

    constexpr std::string_view view() const { return {m_chars.data(), m_size}; }
    constexpr const char* data() const { return m_chars.data(); }
    constexpr std::size_t size() const { return m_size; }
    std::string str() const { return std::string(view()); }

    friend constexpr bool operator==(const ShortText& a, const ShortText& b)
    {
        return a.view() == b.view();
    }
    friend constexpr bool operator==(const ShortText& a, std::string_view b)
    {
        return a.view() == b;
    }

private:
    std::array<char, Capacity> m_chars{};
    std::uint8_t m_size = 0;
};

} // namespace tinctor
