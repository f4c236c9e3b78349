#pragma once

#include <memory>
#include <string_view>

namespace excel {

// A collection of the object model: a count and 1-based items. item() throws
// Error(IndexOutOfRange) for an index outside 1..count().
template <class T>
class Collection {
public:
    virtual ~Collection() = default;
    virtual int count() const = 0;
    virtual std::shared_ptr<T> item(int index) const = 0;
};

// A collection whose items also have names. item(name) compares names
// case-insensitively and throws Error(ItemNotFound) when none matches.
template <class T>
class NamedCollection : public Collection<T> {
public:
    using Collection<T>::item;
    virtual std::shared_ptr<T> item(std::string_view name) const = 0;
};

}  // namespace excel
