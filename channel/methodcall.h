#pragma once

#include "encodablevalue.h"

#include <string>

// One call on a method channel. A null `arguments` is the call without arguments.
struct MethodCall
{
    // UTF-8 bytes as they came off the wire; receivers compare them byte for byte.
    std::string method;
    EncodableValue arguments;

    friend bool operator==(const MethodCall &, const MethodCall &) = default;
};
