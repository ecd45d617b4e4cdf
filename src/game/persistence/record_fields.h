#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace game {

class IFieldVisitor;

// A record whose fields a visitor can read or write, by name, in declaration order.
class IRecord {
public:
    virtual ~IRecord() = default;
    virtual void VisitFields(IFieldVisitor& visitor) = 0;
};

// A list of values a visitor can size and walk.
class IList {
public:
    virtual ~IList() = default;
    virtual size_t Size() const = 0;
    virtual void Resize(size_t size) = 0;
    // Visits element `index` as a field with an empty name.
    virtual void VisitElement(size_t index, IFieldVisitor& visitor) = 0;
};

// What a serializer does with each field of a record. Readers assign the fields they find and
// leave the others as they are; writers emit every field in the order visited.
class IFieldVisitor {
public:
    virtual ~IFieldVisitor() = default;
    virtual void Field(std::string_view name, int32_t& value) = 0;
    virtual void Field(std::string_view name, int64_t& value) = 0;
    virtual void Field(std::string_view name, float& value) = 0;
    virtual void Field(std::string_view name, double& value) = 0;
    virtual void Field(std::string_view name, bool& value) = 0;
    virtual void Field(std::string_view name, std::string& value) = 0;
    virtual void Record(std::string_view name, IRecord& record) = 0;
    virtual void List(std::string_view name, IList& list) = 0;
};

// A plain struct with `void VisitFields(IFieldVisitor&)` listing its serialised fields.
template <class T>
concept SerializableRecord = requires(T& t, IFieldVisitor& v) {
    t.VisitFields(v);
};

template <class T>
concept SerializablePrimitive =
    std::same_as<T, int32_t> || std::same_as<T, int64_t> || std::same_as<T, float> ||
    std::same_as<T, double> || std::same_as<T, bool> || std::same_as<T, std::string>;

template <class T>
void VisitField(IFieldVisitor& visitor, std::string_view name, T& value);

// Presents a serialisable struct as an IRecord.
template <SerializableRecord T>
class RecordRef final : public IRecord {
public:
    explicit RecordRef(T& record) : _record(record) {}
    void VisitFields(IFieldVisitor& visitor) override { _record.VisitFields(visitor); }

private:
    T& _record;
};

// Presents a vector of primitives or records as an IList.
template <class T>
class ListRef final : public IList {
public:
    explicit ListRef(std::vector<T>& items) : _items(items) {}
    size_t Size() const override { return _items.size(); }
    void Resize(size_t size) override { _items.resize(size); }
    void VisitElement(size_t index, IFieldVisitor& visitor) override {
        if constexpr (std::same_as<T, bool>) {
            bool value = _items[index];  // vector<bool> has no references to its elements
            visitor.Field({}, value);
            _items[index] = value;
        } else {
            VisitField(visitor, {}, _items[index]);
        }
    }

private:
    std::vector<T>& _items;
};

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

// Visits one field of any serialisable kind.
template <class T>
void VisitField(IFieldVisitor& visitor, std::string_view name, T& value) {
    if constexpr (SerializablePrimitive<T>) {
        visitor.Field(name, value);
    } else if constexpr (SerializableRecord<T>) {
        RecordRef<T> record(value);
        visitor.Record(name, record);
    } else if constexpr (IsVector<T>::value) {
        ListRef<typename T::value_type> list(value);
        visitor.List(name, list);
    } else {
        static_assert(SerializableRecord<T>, "this field type cannot be saved");
    }
}

}  // namespace game
