#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

// Each layer's tests build into one executable; every QtTest class registers itself here
// and the shared main() runs them all in turn.
namespace testsupport {

using TestFactory = std::function<std::unique_ptr<QObject>()>;

inline std::vector<TestFactory> &registeredTests()
{
    static std::vector<TestFactory> tests;
    return tests;
}

inline bool registerTest(TestFactory factory)
{
    registeredTests().push_back(std::move(factory));
    return true;
}

} // namespace testsupport

#define NEVRIN_REGISTER_TEST(TestClass)                                                            \
    namespace {                                                                                    \
    const bool registered_##TestClass =                                                            \
        testsupport::registerTest([] { return std::make_unique<TestClass>(); });                   \
    }
