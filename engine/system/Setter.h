// The body of the many operations that set one field and answer 0 (the engine's and the game's
// int-returning setters, which report nothing else): the field takes the value, converted where
// the call is made, and 0 is returned.
#pragma once
#include <type_traits>
#include <utility>

template <class Field>
int SetField(Field& field, std::type_identity_t<Field> value) {
    field = std::move(value);
    return 0;
}
