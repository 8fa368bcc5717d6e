#pragma once

#include "encodablevalue.h"

#include <optional>
#include <string>
#include <variant>

// The outcome of a call as the caller sees it: the success envelope's value, the error envelope's three
// parts, or "not implemented" (no handler on the channel, or the empty reply).
class MethodResult
{
public:
    struct Success
    {
        EncodableValue value;
        friend bool operator==(const Success &, const Success &) = default;
    };
    struct Error
    {
        std::string code;
        std::optional<std::string> message;
        EncodableValue details;
        friend bool operator==(const Error &, const Error &) = default;
    };
    struct NotImplemented
    {
        friend bool operator==(const NotImplemented &, const NotImplemented &) = default;
    };

    static MethodResult success(EncodableValue value = {}) { return MethodResult(Success{std::move(value)}); }
    static MethodResult error(std::string code, std::optional<std::string> message = std::nullopt,
                              EncodableValue details = {})
    {
        return MethodResult(Error{std::move(code), std::move(message), std::move(details)});
    }
    static MethodResult notImplemented() { return MethodResult(NotImplemented{}); }

    bool isSuccess() const { return std::holds_alternative<Success>(m_outcome); }
    bool isError() const { return std::holds_alternative<Error>(m_outcome); }
    bool isNotImplemented() const { return std::holds_alternative<NotImplemented>(m_outcome); }

    // Null unless the result is of that kind.
    const Success *asSuccess() const { return std::get_if<Success>(&m_outcome); }
    const Error *asError() const { return std::get_if<Error>(&m_outcome); }

    friend bool operator==(const MethodResult &, const MethodResult &) = default;

private:
    explicit MethodResult(std::variant<Success, Error, NotImplemented> outcome)
        : m_outcome(std::move(outcome))
    {}

    std::variant<Success, Error, NotImplemented> m_outcome;
};
