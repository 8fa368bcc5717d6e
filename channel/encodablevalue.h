#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

class EncodableValue;

using EncodableList = std::vector<EncodableValue>;
// Entries in wire order. The encoding allows a key twice; lookups take the last entry, as a map built by
// inserting the entries one after the other would.
using EncodableMap = std::vector<std::pair<EncodableValue, EncodableValue>>;

// One value of the standard method-call encoding. Strings are kept as the bytes that came off the wire
// (meant to be UTF-8, not checked on decoding), so that a receiver can tell a malformed string from a
// good one; byte lists are a type of their own, so the byte list "title" never equals the string "title".
class EncodableValue
{
public:
    using Variant =
        std::variant<std::monostate, bool, std::int32_t, std::int64_t, double, std::string,
                     std::vector<std::uint8_t>, std::vector<std::int32_t>, std::vector<std::int64_t>,
                     std::vector<double>, std::vector<float>, EncodableList, EncodableMap>;

    EncodableValue() = default;
    EncodableValue(std::monostate) {}
    EncodableValue(bool value)
        : m_value(value)
    {}
    EncodableValue(std::int32_t value)
        : m_value(value)
    {}
    EncodableValue(std::int64_t value)
        : m_value(value)
    {}
    EncodableValue(double value)
        : m_value(value)
    {}
    EncodableValue(std::string utf8)
        : m_value(std::move(utf8))
    {}
    EncodableValue(const char *utf8)
        : m_value(std::string(utf8))
    {}
    EncodableValue(const QString &text)
        : m_value(text.toStdString())
    {}
    EncodableValue(std::vector<std::uint8_t> bytes)
        : m_value(std::move(bytes))
    {}
    EncodableValue(std::vector<std::int32_t> values)
        : m_value(std::move(values))
    {}
    EncodableValue(std::vector<std::int64_t> values)
        : m_value(std::move(values))
    {}
    EncodableValue(std::vector<double> values)
        : m_value(std::move(values))
    {}
    EncodableValue(std::vector<float> values)
        : m_value(std::move(values))
    {}
    EncodableValue(EncodableList values)
        : m_value(std::move(values))
    {}
    EncodableValue(EncodableMap entries)
        : m_value(std::move(entries))
    {}

    const Variant &variant() const { return m_value; }

    bool isNull() const { return std::holds_alternative<std::monostate>(m_value); }

    template <typename T> bool is() const { return std::holds_alternative<T>(m_value); }

    // The value as T, or null when it holds another type.
    template <typename T> const T *getIf() const { return std::get_if<T>(&m_value); }

    // In a map value, the last entry whose key equals `key`; null when there is none or this is no map.
    const EncodableValue *find(const EncodableValue &key) const;

    friend bool operator==(const EncodableValue &, const EncodableValue &) = default;

private:
    Variant m_value;
};
