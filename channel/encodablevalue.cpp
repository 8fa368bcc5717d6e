#include "encodablevalue.h"

const EncodableValue *EncodableValue::find(const EncodableValue &key) const
{
    const EncodableMap *entries = getIf<EncodableMap>();
    if (!entries)
        return nullptr;
    for (auto entry = entries->rbegin(); entry != entries->rend(); ++entry) {
        if (entry->first == key)
            return &entry->second;
    }
    return nullptr;
}
