// Fields of a record and the values a test gives them, each by its name: set on a record, and
// expected on a record (the one set, or one read back after it was written).
#pragma once
#include <gtest/gtest.h>

#include <vector>

namespace testsupport {

template <class T, class V>
struct Fields {
    struct Field {
        const char* name;
        V T::*member;
        V value;
    };
    std::vector<Field> fields;

    void SetOn(T& record) const {
        for (const Field& f : fields) record.*f.member = f.value;
    }
    void ExpectOn(const T& record) const {
        for (const Field& f : fields) EXPECT_EQ(record.*f.member, f.value) << f.name;
    }
};

}  // namespace testsupport
