#pragma once

#include <functional>
#include <ostream>
#include <utility>

// A value of a control that reads and writes like a field but runs code:
//   Label1->Caption = "Sugár :";   if (ComboBox1->ItemIndex == 0) ...
// It belongs to its control and is neither copied nor moved with it.
template <class T>
class Property {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    Property(Getter get, Setter set) : get_(std::move(get)), set_(std::move(set)) {}
    Property(const Property&) = delete;

    Property& operator=(const T& value)
    {
        set_(value);
        return *this;
    }
    // Assigning one property to another copies the value, not the property.
    Property& operator=(const Property& other) { return *this = other.get(); }

    operator T() const { return get_(); }
    T get() const { return get_(); }

    friend bool operator==(const Property& property, const T& value) { return property.get() == value; }

    template <class U>
    friend auto operator+(const Property& property, const U& value)
    {
        return property.get() + value;
    }

    friend std::ostream& operator<<(std::ostream& out, const Property& property) { return out << property.get(); }

private:
    Getter get_;
    Setter set_;
};
